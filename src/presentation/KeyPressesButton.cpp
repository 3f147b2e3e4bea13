/*
 * Polls one key each frame and passes it on as a button press, once the button's own state and
 * then that of its groups allow it.
 */
#include "presentation/KeyPressesButton.h"

#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/Rect.h"

namespace presentation {

void KeyPressesButton::describe(engine::ClassBuilder<KeyPressesButton>& c) {
  c.name("KeyPressesButton");
  CURBSIDE_FIELD(c, button);
}
CURBSIDE_REGISTER_CLASS(KeyPressesButton)

void KeyPressesButton::onUpdate() {
  // Looked up again each frame until found, then kept.
  if (!input_) input_ = world().findService<engine::InputState>();
  if (!input_ || !input_->keyPressed(key)) return;
  engine::ui::Button* b = button.get();
  if (!b || !b->interactable || !b->object().activeInHierarchy()) return;
  const auto* rect = b->object().getComponent<engine::ui::Rect>();
  // A button without a Rect skips the group check.
  if (rect && !rect->groupsInteractable()) return;
  b->press();
}

}  // namespace presentation
