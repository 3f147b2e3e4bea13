// `curbside-sim run --as-player` asks for the human-like driver at the wheel
// (level::RouteDriver with the run's seed; its drive is tested in
// tests/level/HumanDriverTest.cpp): only with --autopilot.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenes/GameScenes.h"
#include "support/SimInProcess.h"

namespace {

using testing_support::SimResult;

TEST(SimAsPlayer, WithoutTheAutopilotItIsABadArgument) {
  const SimResult bad = testing_support::runSimWith(scenes::buildGameScenes, {"--scene", "1", "--as-player"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_THAT(bad.err, testing::HasSubstr("--as-player without --autopilot"));
}

}  // namespace
