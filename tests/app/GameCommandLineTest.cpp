// The game's command line read in-process: what each option leaves in the
// options, and what is refused before anything starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameCommandLine.h"

namespace {

// Runs the game's option parser inside the test process and checks what it returns and what it
// prints. readArgs builds an argv, points std::cout and std::cerr at string buffers for the length
// of the parse, and hands back a Read with the options, the exit status and both texts. Accepted
// command lines are compared field by field from tables, while expectEachRefused wants no options,
// a nonzero status and a given piece of text on standard error. The two streams belong to the
// whole process, so their own buffers go back before a Read is returned.
struct Read {
  std::optional<app::GameOptions> options;
  // Starts at a value that does not mean success, so a status of 0 can only have been written by
  // the parser.
  int status = -1;
  std::string out, err;
};

Read readArgs(const std::vector<const char*>& args) {
  std::vector<const char*> argv{"curbside"};
  argv.insert(argv.end(), args.begin(), args.end());
  // Like main's argv, the array ends in a null pointer, which the count passed to the parser
  // leaves out: {"--level", "10"} makes four entries here and a count of 3.
  argv.push_back(nullptr);
  std::ostringstream out, err;
  // rdbuf installs the new buffer and returns the old one. The old ones must be put back while out
  // and err still exist, or the global streams would be left pointing at destroyed buffers.
  std::streambuf* oldOut = std::cout.rdbuf(out.rdbuf());
  std::streambuf* oldErr = std::cerr.rdbuf(err.rdbuf());
  Read r;
  r.options = app::readGameCommandLine(static_cast<int>(argv.size() - 1), argv.data(), r.status);
  std::cout.rdbuf(oldOut);
  std::cerr.rdbuf(oldErr);
  r.out = out.str();
  r.err = err.str();
  return r;
}

// A command line the game refuses, and a part of the one message it says why in.
struct Refused {
  std::vector<const char*> args;
  const char* said;
};

// Each is refused before anything starts, with its message on standard error.
void expectEachRefused(const std::vector<Refused>& cases) {
  for (const Refused& c : cases) {
    // The arguments are added to every failure in this round of the loop, since the line number
    // alone would not tell which row of the table failed.
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Read r = readArgs(c.args);
    EXPECT_FALSE(r.options.has_value());
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  }
}

// The flag is taken before or after --level, and a command line without --level leaves level at 0.
TEST(GameCommandLine, TheAutopilotIsOffUnlessAskedAndGoesWithALevelOrTheMenu) {
  const struct {
    std::vector<const char*> args;
    bool autopilot;
    int level;
  } cases[] = {
      {{}, false, 0},
      {{"--level", "10"}, false, 10},
      {{"--autopilot"}, true, 0},  // the menu: each level the player opens is driven
      {{"--level", "10", "--autopilot"}, true, 10},
      {{"--autopilot", "--level", "45", "--car", "3"}, true, 45},
  };
  for (const auto& c : cases) {
    const Read r = readArgs(c.args);
    SCOPED_TRACE(testing::PrintToString(c.args));
    // An assertion and not an expectation, because the lines below dereference the options.
    ASSERT_TRUE(r.options.has_value()) << r.err;
    EXPECT_EQ(r.options->autopilot, c.autopilot);
    EXPECT_EQ(r.options->level, c.level);
    EXPECT_TRUE(r.err.empty()) << r.err;
  }
}

TEST(GameCommandLine, TheAutopilotGivenTwiceIsRefusedByName) {
  for (const std::vector<const char*>& args :
       {std::vector<const char*>{"--autopilot", "--autopilot"},
        std::vector<const char*>{"--autopilot", "--level", "2", "--autopilot", "--autopilot"}}) {
    const Read r = readArgs(args);
    SCOPED_TRACE(testing::PrintToString(args));
    EXPECT_FALSE(r.options.has_value());
    EXPECT_NE(r.status, 0);
    // std::count compares each argument with a std::string, so it matches by text and not by
    // pointer. The second case holds the flag three times and must be told "--autopilot is given 3
    // times".
    EXPECT_NE(r.err.find("--autopilot is given " +
                         std::to_string(std::count(args.begin(), args.end(), std::string("--autopilot"))) +
                         " times; it is given once"),
              std::string::npos)
        << r.err;
  }
}

// Help gives no options, just as a refusal does, but with status 0 and its text on standard
// output. A caller needs the status to tell the two apart.
TEST(GameCommandLine, TheAutopilotIsInTheHelp) {
  const Read help = readArgs({"--help"});
  EXPECT_FALSE(help.options.has_value());
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--autopilot"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("reference route"), std::string::npos) << help.out;
}

}  // namespace

