#pragma once
// How far the nearest obstacle lies from one bumper: a fan of rays from the
// bumper's face, at a parking sensor's height, out along the way the car
// goes (straight ahead across the width, and out at the corners), against
// what the physics world holds still: walls, cones, parked cars, barriers.
// The player's own car is a moving body and is never in the way.
#include <optional>

#include "engine/Math.h"
#include "level/GuidePath.h"

namespace engine::physics {
class PhysicsWorld;
}

namespace level {

// Sensors hear nothing farther off than this, metres.
inline constexpr float kSensorRange = 2.5f;
// Height of the sensors over the ground the car stands on: above a kerb,
// below a cone's top.
inline constexpr float kSensorHeight = 0.4f;

// The distance from the front bumper (or the rear one when reversing) to the
// nearest obstacle within kSensorRange, metres; nothing when all is clear.
// `position` and `rotation` are the car's pose (its origin on the ground).
std::optional<float> bumperRange(const engine::physics::PhysicsWorld& physics, const engine::Vec3& position,
                                 const engine::Quat& rotation, const GuideCar& car, bool reversing);

}  // namespace level
