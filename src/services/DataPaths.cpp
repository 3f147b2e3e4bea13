#include "services/DataPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace services {
namespace fs = std::filesystem;

namespace {

constexpr const char* kGameFolder = "curbside";

// The variable as an absolute path; a relative or empty one is ignored, as
// the XDG rules ask.
std::optional<fs::path> absoluteFromEnv(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  fs::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

// $HOME, or the account's home folder when HOME is missing (as under some
// service managers).
fs::path homeDirectory() {
  if (auto home = absoluteFromEnv("HOME")) return *home;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
      fs::path(found->pw_dir).is_absolute())
    return found->pw_dir;
  throw std::runtime_error(
      "cannot find a folder for the game's files: HOME is not set to an absolute path and the account "
      "has no home folder; set HOME or XDG_DATA_HOME and XDG_STATE_HOME");
}

fs::path xdgFolder(const char* variable, const char* fallbackUnderHome) {
  if (auto base = absoluteFromEnv(variable)) return *base / kGameFolder;
  return homeDirectory() / fallbackUnderHome / kGameFolder;
}

}  // namespace

fs::path dataDirectory() { return xdgFolder("XDG_DATA_HOME", ".local/share"); }

fs::path stateDirectory() { return xdgFolder("XDG_STATE_HOME", ".local/state"); }

fs::path defaultPreferencesPath() { return dataDirectory() / "prefs.sqlite3"; }

}  // namespace services
