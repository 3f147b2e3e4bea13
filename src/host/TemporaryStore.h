#pragma once
// A fresh preference store for one run, in a folder of its own under the
// system's temporary folder, removed with everything in it afterwards.
#include <filesystem>

namespace host {

class TemporaryStoreFolder {
 public:
  // Throws std::runtime_error naming the folder when it cannot be made.
  TemporaryStoreFolder();
  ~TemporaryStoreFolder();
  TemporaryStoreFolder(const TemporaryStoreFolder&) = delete;
  TemporaryStoreFolder& operator=(const TemporaryStoreFolder&) = delete;

  std::filesystem::path file() const { return folder_ / "prefs.sqlite3"; }

 private:
  std::filesystem::path folder_;
};

}  // namespace host
