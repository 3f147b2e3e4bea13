#pragma once
// What a camera that frames a car needs to know, shared by the chase camera
// and the other views: the car's box, and how wide the camera sees.
#include "engine/Math.h"

namespace engine {
class Camera;
class Object;
class World;
}  // namespace engine

namespace engine::vehicle {

// The target's box in its own space: its first solid box collider. A target
// without one (a car is given its collider when it is made) counts as a point.
struct TargetBox {
  Vec3 half{0}, centre{0};
  bool found = false;
};
TargetBox targetBox(const Object& target);

// What the camera sees, for this frame's window shape.
struct Lens {
  float halfFov;    // radians: the narrower of the vertical and horizontal half-angles
  float nearReach;  // m from the eye to a corner of the near plane
};
Lens lensOf(const Camera* eye, const World& world);

}  // namespace engine::vehicle
