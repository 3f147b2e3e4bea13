/*
 * Runs a timed cash offer as a coroutine that start-up launches once the panel and splash are
 * hidden. The routine draws an amount into the class-wide `rewardAmount`, waits for the video,
 * shows the offer and ends by calling the same hiding method that other code can call. Pressing
 * for the video is a separate path: it only asks the ad controller to show one, and no cash is
 * paid here.
 */
#include "level/GamePlayRewardChecker.h"

#include <string>
#include <utility>

#include "ads/AdsController.h"
#include "core/CountUp.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "menu/RewardedReadiness.h"

namespace level {
namespace {

const char* yesNo(bool b) { return b ? "true" : "false"; }

}  // namespace

void GamePlayRewardChecker::describe(engine::ClassBuilder<GamePlayRewardChecker>& c) {
  c.name("GamePlayRewardChecker");
  CURBSIDE_CLASS_WIDE_FIELD(c, Instance);
  CURBSIDE_CLASS_WIDE_FIELD(c, rewardAmount);
  CURBSIDE_OPERATION(c, Rewarded);
  CURBSIDE_OPERATION(c, Deactivaor);
  CURBSIDE_FIELD(c, rewardPanel);
  CURBSIDE_FIELD(c, rewardValue);
  CURBSIDE_FIELD(c, rewardSplash);
  CURBSIDE_FIELD(c, rewardList);
}
CURBSIDE_REGISTER_CLASS(GamePlayRewardChecker)

// The offer starts hidden; the network's readiness brings it in.
void GamePlayRewardChecker::onStart() {
  Instance = refAs(this);
  if (engine::Object* panel = rewardPanel.get()) panel->setActive(false);
  if (engine::ParticleSystem* splash = rewardSplash.get()) splash->object().setActive(false);
  startRoutine(CheckIfRewardedIsReady());
}

engine::Routine GamePlayRewardChecker::CheckIfRewardedIsReady() {
  engine::Log::info("RewardCheckStarted");
  // This must come before the draw, since an empty list has no element to index. Leaving here
  // keeps the panel hidden and `rewardAmount` at whatever it held before.
  if (rewardList.empty()) {
    engine::Log::error("GamePlayRewardChecker on '" + object().path() +
                       "': rewardList is empty; no cash is offered in this level");
    co_return;
  }
  const auto count = static_cast<std::int32_t>(rewardList.size());
  // The upper bound is excluded, so a list of three amounts draws index 0, 1 or 2.
  rewardAmount = rewardList[static_cast<std::size_t>(world().random().range(0, count))];
  engine::Log::info(std::string("RewardCheck: Osprey rewarded video ready ") +
                    yesNo(menu::ospreyRewardedReady(world())));
  co_await engine::Until{[this] { return menu::ospreyRewardedReady(world()); }};
  engine::Log::info(std::string("RewardCheck: Osprey rewarded video ready ") +
                    yesNo(menu::ospreyRewardedReady(world())));
  co_await engine::Seconds{kHoldBack};
  engine::Log::info("waitEnded");

  if (engine::Object* panel = rewardPanel.get()) panel->setActive(true);
  if (engine::ParticleSystem* splash = rewardSplash.get()) {
    splash->object().setActive(true);
    splash->play();
  }
  // Started as its own routine, not awaited, so the count runs within the display time below
  // instead of lengthening it.
  startRoutine(CountTo(0, rewardAmount, rewardValue));
  co_await engine::Seconds{static_cast<double>(world().random().range(kShowForMin, kShowForPastMax))};
  Deactivaor();
}

engine::Routine GamePlayRewardChecker::CountTo(std::int32_t startValue, std::int32_t target,
                                               engine::Ref<engine::ui::Text> valueIndicator) {
  return core::countTo(world(), startValue, target, std::move(valueIndicator));
}

void GamePlayRewardChecker::Rewarded() {
  if (ads::AdsController* controller = ads::AdsController::Instance.get())
    controller->ShowOspreyRewardedVideo();
  else
    engine::Log::error("GamePlayRewardChecker.Rewarded: there is no ad controller to show the video");
}

// Hiding does not stop the routine, which still makes its own call here when its display time
// ends, so this has to tolerate an offer that is already hidden.
void GamePlayRewardChecker::Deactivaor() {
  if (engine::Object* panel = rewardPanel.get()) panel->setActive(false);
  if (engine::ParticleSystem* splash = rewardSplash.get()) {
    splash->object().setActive(false);
    splash->stop();
  }
}

}  // namespace level
