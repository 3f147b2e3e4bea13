#include "level/GuidePath.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/trigonometric.hpp>
#include <glm/vector_relational.hpp>

namespace level {
namespace {

// Below this the wheels are straight for drawing: the circle's radius would
// be kilometres and its maths would lose the line.
constexpr float kStraightTangent = 1e-4f;

// The body's shape for what it hides, as most of the cars are built: the body
// to a little over half the height, the whole length and width; the cabin on
// it, a little narrower, half the length, a little behind the middle.
constexpr float kBodyTop = 0.55f, kCabinWidth = 0.86f, kCabinLength = 0.5f, kCabinOffset = -0.06f;

struct Box {
  glm::vec3 low, high;
};

bool inside(const Box& box, glm::vec3 p) {
  return glm::all(glm::greaterThanEqual(p, box.low)) && glm::all(glm::lessThanEqual(p, box.high));
}

// Whether the segment from `eye` to `point` enters the box after leaving the
// eye (an eye inside it sees out).
bool segmentEnters(const Box& box, glm::vec3 eye, glm::vec3 point) {
  const glm::vec3 along = point - eye;
  // The part of eye + t * along, t in [0, 1], inside every slab of the box.
  float enter = 0, leave = 1;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::fabs(along[axis]) < 1e-6f) {
      if (eye[axis] < box.low[axis] || eye[axis] > box.high[axis]) return false;
      continue;
    }
    float t0 = (box.low[axis] - eye[axis]) / along[axis], t1 = (box.high[axis] - eye[axis]) / along[axis];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return enter > 0;
}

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

bool carHides(const GuideCar& car, glm::vec3 eye, glm::vec3 point) {
  const float w = car.width / 2, l = car.length / 2;
  const Box body{{-w, 0, -l}, {w, car.height * kBodyTop, l}};
  const float cabinW = w * kCabinWidth, cabinL = l * kCabinLength, cabinZ = car.length * kCabinOffset;
  const Box cabin{{-cabinW, 0, cabinZ - cabinL}, {cabinW, car.height, cabinZ + cabinL}};
  if (inside(body, eye) || inside(cabin, eye)) return false;
  return segmentEnters(body, eye, point) || segmentEnters(cabin, eye, point);
}

}  // namespace level
