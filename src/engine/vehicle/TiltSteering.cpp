#include "engine/vehicle/TiltSteering.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace engine::vehicle {
namespace {

// Below this a reading is no reading: a device without an accelerometer
// reports (0, 0, 0), and a device in free fall has no down to lean from.
constexpr float kLeastReading = 0.05f;  // g

bool usable(glm::vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && glm::length(v) >= kLeastReading;
}

}  // namespace

float tiltLeanDegrees(glm::vec3 gravity) {
  if (!usable(gravity)) return 0;
  return glm::degrees(std::asin(std::clamp(gravity.x / glm::length(gravity), -1.0f, 1.0f)));
}

float tiltSteer(glm::vec3 gravity, const TiltResponse& response) {
  if (!usable(gravity)) return 0;
  const float lean = tiltLeanDegrees(gravity) - tiltLeanDegrees(response.neutral);
  const float past = std::max(std::fabs(lean) - std::max(response.deadZoneDegrees, 0.0f), 0.0f);
  const float sensitivity = std::isfinite(response.sensitivity) ? std::max(response.sensitivity, 0.0f) : 1.0f;
  const float steer = std::min(past * sensitivity / kFullLockDegrees, 1.0f);
  return lean < 0 ? -steer : steer;
}

}  // namespace engine::vehicle
