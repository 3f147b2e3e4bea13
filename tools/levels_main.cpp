// curbside-levels: the level content tools.
//   check       every level file loads, passes level::checkLevel and keeps
//               the car on it (the enclosure survey)
//   table       the level table (docs/level-table.md)
//   thumbnails  a picture of each level from above, for the menu's level buttons
#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/render/Offscreen.h"
#include "level/LevelCheck.h"
#include "scenes/CarFleet.h"
#include "tools/EnclosureSurvey.h"
#include "tools/HouseAds.h"
#include "tools/LevelSet.h"
#include "tools/LevelTable.h"
#include "tools/Thumbnail.h"

namespace {

// The cars whose drives the table times: the first of the garage and the
// pickup. A player plays with the first, the car every player starts with.
constexpr int kFirstCar = 0;
// An index into scenes::fleetCars(), like kFirstCar. runTable looks both up with at(), so a fleet
// too short for one of them ends the run with an exception rather than timing the wrong car.
constexpr int kPickup = 7;

// Thrown when the command line parsed but what it asks for cannot be used. main turns it into exit
// code 2, as it does a parse error, while other exceptions give 1.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A folder that was given is returned as it stands, not looked at here: one that cannot be read
// makes loadLevels throw, which ends the run with 1 and not with the 2 of a usage error.
std::filesystem::path levelsFolder(const std::string& given) {
  if (!given.empty()) return given;
  std::filesystem::path found = engine::assetPath("levels");
  if (found.empty()) throw UsageError("no assets folder was found; name the levels folder with --levels");
  return found;
}

// "256x144": width and height, each 1 to the largest image side.
void parseSize(const std::string& text, int& width, int& height) {
  const std::string usage =
      "--size " + text + ": write it as WIDTHxHEIGHT, each 1 to " + std::to_string(engine::render::kMaxImageSide);
  // The first x splits the text, so "1x2x3" becomes "1" and "2x3", and the second part is then
  // refused for what follows its digits.
  const std::size_t x = text.find('x');
  if (x == std::string::npos) throw UsageError(usage);
  // from_chars reports an empty part or a number too big for an int through ec, and it stops
  // without an error at the first character that is no digit. Comparing end with the end of the
  // part is therefore what refuses "144px". A minus sign does parse, and falls to the range test.
  const auto whole = [&](std::string_view part, int& out) {
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
    if (ec != std::errc() || end != part.data() + part.size() || out < 1 || out > engine::render::kMaxImageSide)
      throw UsageError(usage);
  };
  whole(std::string_view(text).substr(0, x), width);
  // With nothing after the x, as in "256x", x + 1 equals the text's length, which substr allows:
  // the part is empty and is refused as no number.
  whole(std::string_view(text).substr(x + 1), height);
}

// Gathers the problems of all the chosen levels before printing, so one bad level does not hide
// the next. The exit code is 0 only when the list stays empty.
int runCheck(const std::filesystem::path& folder, const std::vector<int>& only) {
  const tools::LevelSet set = tools::loadLevels(folder);
  const level::CarSize car = scenes::biggestFleetCar();
  const std::vector<tools::SurveyCar> surveyCars = tools::surveyCars();
  // Strays belong to the folder, not to a level, so they count as problems only when the whole
  // folder is checked.
  std::vector<std::string> problems = only.empty() ? set.strays : std::vector<std::string>{};
  int checked = 0, enclosed = 0;
  for (const tools::LevelEntry& e : set.levels) {
    if (!only.empty() && std::find(only.begin(), only.end(), e.number) == only.end()) continue;
    ++checked;
    // A refused level is already in checked but can never be enclosed: of three levels with one
    // refused and two that pass the survey, the last line says "2 of 3 levels enclosed".
    if (!e.level) {
      problems.push_back(e.error);
      continue;
    }
    for (std::string& p : level::checkLevel(*e.level, car)) problems.push_back(std::move(p));
    // Kept in a variable because it is used twice: an empty list counts the level as enclosed, and
    // otherwise its lines join the problems.
    std::vector<std::string> escapes = tools::surveyEnclosure(*e.level, surveyCars);
    if (escapes.empty()) ++enclosed;
    for (std::string& p : escapes) problems.push_back(std::move(p));
  }
  for (const std::string& p : problems) std::cout << p << '\n';
  std::cout << "curbside-levels check: " << checked << " level files in " << folder.string() << ", "
            << (problems.empty() ? std::string("no problems") : std::to_string(problems.size()) + " problems") << "; "
            << enclosed << " of " << checked << " levels enclosed\n";
  return problems.empty() ? 0 : 1;
}

int runTable(const std::filesystem::path& folder, const std::string& out, const std::vector<int>& only, int playerRuns,
             bool tellRuns) {
  const tools::LevelSet set = tools::loadLevels(folder);
  const auto& cars = scenes::fleetCars();
  tools::TableSettings settings;
  // The iterator is dereferenced straight away, so the fleet must hold at least one car. Of
  // several equally wide cars the first is named.
  const auto widest = std::max_element(cars.begin(), cars.end(),
                                       [](const auto& a, const auto& b) { return a.tuning.width < b.tuning.width; });
  settings.halfWidth = widest->tuning.width * 0.5f;
  settings.widestCar = widest->name;
  for (int index : {kFirstCar, kPickup})
    settings.cars.push_back({index, cars.at(static_cast<std::size_t>(index)).name});
  settings.command = "curbside-levels table --out docs/level-table.md";
  settings.playerCar = {kFirstCar, cars.at(static_cast<std::size_t>(kFirstCar)).name};
  settings.playerRuns = playerRuns;
  // Standard error, because without --out the table itself goes to standard output and the two
  // would mix.
  if (tellRuns) settings.runLog = &std::cerr;

  std::vector<tools::LevelRow> rows;
  // Refused levels are measured too, since their rows carry the loader's error; they do not change
  // the exit code.
  for (const tools::LevelEntry& e : set.levels)
    if (only.empty() || std::find(only.begin(), only.end(), e.number) != only.end())
      rows.push_back(tools::measureLevel(e, settings));
  const std::string table = tools::levelTable(rows, set.strays, settings);
  if (out.empty()) {
    std::cout << table;
    return 0;
  }
  // Binary mode keeps the line ends as they are in the table, on Windows too.
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  file << table;
  // Closed before the test because buffered text may reach the disk only now. A failed open, write
  // or close each leaves the stream failed, so the one test below covers them all.
  file.close();
  if (!file) {
    std::cerr << "curbside-levels table: cannot write " << out << '\n';
    return 1;
  }
  std::cerr << "curbside-levels table: " << rows.size() << " levels written to " << out << '\n';
  return 0;
}

int runThumbnails(const std::filesystem::path& folder, const std::string& out, const std::string& size) {
  int width = 0, height = 0;
  // Parsed before the levels are loaded, so a bad size ends the run before any picture is drawn.
  parseSize(size, width, height);
  const std::filesystem::path target = out.empty() ? engine::assetPath("thumbnails") : std::filesystem::path(out);
  if (target.empty()) throw UsageError("no assets folder was found; name the folder for the pictures with --out");
  const tools::LevelSet set = tools::loadLevels(folder);
  int written = 0, failed = 0;
  for (const tools::LevelEntry& e : set.levels) {
    if (!e.level) {
      std::cerr << "curbside-levels thumbnails: level " << e.number << " left out: " << e.error << '\n';
      // Counts levels the loader refused as well as pictures that could not be written. Neither
      // stops the loop, but one is enough for exit code 1.
      ++failed;
      continue;
    }
    const std::filesystem::path png =
        target / std::filesystem::path(level::levelFileName(e.number)).replace_extension(".png");
    std::string error;
    if (!tools::writeThumbnail(*e.level, png, width, height, error)) {
      std::cerr << "curbside-levels thumbnails: " << png.string() << " not written: " << error << '\n';
      ++failed;
      continue;
    }
    ++written;
  }
  std::cout << "curbside-levels thumbnails: " << written << " pictures of " << width << "x" << height << " in "
            << target.string() << (failed ? ", " + std::to_string(failed) + " levels left out" : std::string()) << '\n';
  return failed ? 1 : 0;
}

int runHouseAds(const std::string& out) {
  const std::filesystem::path target = out.empty() ? engine::assetPath("houseads") : std::filesystem::path(out);
  if (target.empty()) throw UsageError("no assets folder was found; name the folder for the pictures with --out");
  int written = 0;
  std::string error;
  const bool done = tools::writeHouseAds(target, written, error);
  // Told on failure as well, with the count writeHouseAds left in written; the reason follows on
  // standard error.
  std::cout << "curbside-levels houseads: " << written << " pictures in " << target.string() << '\n';
  if (!done) std::cerr << "curbside-levels houseads: " << error << '\n';
  return done ? 0 : 1;
}

}  // namespace

