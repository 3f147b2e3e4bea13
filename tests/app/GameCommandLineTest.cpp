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

struct Read {
  std::optional<app::GameOptions> options;
  int status = -1;
  std::string out, err;
};

Read readArgs(const std::vector<const char*>& args) {
  std::vector<const char*> argv{"curbside"};
  argv.insert(argv.end(), args.begin(), args.end());
  argv.push_back(nullptr);
  std::ostringstream out, err;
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
    EXPECT_NE(r.err.find("--autopilot is given " +
                         std::to_string(std::count(args.begin(), args.end(), std::string("--autopilot"))) +
                         " times; it is given once"),
              std::string::npos)
        << r.err;
  }
}

TEST(GameCommandLine, TheAutopilotIsInTheHelp) {
  const Read help = readArgs({"--help"});
  EXPECT_FALSE(help.options.has_value());
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--autopilot"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("reference route"), std::string::npos) << help.out;
}

}  // namespace
