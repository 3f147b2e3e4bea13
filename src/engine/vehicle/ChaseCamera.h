#pragma once
// The chase camera: put on the camera's object, it follows its target from
// behind and above, smoothly, and never goes through the ground or a wall
// between it and the car. The target can be set at any time, also in the
// same frame as the car is moved: the next late step jumps to it.
//
// One rule keeps the whole car in the picture and the camera out of it: the
// camera holds at least `keepAway()` from the point it looks at, the distance
// at which the target's box (its collider) fits the narrower half-angle of
// the view. A wall behind the car, felt at the height the camera looks at,
// leaves it only so much room back; where that room is less than
// `keepAway()`, it rises instead, onto the sphere of that radius, and looks
// down at the car. The rise is a smooth function of the room the wall leaves,
// so nothing pops from frame to frame as the car backs towards it. A ball as
// big as the near plane's corners (plus `wallClearance`) is swept from the
// car to the camera, so the picture never cuts into a wall. Two casts a
// frame, nothing allocated.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class Camera;
}

namespace engine::vehicle {

class ChaseCamera : public Behaviour {
 public:
  static void describe(ClassBuilder<ChaseCamera>& c);

  float distance = 7.0f;    // m behind the target
  float height = 3.2f;      // m above it
  float lookHeight = 1.0f;  // the point looked at, above the target's origin
  float followRate = 4.0f;  // 1/s: how quickly it closes on where it wants to be
  float groundClearance = 0.4f;
  float wallClearance = 0.1f;  // m between a wall and the near plane's corners
  float framing = 1.1f;        // room around the car: 1 fits its box exactly
  // False while another view places the camera (engine/vehicle/CarViewCamera.h):
  // it then leaves the camera alone, and on its return glides back from there.
  bool follows = true;

  void setTarget(Object* target);
  Object* target() const { return target_.get(); }

  // How near the camera may come to the point it looks at with the whole
  // target still in view, for this frame's window shape.
  float keepAway() const;

  void onLateUpdate() override;

 private:
  void measureTarget(const Object& target);
  float keepAwayFor(float halfFov) const;
  Vec3 clearOfWalls(const Vec3& look, const Vec3& at, float radius) const;

  ObjectRef target_;
  bool snap_ = true;
  bool measured_ = false;
  // The target's box in its own space (half size and centre), read from its
  // collider when it is set, and the camera this behaviour moves.
  Vec3 boxHalf_{0}, boxCentre_{0};
  Ref<Camera> eye_;
};

}  // namespace engine::vehicle
