/*
 * Pushes one readiness flag into a list of opacity groups, with shown_ holding the flag last
 * pushed so that updates can compare against it.
 */
#include "level/OfferButtonReadiness.h"

#include "engine/World.h"
#include "menu/RewardedReadiness.h"

namespace level {

void OfferButtonReadiness::describe(engine::ClassBuilder<OfferButtonReadiness>& c) {
  c.name("OfferButtonReadiness");
  CURBSIDE_FIELD(c, offers);
}
CURBSIDE_REGISTER_CLASS(OfferButtonReadiness)

void OfferButtonReadiness::onStart() { show(menu::ospreyRewardedReady(world())); }

void OfferButtonReadiness::onUpdate() {
  const bool ready = menu::ospreyRewardedReady(world());
  // shown_ begins false, so without the direct call in onStart a first answer of false would leave
  // the groups as they were.
  if (ready != shown_) show(ready);
}

void OfferButtonReadiness::show(bool ready) {
  shown_ = ready;
  for (const engine::Ref<engine::ui::OpacityGroup>& offer : offers)
    if (engine::ui::OpacityGroup* group = offer.get()) {
      group->alpha = ready ? 1.0f : 0.0f;
      group->interactable = ready;
      group->receivesPointer = ready;
    }
}

}  // namespace level
