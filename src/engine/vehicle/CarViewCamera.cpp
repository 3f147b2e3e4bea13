#include "engine/vehicle/CarViewCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/Object.h"
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/VehicleController.h"

namespace engine::vehicle {
namespace {

// Below this the car is as good as at rest (m/s), and this much pedal is meant.
constexpr float kRestSpeed = 0.3f;
constexpr float kMeantThrottle = 0.05f;
// The room round the car's box in the top-down picture: 1 fits it exactly.
constexpr float kTopDownFraming = 1.6f;
// How far out past the rear bumper the reversing camera sits (m).
constexpr float kReverseOut = 0.05f;

// The car's heading across the ground, ignoring its pitch and roll.
Vec3 flatForward(const Transform& car) {
  Vec3 f = car.forward();
  f.y = 0;
  return glm::length(f) > 1e-4f ? glm::normalize(f) : Vec3(0, 0, 1);
}

}  // namespace

bool reversingNow(bool wasReversing, float forwardSpeed, float throttle) {
  if (wasReversing) return !(forwardSpeed > kRestSpeed || (throttle > kMeantThrottle && forwardSpeed > -kRestSpeed));
  return forwardSpeed < -kRestSpeed || (throttle < -kMeantThrottle && forwardSpeed < kRestSpeed);
}

void CarViewCamera::describe(ClassBuilder<CarViewCamera>& c) {
  c.name("CarViewCamera");
  CURBSIDE_FIELD(c, topDownHeight);
  CURBSIDE_FIELD(c, bumperHeight);
  CURBSIDE_FIELD(c, bumperBehind);
  CURBSIDE_FIELD(c, reverseTilt);
  CURBSIDE_FIELD(c, reverseFieldOfView);
  CURBSIDE_FIELD(c, chaseWhile);
}
CURBSIDE_REGISTER_CLASS(CarViewCamera)

void CarViewCamera::onCreate() {
  if (auto* chase = object().getComponent<ChaseCamera>()) chase_ = chase->refAs(chase);
  if (auto* eye = object().getComponent<Camera>()) {
    eye_ = eye->refAs(eye);
    ownFieldOfView_ = eye->fieldOfView;
  }
}

void CarViewCamera::widen(bool wide) {
  Camera* eye = eye_.get();
  if (!eye) return;
  const float fov = wide ? reverseFieldOfView : ownFieldOfView_;
  if (eye->fieldOfView != fov) eye->fieldOfView = fov;
}

void CarViewCamera::setView(CarView view) {
  view_ = view;
  lookingBack_ = false;
  if (ChaseCamera* chase = chase_.get()) chase->follows = view == CarView::Chase;
}

void CarViewCamera::readTarget(Object* target) {
  target_ = target ? target->ref() : ObjectRef();
  box_ = target ? targetBox(*target) : TargetBox{};
  auto* car = target ? target->getComponent<VehicleController>() : nullptr;
  car_ = car ? car->refAs(car) : Ref<VehicleController>();
  reversing_ = lookingBack_ = false;
}

void CarViewCamera::onLateUpdate() {
  ChaseCamera* chase = chase_.get();
  if (!chase) return;
  const Object* celebration = chaseWhile.get();
  const bool chasing = view_ == CarView::Chase || (celebration && celebration->activeInHierarchy());
  chase->follows = chasing;
  Object* target = chase->target();
  if (target != target_.get() || (target && !box_.found)) readTarget(target);
  if (const VehicleController* car = car_.get())
    reversing_ = reversingNow(reversing_, car->forwardSpeed(), car->appliedInput().throttle);
  if (chasing || !target) {
    lookingBack_ = false;
    widen(false);
    return;
  }
  // The lens first: the wall check below sizes the near plane from it.
  widen(view_ == CarView::Bumper && reversing_);
  const Lens lens = lensOf(eye_.get(), world());
  if (view_ == CarView::TopDown)
    placeTopDown(target->transform(), lens);
  else
    placeBumper(target->transform(), lens);
}

void CarViewCamera::placeTopDown(const Transform& car, const Lens& lens) {
  const Vec3 centre = car.position() + car.rotation() * box_.centre;
  // High enough that the box's footprint, with room round it, fits the narrower half-angle.
  const float footprint = glm::length(glm::vec2(box_.half.x, box_.half.z)) * kTopDownFraming;
  const float height = std::max(topDownHeight, footprint / std::tan(lens.halfFov) + box_.half.y);
  transform().setPosition(centre + Vec3(0, height, 0));
  transform().setRotation(glm::quatLookAtLH(Vec3(0, -1, 0), flatForward(car)));
  lookingBack_ = false;
}

void CarViewCamera::placeBumper(const Transform& car, const Lens& lens) {
  const float tail = box_.centre.z - box_.half.z;  // the rear bumper, along the car
  const Vec3 bumper = car.position() + car.rotation() * Vec3(0, bumperHeight, tail);
  lookingBack_ = reversing_;
  if (lookingBack_) {
    // Out over the bumper; backed up to a wall, the car's tail is at the
    // wall and the camera would sit inside it, showing what lies beyond with
    // the wall's near face behind the eye: it comes in, from the middle of
    // the car, until its near plane clears the wall.
    const Vec3 inside = car.position() + car.rotation() * Vec3(0, bumperHeight, box_.centre.z);
    transform().setPosition(clearOfWalls(inside, bumper - car.forward() * kReverseOut, lens));
    const Quat back =
        glm::angleAxis(glm::pi<float>(), Vec3(0, 1, 0)) * glm::angleAxis(glm::radians(reverseTilt), Vec3(1, 0, 0));
    transform().setRotation(car.rotation() * back);
    return;
  }
  // Behind the bumper looking forward along the car; a wall behind it brings the camera in.
  transform().setPosition(clearOfWalls(bumper, bumper - car.forward() * bumperBehind, lens));
  transform().setRotation(car.rotation());
}

// `to`, or where a ball as big as the near plane's corners, moved from
// `from` towards it, first touches a wall.
Vec3 CarViewCamera::clearOfWalls(const Vec3& from, const Vec3& to, const Lens& lens) const {
  if (const auto* physics = world().findService<physics::PhysicsWorld>())
    if (const auto hit = physics->sphereCastStatic(from, to, lens.nearReach + wallClearance))
      return from + (to - from) * *hit;
  return to;
}

}  // namespace engine::vehicle
