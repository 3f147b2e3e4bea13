#include "presentation/CircleRotator.h"

#include "engine/Object.h"
#include "engine/ui/Rect.h"

namespace presentation {

void CircleRotator::describe(engine::ClassBuilder<CircleRotator>& c) {
  c.name("CircleRotator");
  CURBSIDE_FIELD(c, targetRotation);
}
CURBSIDE_REGISTER_CLASS(CircleRotator)

void CircleRotator::onUpdate() {
  targetRotation -= kDegreesPerFrame;
  transform().setEuler({0, 0, targetRotation});

  auto* rect = object().getComponent<engine::ui::Rect>();
  if (!rect) return;
  // The parents' turns add up on screen; take them off so that the
  // element's own turn on screen is the angle.
  float parentsTurn = 0;
  for (const engine::Object* o = object().parent(); o; o = o->parent())
    if (const auto* parentRect = o->getComponent<engine::ui::Rect>()) parentsTurn += parentRect->rotation;
  rect->rotation = -targetRotation - parentsTurn;
}

}  // namespace presentation
