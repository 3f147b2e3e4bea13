#pragma once
// How the device's tilt steers the car. The accelerometer reads gravity in
// the device's axes; the car's steering follows the lean about the device's
// long axis, the sideways share of gravity (x) as an angle.
//
// The lean is measured from a neutral reading (the way the player holds the
// device at rest; none set is upright), the first `deadZoneDegrees` of it
// either way are ignored so a resting hand's wobble does not steer, and what
// is left is scaled by the sensitivity: at 1, a lean of kFullLockDegrees past
// the dead zone is full lock, as tilting always steered.
#include <glm/vec3.hpp>

namespace engine::vehicle {

inline constexpr float kFullLockDegrees = 30;

struct TiltResponse {
  glm::vec3 neutral{0, 0, 0};  // a gravity reading in g; (0, 0, 0) for none: upright
  float deadZoneDegrees = 0;
  float sensitivity = 1;
};

// The lean of a gravity reading, degrees, + to the right; 0 for a reading of
// no length (no sensor) or one that is not a number.
float tiltLeanDegrees(glm::vec3 gravity);

// The steering a reading gives, -1 (left) .. 1 (right): 0 with no reading.
float tiltSteer(glm::vec3 gravity, const TiltResponse& response);

}  // namespace engine::vehicle
