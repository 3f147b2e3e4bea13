#pragma once
// The level controller: turns the level scene, which holds all 45 levels and
// all eight cars, into the one level the player chose. Everything it needs at
// start comes from the store (`Level`, `PlayerCar`, the control mode, the
// counts); nothing is handed over from the menu in memory.
//
// Start-up runs once per load of the level scene, in this order:
//   ControlChecker, ControlSelector, time scale 1, CurrencyChecker, BoolReset,
//   LevelActivator, LevelIndicator (with ChanceChecker), the car placed, the
//   camera pointed, AnalyticsSender("start"), LevelSpecificObjectsActivation,
//   Pause = 0.
// The class-wide fields outlive the scene: until start-up resets them they
// hold what the previous level left.
//
// The outcomes: completion (win sound and LevelPassed at once, fireworks at
// 2 s, at 4 s the completion ad, the panels and the reward counted up), fail,
// pause and resume, restart, home, next, skip, and the rewards of finished
// videos ("skip", "double", "chance", and the in-level cash offer).
//
// Each outcome that writes more than one key (the reward and its cash, the
// skip with the level passed and the next level) writes them in one store
// transaction, so they land together; cash, chances and skips stop at the
// 32-bit limit instead of wrapping round.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ClassWide.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"

namespace level {

class GameManager : public engine::Behaviour {
 public:
  inline static engine::InstanceSlot<GameManager> Instance;
  inline static engine::ClassWide<std::int32_t> noOfChances{0};
  // Set while a parking is under way (despite the name), cleared when it completes.
  inline static engine::ClassWide<bool> levelComplete{false};
  inline static engine::ClassWide<bool> levelFail{false};

  static void describe(engine::ClassBuilder<GameManager>& c);

  // Scene content, set by the level scene's builder.
  std::vector<engine::ObjectRef> playerCars;         // by PlayerCar, in garage order
  std::vector<engine::ObjectRef> levels;             // level n at n - 1
  std::vector<engine::ObjectRef> level_startPoints;  // level n at n - 1; world pose only
  engine::Ref<engine::ui::Text> levelIndicator, chanceIndicator, skipIndicator;
  engine::Ref<engine::ui::Text> skipIsNotEnough;
  engine::ObjectRef skipButton;
  std::vector<engine::ObjectRef> level21_Objects;  // the two objects level 21 hides
  engine::Ref<engine::Camera> fireWorksCam;
  engine::Ref<engine::ui::Text> upperBandCurrency;
  engine::Ref<engine::ui::Text> levelCompleteValue, totalCurrencyValue;
  engine::ObjectRef rewardDoubler;
  std::int32_t levelCompleteMoney = 0;

  // The tutorial step: the play panel after 1 s, and on the tutorial levels
  // the info panel with that level's prompt.
  void GameTutorial();
  // "start", "complete" (with the reward) or "fail"; any other token: nothing.
  void AnalyticsSender(const std::string& whichevent);

  // --- Outcomes -------------------------------------------------------------
  void LevelComplete();
  void ActualComplete();       // 4 s after LevelComplete, by name
  void FireWorksActivator();   // 2 s after LevelComplete, by name
  void LevelCompleteReward();  // draws, stores and counts up the level reward
  engine::Routine CountTo(std::int32_t startValue, std::int32_t target, engine::Ref<engine::ui::Text> valueIndicator);
  void LevelFail();
  void LevelPause();
  void Resume();
  void RestartLevel();
  void Home();
  void LoadNextLevel();
  void SkipLevel();

  // --- Rewards of finished videos -----------------------------------------
  void Rewarded();  // applies the stored token
  void IncreaseNoOfChances(std::int32_t howManyChances);
  void SkipLevelAdded(std::int32_t howManyChances);
  void RewardDoubler();
  void RewardedCashOsprey();
  void ShowOspreyRewarded();
  void ShowOspreyRewarded(const std::string& whichReward);

  void RateOK();
  void OpenURL(const std::string& url);
  void StopTime();
  void TimeOn();

  // The steps of start-up, each under its own name.
  void ControlChecker();
  void ControlSelector();
  void CurrencyChecker();
  void BoolReset();
  void LevelActivator();
  void LevelIndicator();
  void ChanceChecker();
  void PlayerActivateAndTransformer();
  void CameraToPlayer();
  void LevelSpecificObjectsActivation();

  // The car start-up placed, or null before that.
  engine::Object* playerCar() const { return car_.get(); }

  void onCreate() override;
  void onStart() override;

 private:
  engine::ObjectRef car_;
};

// The tutorial prompt of a level, or nothing ("") on levels without one.
const char* tutorialPrompt(int level);

}  // namespace level
