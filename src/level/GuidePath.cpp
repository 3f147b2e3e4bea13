#include "level/GuidePath.h"

#include <cmath>

#include <glm/trigonometric.hpp>

namespace level {
namespace {

// Below this the wheels are straight for drawing: the circle's radius would
// be kilometres and its maths would lose the line.
constexpr float kStraightTangent = 1e-4f;

}  // namespace

std::optional<float> rearAxleTurnRadius(float wheelbase, float steerDegrees) {
  const float tangent = std::tan(glm::radians(steerDegrees));
  if (!std::isfinite(tangent) || std::fabs(tangent) < kStraightTangent) return std::nullopt;
  return wheelbase / tangent;
}

std::optional<glm::vec2> turningCentre(const GuideCar& car, float steerDegrees) {
  const std::optional<float> radius = rearAxleTurnRadius(car.wheelbase, steerDegrees);
  if (!radius) return std::nullopt;
  return glm::vec2(*radius, -car.wheelbase / 2);
}

glm::vec2 guidePoint(const GuideCar& car, float steerDegrees, bool reversing, GuideSide side, float travelled) {
  const float sideSign = static_cast<float>(side);
  const glm::vec2 corner{sideSign * car.width / 2, reversing ? -car.length / 2 : car.length / 2};
  const float along = reversing ? -travelled : travelled;  // signed travel of the rear axle
  const std::optional<glm::vec2> centre = turningCentre(car, steerDegrees);
  if (!centre) return corner + glm::vec2(0, along);
  // The car turns by the rear axle's travel over its radius; positive yaw
  // carries +z towards +x, so a right turn going forward turns positive.
  const float radius = centre->x;
  const float angle = along / radius;
  const glm::vec2 d = corner - *centre;
  const float c = std::cos(angle), s = std::sin(angle);
  return *centre + glm::vec2(d.x * c + d.y * s, -d.x * s + d.y * c);
}

}  // namespace level
