/*
 * Each press asks its own network's readiness and passes the answer to one shared routine, which
 * shows the line and sets the deadline that onUpdate polls.
 */
#include "level/NoVideoNotice.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "menu/RewardedReadiness.h"

namespace level {

void NoVideoNotice::describe(engine::ClassBuilder<NoVideoNotice>& c) {
  c.name("NoVideoNotice");
  CURBSIDE_FIELD(c, notice);
  CURBSIDE_FIELD(c, showFor);
  CURBSIDE_OPERATION(c, OspreyVideo);
  CURBSIDE_OPERATION(c, KestrelVideo);
}
CURBSIDE_REGISTER_CLASS(NoVideoNotice)

void NoVideoNotice::onStart() {
  if (engine::Object* line = notice.get()) line->setActive(false);
}

void NoVideoNotice::OspreyVideo() { sayIfNotReady(menu::ospreyRewardedReady(world())); }
void NoVideoNotice::KestrelVideo() { sayIfNotReady(menu::kestrelRewardedReady()); }

void NoVideoNotice::sayIfNotReady(bool ready) {
  if (ready) return;
  engine::Log::info("NoVideoNotice: no rewarded video is ready; the player is told");
  engine::Object* line = notice.get();
  if (!line) {
    engine::Log::error("NoVideoNotice on '" + object().path() + "': notice is not set");
    return;
  }
  line->setActive(true);
  // Overwritten, not added to: with showFor 2.5, a press at 10.0 sets 12.5 and another at 11.0
  // moves it to 13.5.
  hideAt_ = world().time().unscaledTime + showFor;
}

void NoVideoNotice::onUpdate() {
  if (hideAt_ < 0 || world().time().unscaledTime < hideAt_) return;
  // Back to the idle value, so each showing is switched off once.
  hideAt_ = -1;
  if (engine::Object* line = notice.get()) line->setActive(false);
}

}  // namespace level
