// The windowed game seeds its world at each launch, so a player's first
// rewards differ from one launch to the next; the simulator's fixed default
// keeps its runs repeatable (tests/sim covers that side).
#include <gtest/gtest.h>

#include <vector>

#include "engine/Random.h"
#include "engine/World.h"

namespace {

// The first rewards a world draws, as the level's completion draws them.
std::vector<std::int32_t> firstRewards(engine::World& world) {
  std::vector<std::int32_t> rewards;
  for (int i = 0; i < 4; ++i) rewards.push_back(world.random().range(500, 1000));
  return rewards;
}

TEST(LaunchSeed, TwoLaunchesDrawDifferentRewards) {
  // Four draws from 500 values each: two launches agree on all of them by
  // chance once in about 6e10.
  engine::World first(engine::launchSeed());
  engine::World second(engine::launchSeed());
  EXPECT_NE(firstRewards(first), firstRewards(second));
}

TEST(LaunchSeed, AFixedSeedStillRepeats) {
  engine::World first(1), second(1);
  EXPECT_EQ(firstRewards(first), firstRewards(second));
}

}  // namespace
