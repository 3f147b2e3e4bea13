// The windowed game as a program, where it can run here: its command line,
// and a machine with no display.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "support/RunProgram.h"

namespace {

using Result = testing_support::ProgramResult;

// Runs the game with a clean display environment plus `env`.
Result runGame(const std::string& env, const std::string& args) {
  const std::filesystem::path home =
      std::filesystem::temp_directory_path() / ("curbside-game-home-" + std::to_string(::getpid()));
  const Result r = testing_support::runCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HOME=" +
                                               home.string() + " XDG_DATA_HOME= XDG_STATE_HOME= " + env + " " +
                                               CURBSIDE_GAME_PATH + " " + args);
  std::filesystem::remove_all(home);
  return r;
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
  EXPECT_NE(r.err.find("window"), std::string::npos) << r.err;
}

TEST(CurbsideProgram, CommandLine) {
  const Result version = runGame("", "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("curbside ") + CURBSIDE_VERSION + "\n");
  const Result help = runGame("", "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--fps-cap"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("--level"), std::string::npos) << help.out;
  for (const auto& [args, named] : {std::pair{"--fps-cap -3", "fps-cap"}, std::pair{"--level 46", "level"},
                                    std::pair{"--level 0", "level"}, std::pair{"--level 3 --scene 0", "scene"},
                                    std::pair{"--car 8", "car"}}) {
    const Result bad = runGame("", args);
    EXPECT_NE(bad.status, 0) << args;
    EXPECT_NE(bad.err.find(named), std::string::npos) << args << ": " << bad.err;
  }
}

}  // namespace
