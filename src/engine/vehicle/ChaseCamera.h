#pragma once
// The chase camera: put on the camera's object, it follows its target from
// behind and above, smoothly, and never goes through the ground or a wall
// between it and the car. The target can be set at any time, also in the
// same frame as the car is moved: the next late step jumps to it.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine::vehicle {

class ChaseCamera : public Behaviour {
 public:
  static void describe(ClassBuilder<ChaseCamera>& c);

  float distance = 7.0f;     // m behind the target
  float height = 3.2f;       // m above it
  float lookHeight = 1.0f;   // the point looked at, above the target's origin
  float followRate = 4.0f;   // 1/s: how quickly it closes on where it wants to be
  float groundClearance = 0.4f;

  void setTarget(Object* target);
  Object* target() const { return target_.get(); }

  void onLateUpdate() override;

 private:
  ObjectRef target_;
  bool snap_ = true;
};

}  // namespace engine::vehicle
