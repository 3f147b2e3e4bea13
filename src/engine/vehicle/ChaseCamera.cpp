#include "engine/vehicle/ChaseCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/vehicle/CameraFit.h"

namespace engine::vehicle {
namespace {

// Lifts `at` onto the sphere of radius `keep` round `look` where it is closer
// than that, keeping its place across the ground: the higher the nearer.
Vec3 raisedToKeep(const Vec3& look, Vec3 at, float keep) {
  const Vec3 d = at - look;
  const float across = std::sqrt(d.x * d.x + d.z * d.z);
  const float rise = std::sqrt(std::max(keep * keep - across * across, 0.0f));
  at.y = look.y + std::max(d.y, rise);
  return at;
}

}  // namespace

void ChaseCamera::describe(ClassBuilder<ChaseCamera>& c) {
  c.name("ChaseCamera");
  // The target is private behind target(); registered under the accessor's name.
  c.field("target", &ChaseCamera::target_);
}
CURBSIDE_REGISTER_CLASS(ChaseCamera)

void ChaseCamera::setTarget(Object* target) {
  target_ = target ? target->ref() : ObjectRef();
  snap_ = true;
  measured_ = false;
}

// Until the target has its box (a car is given its collider when it is
// made), it counts as a point and is looked for again each frame.
void ChaseCamera::measureTarget(const Object& target) {
  const TargetBox box = targetBox(target);
  boxHalf_ = box.half;
  boxCentre_ = box.centre;
  measured_ = box.found;
}

float ChaseCamera::keepAway() const { return keepAwayFor(lensOf(eye_.get(), world()).halfFov); }

float ChaseCamera::keepAwayFor(float halfFov) const {
  // The box corner farthest from the look point, per axis.
  const Vec3 far = glm::abs(boxCentre_ - Vec3(0, lookHeight, 0)) + boxHalf_;
  return glm::length(far) * framing / std::sin(halfFov);
}

Vec3 ChaseCamera::clearOfWalls(const Vec3& look, const Vec3& at, float radius) const {
  const auto* physics = world().findService<physics::PhysicsWorld>();
  if (!physics) return at;
  if (const auto hit = physics->sphereCastStatic(look, at, radius)) return look + (at - look) * *hit;
  return at;
}

void ChaseCamera::onLateUpdate() {
  Object* t = target_.get();
  if (!t || !follows) return;
  if (snap_) {
    Camera* eye = object().getComponent<Camera>();
    eye_ = eye ? eye->refAs(eye) : Ref<Camera>();
  }
  if (snap_ || !measured_) measureTarget(*t);
  const Transform& tt = t->transform();
  // Behind the car along its heading, ignoring its pitch and roll.
  Vec3 back = -tt.forward();
  back.y = 0;
  back = glm::length(back) > 1e-4f ? glm::normalize(back) : Vec3(0, 0, -1);
  const Vec3 look = tt.position() + Vec3(0, lookHeight, 0);
  const Lens lens = lensOf(eye_.get(), world());
  const float keep = keepAwayFor(lens.halfFov);
  const float ball = lens.nearReach + wallClearance;

  // Where it wants to be: a wall behind the car, felt at the height it looks
  // at, gives it only so much room back; then it rises to keep the car in view.
  // Feeling at the car's height (not along the slant up to the camera) keeps
  // the camera on the car's side of a wall rather than over its top, where a
  // line grazing the top edge would flip it from one side to the other.
  const Vec3 level = clearOfWalls(look, look + back * distance, ball);
  Vec3 wanted = level + Vec3(0, tt.position().y + height - look.y, 0);
  wanted = raisedToKeep(look, wanted, keep);

  Vec3 at = wanted;
  if (!snap_) {
    const float k = 1.0f - std::exp(-followRate * world().time().deltaTime);
    at = glm::mix(transform().position(), wanted, k);
  }
  snap_ = false;
  // Catching up never takes it into the car, under the ground or into a wall.
  at = raisedToKeep(look, at, keep);
  at.y = std::max(at.y, tt.position().y + groundClearance);
  at = clearOfWalls(look, at, ball);

  transform().setPosition(at);
  const Vec3 view = look - at;
  if (glm::length(view) < 1e-4f) return;
  const Vec3 dir = glm::normalize(view);
  // Straight down, "up" on the picture is the car's forward.
  const Vec3 up = std::fabs(dir.y) > 0.995f ? glm::normalize(tt.forward()) : Vec3(0, 1, 0);
  transform().setRotation(glm::quatLookAtLH(dir, up));
}

}  // namespace engine::vehicle
