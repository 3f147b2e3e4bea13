#include "menu/LoaderOffer.h"

#include "engine/Object.h"

namespace menu {

void LoaderOffer::describe(engine::ClassBuilder<LoaderOffer>& c) {
  c.name("LoaderOffer");
  CURBSIDE_FIELD(c, levelPanel);
  CURBSIDE_FIELD(c, controls);
}
CURBSIDE_REGISTER_CLASS(LoaderOffer)

void LoaderOffer::onEnable() {
  if (!controls) return;
  // The level selection is still on screen while its out animation plays.
  controls->setActive(levelPanel && levelPanel->activeSelf());
}

}  // namespace menu
