#include "presentation/Camera_Rotate.h"

#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace presentation {

void Camera_Rotate::describe(engine::ClassBuilder<Camera_Rotate>& c) {
  c.name("Camera_Rotate");
  CURBSIDE_FIELD(c, Target);
}
CURBSIDE_REGISTER_CLASS(Camera_Rotate)

void Camera_Rotate::onUpdate() {
  const engine::Object* target = Target.get();
  if (!target) return;
  // Only the axis's direction counts; up times ten, as the rig was tuned with.
  transform().rotateAround(target->transform().position(), engine::Vec3{0, 10, 0},
                           kDegreesPerSecond * world().time().deltaTime);
}

}  // namespace presentation
