#include "level/GamePlayRewardChecker.h"

#include "engine/World.h"

namespace level {

void GamePlayRewardChecker::describe(engine::ClassBuilder<GamePlayRewardChecker>& c) {
  c.name("GamePlayRewardChecker");
  CURBSIDE_CLASS_WIDE_FIELD(c, Instance);
  CURBSIDE_CLASS_WIDE_FIELD(c, rewardAmount);
  CURBSIDE_OPERATION(c, Deactivaor);
  CURBSIDE_FIELD(c, rewardPanel);
  CURBSIDE_FIELD(c, rewardValue);
  CURBSIDE_FIELD(c, rewardSplash);
  CURBSIDE_FIELD(c, rewardList);
}
CURBSIDE_REGISTER_CLASS(GamePlayRewardChecker)

// The offer starts hidden; the ad layer's readiness brings it in.
void GamePlayRewardChecker::onStart() {
  Instance = refAs(this);
  if (engine::Object* panel = rewardPanel.get()) panel->setActive(false);
  if (engine::ParticleSystem* splash = rewardSplash.get()) splash->object().setActive(false);
}

void GamePlayRewardChecker::Deactivaor() {
  if (engine::Object* panel = rewardPanel.get()) panel->setActive(false);
  if (engine::ParticleSystem* splash = rewardSplash.get()) {
    splash->object().setActive(false);
    splash->stop();
  }
}

}  // namespace level
