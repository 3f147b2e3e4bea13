#include "level/GamePlayRewardChecker.h"

#include "engine/World.h"

namespace level {

void GamePlayRewardChecker::describe(engine::ClassBuilder<GamePlayRewardChecker>& c) {
  c.name("GamePlayRewardChecker");
  c.classWideField("Instance", Instance);
  c.classWideField("rewardAmount", rewardAmount);
  c.operation("Deactivaor", &GamePlayRewardChecker::Deactivaor);
  c.field("rewardPanel", &GamePlayRewardChecker::rewardPanel);
  c.field("rewardValue", &GamePlayRewardChecker::rewardValue);
  c.field("rewardSplash", &GamePlayRewardChecker::rewardSplash);
  c.field("rewardList", &GamePlayRewardChecker::rewardList);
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
