/*
 * Sets a video button usable or unusable from Osprey's readiness at the moment its object is
 * enabled.
 */
#include "menu/RewardedVideoManager.h"

#include "engine/World.h"
#include "menu/RewardedReadiness.h"

namespace menu {

void RewardedVideoManager::describe(engine::ClassBuilder<RewardedVideoManager>& c) {
  c.name("RewardedVideoManager");
  CURBSIDE_FIELD(c, videoButton);
}
CURBSIDE_REGISTER_CLASS(RewardedVideoManager)

void RewardedVideoManager::onEnable() {
  // Writes both outcomes, so a button left usable earlier is switched off again.
  if (engine::ui::Button* button = videoButton.get()) button->interactable = ospreyRewardedReady(world());
}

}  // namespace menu
