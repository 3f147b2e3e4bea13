#include "level/BumperRange.h"

#include <array>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/physics/PhysicsWorld.h"

namespace level {
namespace {

// One ray: where it leaves the bumper, as a share of the half width from the
// centre (-1 left corner .. 1 right corner), and how far it turns outwards.
struct SensorRay {
  float across;
  float outwardDegrees;
};
// Four straight ahead across the width, and one out from each corner, as a
// bumper's sensors sit.
constexpr std::array<SensorRay, 6> kRays{{
    {-1.0f, 35.0f},
    {-1.0f, 0.0f},
    {-0.35f, 0.0f},
    {0.35f, 0.0f},
    {1.0f, 0.0f},
    {1.0f, 35.0f},
}};

}  // namespace

std::optional<float> bumperRange(const engine::physics::PhysicsWorld& physics, const engine::Vec3& position,
                                 const engine::Quat& rotation, const GuideCar& car, bool reversing) {
  const float way = reversing ? -1.0f : 1.0f;
  std::optional<float> nearest;
  for (const SensorRay& ray : kRays) {
    const engine::Vec3 local{ray.across * car.width / 2, kSensorHeight, way * car.length / 2};
    // Out from the corner: a corner ray turns away from the car's middle.
    const float outward = glm::radians(ray.outwardDegrees) * (ray.across < 0 ? -1.0f : 1.0f);
    const engine::Vec3 direction{std::sin(outward), 0, way * std::cos(outward)};
    const engine::Vec3 from = position + rotation * local;
    const engine::Vec3 to = from + rotation * direction * kSensorRange;
    if (const std::optional<float> hit = physics.rayCastStatic(from, to)) {
      const float metres = *hit * kSensorRange;
      if (!nearest || metres < *nearest) nearest = metres;
    }
  }
  return nearest;
}

}  // namespace level
