/*
 * Turns the button's interactable state into one of two texts, comparing it in each late update
 * with the state last shown.
 */
#include "menu/GiftLabel.h"

namespace menu {

void GiftLabel::describe(engine::ClassBuilder<GiftLabel>& c) {
  c.name("GiftLabel");
  CURBSIDE_FIELD(c, button);
  CURBSIDE_FIELD(c, label);
  CURBSIDE_FIELD(c, offer);
  CURBSIDE_FIELD(c, thanks);
}
CURBSIDE_REGISTER_CLASS(GiftLabel)

void GiftLabel::onEnable() {
  // Written without comparing: offered_ starts true, so an offered gift would otherwise get no
  // first text.
  if (button) show(button->interactable);
}

void GiftLabel::onLateUpdate() {
  if (button && button->interactable != offered_) show(button->interactable);
}

void GiftLabel::show(bool offered) {
  offered_ = offered;
  if (label) label->text = offered ? offer : thanks;
}

}  // namespace menu
