// A hit on an obstacle asks the pad for a knock scaled by how fast the car
// closed on it; other contacts, and a player who switched it off, ask for
// none. The car is a box dropped onto an obstacle lying as a floor.
#include "level/HitRumble.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/PlayerOptions.h"
#include "engine/input/Rumble.h"
#include "level/LevelFile.h"
#include "support/LevelPlayFixture.h"

namespace {

using engine::Vec3;
using level::HitRumble;

struct RecordedRumble final : engine::Rumble {
  struct Pulse {
    float strength, seconds;
  };
  void pulse(float strength, float seconds) override { pulses.push_back({strength, seconds}); }
  std::vector<Pulse> pulses;
};

class HitRumbles : public level_play::LevelPlayFixture {
 protected:
  // A car over each floor tagged `tag`, `drops` metres up, falling onto it:
  // the shorter drop lands first.
  void buildDrops(const std::string& tag, std::initializer_list<float> drops) {
    world.provide<engine::Rumble>(&rumble);
    const std::vector<float> heights(drops);
    buildLevel(1, 3, [=, this](engine::World& w) {
      for (std::size_t i = 0; i < heights.size(); ++i) {
        const float x = 10.0f * static_cast<float>(i);
        solid(w, "Floor" + std::to_string(i), {x, -0.5f, 0}, {6, 1, 6}, tag);
        body(w, "Car" + std::to_string(i), {x, 0.5f + heights[i], 0}, false).addComponent<HitRumble>();
      }
    });
    step(150);
  }

  RecordedRumble rumble;
};

TEST_F(HitRumbles, AnObstacleHitAsksForAKnockScaledByTheHit) {
  buildDrops(level::kObstacleTag, {0.1f, 3.0f});
  ASSERT_GE(rumble.pulses.size(), 2u) << "each landing is a hit";
  const RecordedRumble::Pulse gentle = rumble.pulses[0], hard = rumble.pulses[1];
  EXPECT_GT(hard.strength, gentle.strength + 0.3f) << "a harder landing knocks harder";
  EXPECT_GT(hard.seconds, gentle.seconds);
}

TEST_F(HitRumbles, NoneForAContactThatIsNoObstacle) {
  buildDrops("Untagged", {1.0f});
  EXPECT_TRUE(rumble.pulses.empty());
}

TEST_F(HitRumbles, NoneWhenThePlayerSwitchedItOff) {
  core::writeToggle(prefs, core::options::PadRumble, false);
  buildDrops(level::kObstacleTag, {1.0f});
  EXPECT_TRUE(rumble.pulses.empty());
}

TEST(HitRumblePulse, GrowsWithTheClosingSpeedWithinItsBounds) {
  const struct {
    float speed, strength;
  } table[] = {{0, HitRumble::kLightestKnock},  {-3, 0.5f}, {3, 0.5f},
               {HitRumble::kFullKnockSpeed, 1}, {40, 1},    {std::numeric_limits<float>::quiet_NaN(), 0.15f}};
  for (const auto& row : table) {
    const HitRumble::Pulse p = HitRumble::pulseFor(row.speed);
    EXPECT_NEAR(p.strength, row.strength, 1e-5f) << row.speed;
    EXPECT_GE(p.seconds, HitRumble::kShortestPulse);
    EXPECT_LE(p.seconds, HitRumble::kLongestPulse);
  }
  EXPECT_FLOAT_EQ(HitRumble::pulseFor(99).seconds, HitRumble::kLongestPulse);
}

}  // namespace
