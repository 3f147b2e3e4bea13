/*
 * Reads a folder of level files into a set sorted by level number, with JSON files of other names
 * listed apart as strays. A folder that cannot be opened throws, while a level that fails to load
 * keeps its entry along with the reason, so one bad file does not hide the others.
 */
#include "tools/LevelSet.h"

#include <algorithm>
#include <stdexcept>

namespace tools {
namespace {

// The level number a file of that name holds, or 0 for a name no level has.
int levelNumberOf(const std::string& name) {
  // Compares whole names, so a number written without the expected padding counts as a stray.
  for (int n = 1; n <= level::kLevelCount; ++n)
    if (name == level::levelFileName(n)) return n;
  return 0;
}

}  // namespace

LevelSet loadLevels(const std::filesystem::path& folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec))
    throw std::runtime_error("the levels folder " + folder.string() + " is not a folder that can be read");
  LevelSet set;
  for (const auto& item : std::filesystem::directory_iterator(folder, ec)) {
    // Subfolders and files with other extensions are passed over without becoming strays.
    if (!item.is_regular_file() || item.path().extension() != ".json") continue;
    const std::string name = item.path().filename().string();
    const int number = levelNumberOf(name);
    if (number == 0) {
      set.strays.push_back(name + ": not a level's file; levels are " + level::levelFileName(1) + " to " +
                           level::levelFileName(level::kLevelCount));
      continue;
    }
    LevelEntry entry{number, item.path(), std::nullopt, {}};
    entry.level = level::loadLevelFile(item.path(), number, entry.error);
    set.levels.push_back(std::move(entry));
  }
  // If opening the folder failed, the iterator started at its end and the loop did nothing;
  // without this check that would look like an empty folder.
  if (ec) throw std::runtime_error("the levels folder " + folder.string() + " cannot be read: " + ec.message());
  // Directory order is unspecified, so both lists are sorted to give the same result on every run.
  std::sort(set.levels.begin(), set.levels.end(),
            [](const LevelEntry& a, const LevelEntry& b) { return a.number < b.number; });
  std::sort(set.strays.begin(), set.strays.end());
  return set;
}

}  // namespace tools
