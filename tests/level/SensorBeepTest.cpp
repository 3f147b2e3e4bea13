// The parking sensors' beat against the distance: silence past the range and
// with nothing found, a steady tone at 0.3 m and nearer, and in between a
// beep that comes faster the nearer the obstacle.
#include "level/SensorBeep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "level/BumperRange.h"

namespace {

using level::BeepKind;

TEST(SensorBeep, PaceForEachDistance) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    std::optional<float> distance;
    BeepKind kind;
    float interval;  // Beeping only
  } cases[] = {
      {std::nullopt, BeepKind::Silent, 0},
      {nan, BeepKind::Silent, 0},
      {9.0f, BeepKind::Silent, 0},
      {2.51f, BeepKind::Silent, 0},
      {2.5f, BeepKind::Beeping, level::kSlowestBeep},
      {1.4f, BeepKind::Beeping, (level::kFastestBeep + level::kSlowestBeep) / 2},
      {0.31f, BeepKind::Beeping, level::kFastestBeep + (level::kSlowestBeep - level::kFastestBeep) * 0.01f / 2.2f},
      {0.3f, BeepKind::Steady, 0},
      {0.1f, BeepKind::Steady, 0},
      {0.0f, BeepKind::Steady, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance ? std::to_string(*c.distance) : "nothing found");
    const level::BeepPace pace = level::beepPaceFor(c.distance);
    EXPECT_EQ(pace.kind, c.kind);
    if (c.kind == BeepKind::Beeping) {
      EXPECT_NEAR(pace.interval, c.interval, 1e-4f);
    }
  }
}

TEST(SensorBeep, ComesFasterAsTheObstacleClosesIn) {
  float last = std::numeric_limits<float>::infinity();
  for (float d = level::kSensorRange; d > level::kSteadyWithin + 0.01f; d -= 0.1f) {
    const level::BeepPace pace = level::beepPaceFor(d);
    ASSERT_EQ(pace.kind, BeepKind::Beeping) << d;
    EXPECT_LT(pace.interval, last) << d;
    last = pace.interval;
  }
}

}  // namespace
