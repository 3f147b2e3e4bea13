#pragma once
// The on-screen driving controls, on the interface's canvas. The vehicle
// controller's two steering flags choose what shows: with the steering-wheel
// flag, a wheel the player turns by dragging round it; otherwise, with the
// accelerometer flag, nothing to steer with (the tilt steers); otherwise the
// left and right buttons. The accelerate and brake/reverse pedals always
// show. Each frame the controls hand the active car what they hold.
//
// The wheel turns about its middle and shows the steering whoever steers:
// let go, it follows the car's front wheels, so the keyboard and a gamepad
// turn it too (only the player's finger counts as the wheel's own input).
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Ref.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Rect.h"

namespace engine::vehicle {

class VehicleController;

class OnScreenControls : public Behaviour {
 public:
  static void describe(ClassBuilder<OnScreenControls>& c);

  float wheelLockDegrees = 240;  // the wheel's turn for a full lock
  float wheelReturnRate = 540;   // degrees a second back to centre when let go

  // Makes the controls as children of `parent` (an object under a canvas).
  static OnScreenControls& build(Object& parent);

  float steer() const;  // -1..1, what this frame's controls give
  float throttle() const;
  float wheelDegrees() const { return wheelAngle_; }  // as the player's finger turned it

  void onUpdate() override;

  ObjectRef wheelGroup, buttonGroup;
  Ref<ui::Rect> wheel;
  Ref<ui::Button> left, right, accelerate, brake;

 private:
  void turnWheel(const VehicleController* car);
  float shownDegrees(const VehicleController* car) const;
  Ref<VehicleController> car_;  // the car the controls drive
  std::int64_t wheelPointer_ = -1;
  float lastPointerAngle_ = 0;
  float wheelAngle_ = 0;  // degrees, + clockwise (to the right)
};

}  // namespace engine::vehicle
