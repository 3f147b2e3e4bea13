// The windowed game as a program, where it can run here: its command line,
// a machine with no display, and the log file its runs leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "support/RunProgram.h"

namespace {

using Result = testing_support::ProgramResult;

// The process id keeps test programs running side by side out of each other's files. Within one
// process the path is the same at each call, so tests that look at files clear it first.
std::filesystem::path testHome() {
  return std::filesystem::temp_directory_path() / ("curbside-game-home-" + std::to_string(::getpid()));
}

// Runs the game with a clean display environment plus `env`, its files under `home`.
Result runGameAt(const std::filesystem::path& home, const std::string& env, const std::string& args) {
  // The order matters: env first drops the display variables, and the caller's `env` comes last,
  // so it can set DISPLAY again. The empty XDG variables count as unset, which puts the files
  // under the home's .local/share and .local/state, where the tests look.
  return testing_support::runCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HOME=" + home.string() +
                                     " XDG_DATA_HOME= XDG_STATE_HOME= " + env + " " + CURBSIDE_GAME_PATH + " " + args);
}

// The same in a home of its own, gone afterwards.
Result runGame(const std::string& env, const std::string& args) {
  // The result is held in memory before the home is removed. A test that needs the files left
  // behind calls runGameAt and clears up itself.
  const Result r = runGameAt(testHome(), env, args);
  std::filesystem::remove_all(testHome());
  return r;
}

// A file that cannot be opened gives an empty list, so callers assert the size before they index.
std::vector<std::string> fileLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(CurbsideProgram, WithNoDisplayItSaysSoInOneLineAndFails) {
  const Result r = runGame("", "");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty()) << r.out;
}

TEST(CurbsideProgram, ADisplayThatIsNotThereIsOneLineToo) {
  const Result r = runGame("DISPLAY=:97531", "");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  // With DISPLAY set the program gets past the "no display" answer and fails at the window
  // instead, hence the other word.
  EXPECT_NE(r.err.find("window"), std::string::npos) << r.err;
}

TEST(CurbsideProgram, EachRunBeginsItsLogWithTimeVersionAndOptionsAndLogsWhyItCouldNotStart) {
  const std::filesystem::path home = testHome();
  // A log left by an earlier test would upset the line count below. Both runs then share this
  // home, so the second must append to the first one's log.
  std::filesystem::remove_all(home);
  // Far from UTC, so that a local time would show.
  ASSERT_EQ(runGameAt(home, "TZ=Pacific/Kiritimati", "--fps-cap 30").status, 1);
  ASSERT_EQ(runGameAt(home, "", "--level 3 --car 2").status, 1);
  const std::time_t now = std::time(nullptr);
  const std::vector<std::string> lines = fileLines(home / ".local/state/curbside/curbside.log");
  std::filesystem::remove_all(home);
  // Two lines for each run: its start at 0 and 2, the reason it failed at 1 and 3.
  ASSERT_EQ(lines.size(), 4u);
  const std::regex start(std::string("curbside ") + CURBSIDE_VERSION +
                         " started (\\d{4})-(\\d\\d)-(\\d\\d) (\\d\\d):(\\d\\d):(\\d\\d) UTC with (.*)");
  const std::pair<std::size_t, const char*> runs[] = {{0, "--fps-cap 30"}, {2, "--level 3 --car 2"}};
  for (const auto& [at, options] : runs) {
    SCOPED_TRACE(lines[at]);
    std::smatch m;
    // Asserted, not expected: without a match the groups are empty, and std::stoi throws on an
    // empty string.
    ASSERT_TRUE(std::regex_match(lines[at], m, start));
    EXPECT_EQ(m[7], options);
    std::tm utc{};
    // std::tm counts years from 1900 and months from 0, so 2001-03 becomes 101 and 2.
    utc.tm_year = std::stoi(m[1]) - 1900;
    utc.tm_mon = std::stoi(m[2]) - 1;
    utc.tm_mday = std::stoi(m[3]);
    utc.tm_hour = std::stoi(m[4]);
    utc.tm_min = std::stoi(m[5]);
    utc.tm_sec = std::stoi(m[6]);
    // timegm reads the fields as UTC whatever the zone of the test. Kiritimati is 14 hours ahead,
    // so a local time would be off by 50400 s, far beyond the 120 s left for the runs themselves.
    EXPECT_LE(std::abs(static_cast<double>(now - ::timegm(&utc))), 120.0) << "the time is now, in UTC";
    EXPECT_NE(lines[at + 1].find("no display"), std::string::npos) << lines[at + 1];
  }
}

TEST(CurbsideProgram, AStoreMovedAsideIsSaidInTheLog) {
  // A display that is set but not there: the store opens, then the window fails.
  const std::filesystem::path home = testHome();
  std::filesystem::remove_all(home);
  const std::filesystem::path prefs = home / ".local/share/curbside/prefs.sqlite3";
  // std::ofstream creates the file but not its directories.
  std::filesystem::create_directories(prefs.parent_path());
  // The stream is a temporary, closed at the end of this statement, so the content is written
  // before the game starts.
  std::ofstream(prefs) << "not a store at all, and long enough to be read as one: " << std::string(4096, 'x');
  ASSERT_EQ(runGameAt(home, "DISPLAY=:97531", "").status, 1);
  const std::vector<std::string> lines = fileLines(home / ".local/state/curbside/curbside.log");
  std::filesystem::remove_all(home);
  // At least the start line, the line about the store and the reason for the failure; more are
  // allowed.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_NE(lines[1].find(prefs.string()), std::string::npos) << "after the run's first line: " << lines[1];
}

TEST(CurbsideProgram, CommandLine) {
  const Result version = runGame("", "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("curbside ") + CURBSIDE_VERSION + "\n");
  const Result help = runGame("", "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--fps-cap"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("--level"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("--ad-fill"), std::string::npos) << help.out;
  // Each pair holds the arguments and the option its error must name. Levels 0 and 46 lie just
  // outside the accepted range, and a level given together with a scene is refused in the scene's
  // name.
  for (const auto& [args, named] :
       {std::pair{"--fps-cap -3", "fps-cap"}, std::pair{"--level 46", "level"}, std::pair{"--level 0", "level"},
        std::pair{"--level 3 --scene 0", "scene"}, std::pair{"--car 8", "car"}, std::pair{"--ad-fill 1.5", "ad-fill"},
        std::pair{"--ad-fill x", "ad-fill"}, std::pair{"--ad-latency -1", "ad-latency"},
        std::pair{"--ad-seed -4", "ad-seed"}}) {
    const Result bad = runGame("", args);
    // Any status but zero will do here, while the display failures above must give exactly 1.
    EXPECT_NE(bad.status, 0) << args;
    EXPECT_NE(bad.err.find(named), std::string::npos) << args << ": " << bad.err;
  }
}

}  // namespace