// The window of one run: the flags given, and what is refused with the flag
// and the value named.
TEST(GameCommandLine, TheWindowFlagsSetThisRunsWindow) {
  const struct {
    std::vector<const char*> args;
    // Three states: true for --fullscreen, false for --windowed, and empty when neither is given,
    // so that "not asked" stays distinct from "windowed".
    std::optional<bool> fullscreen;
    std::optional<app::WindowSize> size;
  } cases[] = {
      {{}, std::nullopt, std::nullopt},
      {{"--fullscreen"}, true, std::nullopt},
      {{"--windowed"}, false, std::nullopt},
      {{"--size", "1280x720"}, std::nullopt, app::WindowSize{1280, 720}},
      {{"--size=800X600", "--windowed"}, false, app::WindowSize{800, 600}},
      {{"--size", "320x16384"}, std::nullopt, app::WindowSize{320, 16384}},
      {{"--fullscreen", "--size", "1920x1080", "--level", "3"}, true, app::WindowSize{1920, 1080}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Read r = readArgs(c.args);
    ASSERT_TRUE(r.options.has_value()) << r.err;
    EXPECT_EQ(r.options->fullscreen, c.fullscreen);
    // Presence is compared first and the sizes only when both sides have one, so a missing size is
    // reported as a failure and never dereferenced.
    EXPECT_EQ(r.options->windowSize.has_value(), c.size.has_value());
    if (c.size && r.options->windowSize) {
      EXPECT_EQ(*r.options->windowSize, *c.size);
    }
  }
}

TEST(GameCommandLine, BadWindowFlagsAreRefusedByNameAndValue) {
  // These rows meet the accepted ones at the lower edge: a side of 320 passes above and 319 is
  // refused here. A number that can be read but is out of range, such as 100000, is refused as a
  // side of that many pixels, while 99999999999 is refused as not being a size at all.
  expectEachRefused({
      {{"--fullscreen", "--windowed"}, "--fullscreen and --windowed are given together"},
      {{"--windowed", "--fullscreen"}, "--fullscreen and --windowed are given together"},
      {{"--size", "0x720"}, "--size 0x720: '0x720' has a side of 0 pixels"},
      {{"--size", "1280x0"}, "--size 1280x0: '1280x0' has a side of 0 pixels"},
      {{"--size", "-1280x720"}, "'-1280x720' is not a size"},
      {{"--size", "1280x-720"}, "'1280x-720' is not a size"},
      {{"--size", "100000x720"}, "has a side of 100000 pixels"},
      {{"--size", "1280x99999999999"}, "'1280x99999999999' is not a size"},
      {{"--size", "319x240"}, "has a side of 319 pixels"},
      {{"--size", "big"}, "--size big: 'big' is not a size"},
      {{"--size", "1280"}, "'1280' is not a size"},
      {{"--size", "1280x720x3"}, "'1280x720x3' is not a size"},
      {{"--size", " 1280x720"}, "' 1280x720' is not a size"},
      {{"--size", "1280x720px"}, "'1280x720px' is not a size"},
      {{"--size", "x"}, "'x' is not a size"},
      {{"--size", ""}, "--size : '' is not a size"},
      {{"--size"}, "--size"},  // no value at all: CLI11's own line names it
  });
}

// --as-player puts the human-like driver at the wheel of the autopilot's
// route, seeded by --driver-seed (1 by default, as the simulator's).
TEST(GameCommandLine, AsPlayerGoesWithTheAutopilotAndTakesADriverSeed) {
  // The seeds cover both ends of an unsigned 32-bit number, 0 and 4294967295. Leading zeros do not
  // change the value, so "007" is 7, and the seed is 1 even when no human-like driver is asked
  // for.
  const struct {
    std::vector<const char*> args;
    bool asPlayer;
    std::uint32_t seed;
  } cases[] = {
      {{"--autopilot"}, false, 1},
      {{"--autopilot", "--as-player"}, true, 1},
      {{"--as-player", "--autopilot", "--level", "3"}, true, 1},
      {{"--autopilot", "--as-player", "--driver-seed", "7"}, true, 7},
      {{"--autopilot", "--as-player", "--driver-seed=0"}, true, 0},
      {{"--autopilot", "--as-player", "--driver-seed", "4294967295"}, true, 4294967295u},
      {{"--autopilot", "--as-player", "--driver-seed", "007"}, true, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Read r = readArgs(c.args);
    ASSERT_TRUE(r.options.has_value()) << r.err;
    EXPECT_TRUE(r.options->autopilot);
    EXPECT_EQ(r.options->asPlayer, c.asPlayer);
    EXPECT_EQ(r.options->driverSeed, c.seed);
    EXPECT_TRUE(r.err.empty()) << r.err;
  }
}

TEST(GameCommandLine, AsPlayerAndItsSeedAreRefusedByNameOutOfPlace) {
  // 4294967296 is one more than 32 bits can hold and must be refused, not wrapped round to 0. A
  // sign, a fraction, a leading space and an empty value are refused too.
  expectEachRefused({
      {{"--as-player"}, "--as-player without --autopilot"},
      {{"--as-player", "--level", "4"}, "--as-player without --autopilot"},
      {{"--autopilot", "--driver-seed", "3"}, "--driver-seed without --as-player"},
      {{"--driver-seed", "3"}, "--driver-seed without --as-player"},
      {{"--autopilot", "--as-player", "--driver-seed", "abc"}, "--driver-seed abc: 'abc' is not a seed"},
      {{"--autopilot", "--as-player", "--driver-seed", "-1"}, "--driver-seed -1: '-1' is not a seed"},
      {{"--autopilot", "--as-player", "--driver-seed", "4294967296"}, "'4294967296' is not a seed"},
      {{"--autopilot", "--as-player", "--driver-seed", "99999999999"}, "'99999999999' is not a seed"},
      {{"--autopilot", "--as-player", "--driver-seed", "1.5"}, "'1.5' is not a seed"},
      {{"--autopilot", "--as-player", "--driver-seed", " 2"}, "' 2' is not a seed"},
      {{"--autopilot", "--as-player", "--driver-seed", ""}, "--driver-seed : '' is not a seed"},
      {{"--autopilot", "--as-player", "--driver-seed"}, "--driver-seed"},  // no value: CLI11's own line
  });
  // The refusal names both flags and what to do.
  const Read alone = readArgs({"--as-player"});
  EXPECT_NE(alone.err.find("give --autopilot too"), std::string::npos) << alone.err;
}
