/*
 * Picks the folder for screenshots and builds the time-based stem of their names.
 * screenshotFolder() asks the environment variable first, then the entry in user-dirs.dirs, and
 * last falls back to Pictures under the home folder. Variables come through the Environment passed
 * in, so a caller can supply values other than the process's own. The folder is only named here,
 * neither checked nor created.
 */
#include "services/ScreenshotFolder.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>

namespace services {
namespace {

std::optional<std::string> absoluteVariable(const Environment& environment, const char* name) {
  const char* value = environment(name);
  if (!value || value[0] != '/') return std::nullopt;
  return std::string(value);
}

std::string readText(const std::filesystem::path& file) {
  // A file that cannot be opened reads as empty text, so a missing user-dirs.dirs yields no line
  // and the search moves on.
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The quoted value of `XDG_PICTURES_DIR="..."`, its backslash escapes
// undone; nullopt for a line of any other shape.
std::optional<std::string> quotedValue(const std::string& line) {
  constexpr std::string_view kName = "XDG_PICTURES_DIR=\"";
  const std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos || line.compare(start, kName.size(), kName) != 0) return std::nullopt;
  std::string value;
  std::size_t i = start + kName.size();
  for (; i < line.size() && line[i] != '"'; ++i) {
    // Drops the backslash and takes the next character as it is, so an escaped quote does not end
    // the value.
    if (line[i] == '\\' && i + 1 < line.size()) ++i;
    value += line[i];
  }
  if (i >= line.size()) return std::nullopt;  // no closing quote
  // Only blanks may follow the closing quote, with \r allowed for Windows line ends; anything else
  // rejects the line.
  if (line.find_first_not_of(" \t\r", i + 1) != std::string::npos) return std::nullopt;
  return value;
}

}  // namespace

Environment processEnvironment() {
  // NOLINTNEXTLINE(concurrency-mt-unsafe): read on the game's thread; nothing sets the environment then
  return [](const char* name) -> const char* { return std::getenv(name); };
}

std::optional<std::filesystem::path> picturesLine(const std::string& userDirs, const std::string& home) {
  // The last usable line wins, as when a shell runs the file; an unusable one leaves an earlier
  // find in place.
  std::optional<std::filesystem::path> found;
  std::istringstream lines(userDirs);
  std::string line;
  while (std::getline(lines, line)) {
    const std::optional<std::string> value = quotedValue(line);
    if (!value) continue;
    if (value->starts_with('/')) {
      found = *value;
    } else if (*value == "$HOME" || value->starts_with("$HOME/")) {
      // The 5 is the length of "$HOME": with home "/home/me", "$HOME/Shots" gives
      // "/home/me/Shots", and a bare "$HOME" gives the home folder itself.
      if (home.starts_with('/')) found = home + value->substr(5);
    }
  }
  return found;
}

std::optional<std::filesystem::path> screenshotFolder(const Environment& environment, std::string& why) {
  if (const auto pictures = absoluteVariable(environment, "XDG_PICTURES_DIR")) return std::filesystem::path(*pictures);
  const std::optional<std::string> home = absoluteVariable(environment, "HOME");
  const std::optional<std::string> config = absoluteVariable(environment, "XDG_CONFIG_HOME");
  std::optional<std::filesystem::path> userDirs;
  // A relative XDG_CONFIG_HOME has already become nullopt, so it falls through to .config under
  // the home folder.
  if (config)
    userDirs = std::filesystem::path(*config) / "user-dirs.dirs";
  else if (home)
    userDirs = std::filesystem::path(*home) / ".config" / "user-dirs.dirs";
  if (userDirs)
    if (auto line = picturesLine(readText(*userDirs), home.value_or(""))) return line;
  if (home) return std::filesystem::path(*home) / "Pictures";
  why =
      "no folder for pictures: HOME is not an absolute path, and neither XDG_PICTURES_DIR nor user-dirs.dirs names one";
  return std::nullopt;
}

std::string screenshotStem(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  // Local time, so the name agrees with the machine's clock. Two calls within one second give the
  // same stem.
  localtime_r(&seconds, &local);
  char name[32];
  std::strftime(name, sizeof name, "curbside-%Y%m%d-%H%M%S", &local);
  return name;
}

}  // namespace services
