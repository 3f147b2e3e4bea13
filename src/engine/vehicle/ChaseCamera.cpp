#include "engine/vehicle/ChaseCamera.h"

#include <cmath>

#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::vehicle {

void ChaseCamera::describe(ClassBuilder<ChaseCamera>& c) {
  c.name("ChaseCamera");
  c.field("target", &ChaseCamera::target_);
}
CURBSIDE_REGISTER_CLASS(ChaseCamera)

void ChaseCamera::setTarget(Object* target) {
  target_ = target ? target->ref() : ObjectRef();
  snap_ = true;
}

void ChaseCamera::onLateUpdate() {
  Object* t = target_.get();
  if (!t) return;
  const Transform& tt = t->transform();
  // Behind the car along its heading, ignoring its pitch and roll.
  Vec3 back = -tt.forward();
  back.y = 0;
  back = glm::length(back) > 1e-4f ? glm::normalize(back) : Vec3(0, 0, -1);
  const Vec3 look = tt.position() + Vec3(0, lookHeight, 0);
  Vec3 wanted = tt.position() + back * distance + Vec3(0, height, 0);

  // Keep the car in sight: stop short of a wall or the ground between them.
  if (const auto* physics = world().findService<physics::PhysicsWorld>()) {
    if (const auto hit = physics->rayCastStatic(look, wanted)) wanted = look + (wanted - look) * std::max(0.0f, *hit - 0.05f);
  }
  wanted.y = std::max(wanted.y, tt.position().y + groundClearance);

  Vec3 at = wanted;
  if (!snap_) {
    const float k = 1.0f - std::exp(-followRate * world().time().deltaTime);
    at = glm::mix(transform().position(), wanted, k);
  }
  snap_ = false;
  transform().setPosition(at);
  const Vec3 view = look - at;
  if (glm::length(view) > 1e-4f) transform().setRotation(glm::quatLookAtLH(glm::normalize(view), Vec3(0, 1, 0)));
}

}  // namespace engine::vehicle
