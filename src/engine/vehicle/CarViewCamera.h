#pragma once
// The level camera's other views, beside the chase camera on the same object:
// put on the camera's object after its ChaseCamera, it follows that camera's
// target and, in any view but the chase, places the camera itself and tells
// the chase camera to leave it alone.
//
//  - Top-down: straight over the car's box, high enough for the whole car and
//    its surroundings, the car's nose at the top of the picture.
//  - Bumper: at the car's bumper height, at its tail. Driving forward it
//    stands a little behind the rear bumper and looks along the car; while
//    the car reverses it looks out over the rear bumper, down behind the car,
//    with a wide lens as a reversing camera has, so that an opening beside
//    the car's tail shows before the tail is in it. A wall behind the car
//    brings it in, never through the wall, whichever way it looks.
//
// While `chaseWhile` is active (the fireworks camera of a won level rides on
// the chase camera), the chase view shows whatever view is chosen. Nothing is
// looked up by name; the target's box and controller are read when it changes.
#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/vehicle/CameraFit.h"

namespace engine {
class Camera;
}

namespace engine::vehicle {

class ChaseCamera;
class VehicleController;

enum class CarView : std::uint8_t { Chase, TopDown, Bumper };
inline constexpr int kCarViewCount = 3;

// Whether the car counts as reversing now, given whether it did last frame:
// it starts when the car rolls backwards or is driven back from (near) rest,
// and ends when it rolls forwards or is driven forward from (near) rest. At
// rest with no input it stays as it was, so the view does not flicker while
// the car stops to change direction.
bool reversingNow(bool wasReversing, float forwardSpeed, float throttle);

class CarViewCamera : public Behaviour {
 public:
  static void describe(ClassBuilder<CarViewCamera>& c);

  float topDownHeight = 12.0f;       // m over the car at the least; more where its box needs it
  float bumperHeight = 0.55f;        // m over the car's ground
  float bumperBehind = 2.6f;         // m behind the rear bumper, looking forward along the car
  float reverseTilt = 16.0f;         // degrees down, looking out behind the car
  float reverseFieldOfView = 90.0f;  // vertical degrees while looking out behind (the camera's own otherwise)
  float wallClearance = 0.1f;        // m between a wall and the near plane's corners
  ObjectRef chaseWhile;

  void setView(CarView view);
  CarView view() const { return view_; }
  // The bumper view is looking out behind the car.
  bool lookingBack() const { return lookingBack_; }

  void onCreate() override;
  void onLateUpdate() override;

 private:
  void readTarget(Object* target);
  void placeTopDown(const Transform& car, const Lens& lens);
  void placeBumper(const Transform& car, const Lens& lens);
  Vec3 clearOfWalls(const Vec3& from, const Vec3& to, const Lens& lens) const;
  void widen(bool wide);

  CarView view_ = CarView::Chase;
  Ref<ChaseCamera> chase_;
  Ref<Camera> eye_;
  ObjectRef target_;
  Ref<VehicleController> car_;
  TargetBox box_;
  bool reversing_ = false, lookingBack_ = false;
  float ownFieldOfView_ = 60.0f;  // the camera's, put back when it stops looking back
};

}  // namespace engine::vehicle