// NOLINTNEXTLINE(bugprone-exception-escape): a programmer's error declaring the options ends the run with its message
int main(int argc, char** argv) {
  CLI::App app{"curbside-levels: checks the level files, writes the level table and the level thumbnails."};
  app.set_version_flag("--version", std::string("curbside-levels ") + CURBSIDE_VERSION);
  // Exactly one subcommand must be named, which is what lets the dispatch below end in
  // runThumbnails without a test.
  app.require_subcommand(1);
  std::string levels;
  app.add_option("--levels", levels, "folder of the level files (default: the assets folder's levels/)");

  CLI::App* check = app.add_subcommand("check",
                                       "check every level file and drive each to see that it keeps the car on it; exit "
                                       "1 with the problems listed when any");
  std::vector<int> only;
  check->add_option("--only", only, "check only these levels (numbers), e.g. --only 5 7")
      ->check(CLI::Range(1, level::kLevelCount));
  CLI::App* table = app.add_subcommand("table", "write the level table (Markdown)");
  std::string tableOut;
  table->add_option("--out", tableOut, "file to write, e.g. docs/level-table.md (default: standard output)");
  std::vector<int> tableOnly;
  table->add_option("--only", tableOnly, "rows for only these levels (numbers), for a quick look while designing")
      ->check(CLI::Range(1, level::kLevelCount));
  int playerRuns = 20;
  table->add_option("--player-runs", playerRuns, "runs of each level by the human-like driver, seeds 1 to this")
      ->check(CLI::Range(1, 1000))
      ->capture_default_str();
  bool tellRuns = false;
  table->add_flag("--tell-runs", tellRuns, "tell each of the player's runs on standard error: won, or how it was lost");
  CLI::App* thumbnails = app.add_subcommand("thumbnails", "write a PNG of each level seen from above, levelNN.png");
  std::string thumbOut, size = "256x144";
  thumbnails->add_option("--out", thumbOut, "folder for the pictures (default: the assets folder's thumbnails/)");
  thumbnails->add_option("--size", size, "WIDTHxHEIGHT of each picture")->capture_default_str();
  CLI::App* houseAds = app.add_subcommand("houseads", "draw the game's own house ads: icons and full-screen pictures");
  std::string houseOut;
  houseAds->add_option("--out", houseOut, "folder for the pictures (default: the assets folder's houseads/)");
  // Bound to the same variable as the app's own --levels, so the option may stand before or after
  // the subcommand's name.
  for (CLI::App* sub : {check, table, thumbnails})
    sub->add_option("--levels", levels, "folder of the level files (default: the assets folder's levels/)");

  try {
    // CLI::Success derives from CLI::ParseError, so it has to be caught first; otherwise --help
    // would be reported as an error and exit with 2.
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {  // --help, --version
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "curbside-levels: " << e.what() << " (--help lists the subcommands and options)\n";
    return 2;
  }
  engine::Log::setEcho(false);  // the tools' own lines are their output
  try {
    const std::filesystem::path folder = levelsFolder(levels);
    // A subcommand converts to true when it was the one given on the command line.
    if (*check) return runCheck(folder, only);
    if (*table) return runTable(folder, tableOut, tableOnly, playerRuns, tellRuns);
    if (*houseAds) return runHouseAds(houseOut);
    return runThumbnails(folder, thumbOut, size);
  } catch (const UsageError& e) {
    std::cerr << "curbside-levels: " << e.what() << '\n';
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "curbside-levels: " << e.what() << '\n';
    return 1;
  }
}
