#pragma once
// What the file store does with files as files, before SQLite sees them:
// what stands at its path, taking turns with other copies of the game, and
// moving a damaged store aside without ever deleting or overwriting one.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace services {

// What stands at `path`, in words ("a folder", "a FIFO", "a link to a
// folder"), when it is not a regular file or a link to one; nothing when it is
// one or there is nothing there.
std::optional<std::string> notAFile(const std::filesystem::path& path);

// Held while a store is opened, so that copies of the game opening the same
// folder's store at once (the first may be creating it) take turns instead of
// finding each other's half-made file locked. An advisory lock on the folder
// itself, so no file of its own is left behind; given up after 10 s with a
// warning, so a stuck copy cannot keep the game from starting.
class FolderLock {
 public:
  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_ = -1;
};

struct MovedAside {
  std::filesystem::path file;
  std::vector<std::string> sideFiles;  // "-wal", "-shm", "-journal": those that went with it
};

// Renames the file and its side files to the first free
// `<name>.corrupt-<UTC>[.N]`. Renaming never overwrites: a name counts as
// taken if it or any of its side-file names exists. Throws
// std::runtime_error, naming both paths, when a rename fails.
MovedAside moveAside(const std::filesystem::path& file, std::chrono::system_clock::time_point now);

// The error line that says where a damaged store went and why.
std::string movedAsideMessage(const std::filesystem::path& file, const std::string& reason, const MovedAside& moved);

}  // namespace services
