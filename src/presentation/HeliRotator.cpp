#include "presentation/HeliRotator.h"

#include "engine/Object.h"

namespace presentation {

void HeliRotator::describe(engine::ClassBuilder<HeliRotator>& c) { c.name("HeliRotator"); }
CURBSIDE_REGISTER_CLASS(HeliRotator)

void HeliRotator::onUpdate() {
  // The turn (0, 0, 50) in the object's own space: multiplied on the right.
  static const engine::Quat kTurn = engine::quatFromEuler({0, 0, kDegreesPerFrame});
  engine::Transform& t = transform();
  t.setLocalRotation(glm::normalize(t.localRotation() * kTurn));
}

}  // namespace presentation
