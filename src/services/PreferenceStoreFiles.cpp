/*
 * Inspects, locks and renames the preference store's files with file-system calls alone.
 * notAFile() describes what occupies a path, FolderLock holds an exclusive lock from its
 * constructor to its destructor unless it could not get one, and moveAside() returns the new names
 * that movedAsideMessage() puts into words.
 */
#include "services/PreferenceStoreFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <stdexcept>
#include <thread>

#include "engine/Log.h"

namespace services {
namespace fs = std::filesystem;

namespace {

// Files SQLite may keep beside the database; they belong to it and move with it.
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

std::string utcStamp(std::chrono::system_clock::time_point when) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
  fs::path out = path;
  out += std::string(suffix);
  return out;
}

// Looks at the entry itself without following it, so a link that points nowhere also counts as
// taken.
bool taken(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

MovedAside moveAside(const fs::path& file, std::chrono::system_clock::time_point now) {
  const fs::path base = withSuffix(file, ".corrupt-" + utcStamp(now));
  MovedAside moved;
  // When base is taken the next tries are base.2, base.3 and so on, which keeps two moves within
  // the same second apart.
  for (int n = 1;; ++n) {
    moved.file = n == 1 ? base : withSuffix(base, "." + std::to_string(n));
    bool free = !taken(moved.file);
    // Side names are tested too, because a POSIX rename silently replaces a file at its target.
    for (const char* side : kSideFiles) free = free && !taken(withSuffix(moved.file, side));
    if (free) break;
  }
  std::error_code ec;
  // The main file goes first: if this fails, no side file has been touched and the store is still
  // together in its old place.
  fs::rename(file, moved.file, ec);
  if (ec)
    throw std::runtime_error("the preferences file " + file.string() +
                             " cannot be used and could not be moved aside to " + moved.file.string() + ": " +
                             ec.message() + "; move it away by hand to start afresh");
  for (const char* side : kSideFiles) {
    fs::path from = withSuffix(file, side);
    // A missing side file is normal; sideFiles lists only those that were really moved.
    if (!taken(from)) continue;
    // Left behind, a stale log would be replayed into the fresh database.
    fs::rename(from, withSuffix(moved.file, side), ec);
    if (ec)
      throw std::runtime_error("could not move " + from.string() + " aside to " +
                               withSuffix(moved.file, side).string() + ": " + ec.message() +
                               "; move it away by hand to start afresh");
    moved.sideFiles.emplace_back(side);
  }
  return moved;
}

std::string movedAsideMessage(const fs::path& file, const std::string& reason, const MovedAside& moved) {
  std::string sides;
  for (const auto& side : moved.sideFiles) sides += (sides.empty() ? "" : " and ") + side;
  return "the preferences file " + file.string() + " could not be used (" + reason + "); it has been moved to " +
         moved.file.string() +
         (sides.empty() ? "" : " (with its " + sides + " file" + (moved.sideFiles.size() > 1 ? "s" : "") + ")") +
         ". Nothing was deleted: the old preferences are kept in that file. The game goes on with fresh "
         "preferences.";
}

std::optional<std::string> notAFile(const fs::path& path) {
  std::error_code ec;
  const fs::file_status own = fs::symlink_status(path, ec);
  if (!fs::exists(own)) return std::nullopt;
  const bool link = fs::is_symlink(own);
  // Only a link needs this second look. It is also the only way to reach not_found below, since a
  // path with no entry has already returned.
  const fs::file_status target = link ? fs::status(path, ec) : own;
  std::string what;
  switch (target.type()) {
    case fs::file_type::regular: return std::nullopt;
    case fs::file_type::not_found: what = "nothing (the link points nowhere)"; break;
    case fs::file_type::directory: what = "a folder"; break;
    case fs::file_type::fifo: what = "a FIFO"; break;
    case fs::file_type::socket: what = "a socket"; break;
    case fs::file_type::block:
    case fs::file_type::character: what = "a device"; break;
    default: what = "not a regular file"; break;
  }
  return link ? "a link to " + what : what;
}

FolderLock::FolderLock(const fs::path& folder) {
  // An empty path, which is what a bare file name has as its parent, stands for the current
  // folder; open() would fail on it.
  fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;  // the store's own opening says what is wrong with the folder
  constexpr auto kPatience = std::chrono::seconds(10);
  // The steady clock ignores changes to the system time, so they cannot shorten or stretch the
  // wait.
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  // LOCK_NB makes flock() return at once when the lock is held, which lets the deadline be checked
  // between tries 2 ms apart.
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    // A lock held elsewhere or an interrupting signal is worth another try. Any other error ends
    // the wait without the lock, and the destructor still closes fd_.
    if (errno != EWOULDBLOCK && errno != EINTR) return;
    if (std::chrono::steady_clock::now() > deadline) {
      engine::Log::warning("another copy of the game has been opening the preferences in " + folder.string() + " for " +
                           std::to_string(kPatience.count()) + " s; opening them anyway");
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace services
