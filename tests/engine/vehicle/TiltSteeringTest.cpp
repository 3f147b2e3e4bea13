// Tilt steering measured from the player's neutral, past the dead zone,
// scaled by the sensitivity; and no steering at all without a reading.
#include "engine/vehicle/TiltSteering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <glm/trigonometric.hpp>

namespace {

using engine::vehicle::TiltResponse;
using engine::vehicle::tiltSteer;

// Gravity as the device reads it held upright in landscape and leant
// `degrees` to the right, at `g` (1 at rest; more while shaken).
glm::vec3 leant(float degrees, float g = 1) {
  return g * glm::vec3(std::sin(glm::radians(degrees)), -std::cos(glm::radians(degrees)), 0);
}

TEST(TiltSteering, MeasuresFromTheNeutralPastTheDeadZoneScaledBySensitivity) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    glm::vec3 reading;
    TiltResponse response;
    float steer;
  } cases[] = {
      {"upright, as always", leant(15), {}, 0.5f},
      {"leant left", leant(-15), {}, -0.5f},
      {"past full lock", leant(50), {}, 1},
      {"a harder shake leans no further", leant(15, 1.6f), {}, 0.5f},
      {"held at the neutral", leant(20), {.neutral = leant(20)}, 0},
      {"right of a neutral leant right", leant(35), {.neutral = leant(20)}, 0.5f},
      {"upright is left of a neutral leant right", leant(0), {.neutral = leant(20)}, -20.0f / 30},
      {"the neutral's length does not matter", leant(35), {.neutral = leant(20, 0.5f)}, 0.5f},
      {"inside the dead zone", leant(3), {.deadZoneDegrees = 4}, 0},
      {"on its edge", leant(-4), {.deadZoneDegrees = 4}, 0},
      {"past it, from its edge", leant(-10), {.deadZoneDegrees = 4}, -6.0f / 30},
      {"the dead zone about the neutral", leant(23), {.neutral = leant(20), .deadZoneDegrees = 4}, 0},
      {"twice as sensitive", leant(10), {.sensitivity = 2}, 20.0f / 30},
      {"half as sensitive, past a dead zone", leant(-22), {.deadZoneDegrees = 2, .sensitivity = 0.5f}, -10.0f / 30},
      {"no accelerometer", {0, 0, 0}, {.neutral = leant(20)}, 0},
      {"a reading that is not a number", {nan, -1, 0}, {}, 0},
      {"a neutral that is not a number counts as upright", leant(15), {.neutral = {nan, 0, 0}}, 0.5f},
      {"a spoiled sensitivity counts as 1", leant(15), {.sensitivity = nan}, 0.5f},
  };
  for (const Case& c : cases) EXPECT_NEAR(tiltSteer(c.reading, c.response), c.steer, 1e-4f) << c.what;
}

}  // namespace
