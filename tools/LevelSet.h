#pragma once
// The level files of a folder, each loaded, or with the loader's reason for
// refusing it, in the order of their numbers. A file in the folder that is no
// level's file (level7.json, level46.json, notes.json) is kept as a stray, so
// that a misnamed level is said rather than silently left out.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "level/LevelFile.h"

namespace tools {

struct LevelEntry {
  int number = 0;
  std::filesystem::path file;
  std::optional<level::LevelFile> level;  // nothing when the loader refused it
  std::string error;                      // the loader's message
};

struct LevelSet {
  std::vector<LevelEntry> levels;   // by number
  std::vector<std::string> strays;  // "level7.json: ..." for each JSON file that is no level's
};

// Every level file in the folder. Throws std::runtime_error naming the
// folder when it cannot be read.
LevelSet loadLevels(const std::filesystem::path& folder);

}  // namespace tools
