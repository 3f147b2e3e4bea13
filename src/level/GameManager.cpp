/*
 * Runs one level from scene start to outcome. Start-up reads the level, car and control mode from
 * the preferences, which carry the player's state across scene loads, and arranges the scene to
 * match. Outcomes then arrive as operations: a win waits on timers before its panels and reward, a
 * fail or a pause slows time and pauses the audio, and leaving loads a scene. Rewarded videos take
 * two steps: a token is stored when the video is asked for, and Rewarded reads it back to choose
 * what to pay.
 */
#include "level/GameManager.h"

#include "ads/AdsController.h"
#include "core/CountUp.h"
#include "core/GameShape.h"
#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "level/GamePlayRewardChecker.h"
#include "level/LevelFile.h"
#include "platform/Analytics.h"
#include "platform/Browser.h"
#include "presentation/ControlModes.h"
#include "presentation/Game_AudioManager.h"
#include "presentation/PanelTransition.h"
#include "presentation/UIAnimatorGame.h"

namespace level {
namespace {

using core::kLevelScene;
using core::kMenuScene;
constexpr float kSlowedDown = 0.0001f;  // paused or failed: the frame loop runs on, the game all but stops
constexpr float kStopped = 0.00001f;
constexpr double kFireworksAfter = 2.0;
constexpr double kPanelsAfter = 4.0;
constexpr std::int32_t kRewardFrom = 500, kRewardTo = 1000;  // [500, 1000)
const char* const kNoSkipLeft = "Sorry! No, Skip Options is Available";

core::Prefs prefsOf(engine::World& world) { return core::Prefs(world.service<platform::PreferenceStore>()); }

// An indicator the scene leaves unset is skipped without an error.
void setText(const engine::Ref<engine::ui::Text>& text, std::int32_t value) {
  if (text) text->text = std::to_string(value);
}

// The entry at `index` of a scene list, or null with an error naming the list.
engine::Object* entry(const std::vector<engine::ObjectRef>& list, int index, const char* listName) {
  // An index out of range and an empty reference both fall through to the error, so a caller that
  // gets null need not log it again. Callers that pass Level - 1 turn a stored level of 0 into -1,
  // which is caught here too.
  if (index >= 0 && index < static_cast<int>(list.size()))
    if (engine::Object* o = list[static_cast<std::size_t>(index)].get()) return o;
  engine::Log::error(std::string("GameManager: ") + listName + " has no entry " + std::to_string(index));
  return nullptr;
}

// This lookup and the two after it log a missing instance and return null; callers test the
// pointer and carry on with the rest of their work.
presentation::Game_AudioManager* levelAudio() {
  presentation::Game_AudioManager* audio = presentation::Game_AudioManager::Instance.get();
  if (!audio) engine::Log::error("GameManager: the level scene has no Game_AudioManager");
  return audio;
}

ads::AdsController* adsController() {
  ads::AdsController* controller = ads::AdsController::Instance.get();
  if (!controller) engine::Log::error("GameManager: no AdsController is running");
  return controller;
}

presentation::UIAnimatorGame* levelAnimator() {
  presentation::UIAnimatorGame* animator = presentation::UIAnimatorGame::Instance.get();
  if (!animator) engine::Log::error("GameManager: the level scene has no UIAnimatorGame");
  return animator;
}

}  // namespace

// Levels 7, 9, 11 and 34 share one text through the stacked cases. The result points at a string
// literal, so it stays valid and nobody frees it.
const char* tutorialPrompt(int level) {
  switch (level) {
    case 1:
      return "Hey! Welcome New User. \n This is Beginnner Level, So, hitting will not fail the Level. \n You have to "
             "Learn how to Avoid the hurdles";
    case 3: return "Now Practice is Over. If you get hit, You will lose the level";
    case 7:
    case 9:
    case 11:
    case 34: return "Reverse Your Car";
    default: return "";
  }
}

// ActualComplete and FireWorksActivator are also named in the invoke strings of LevelComplete, so
// a rename has to reach both places.
void GameManager::describe(engine::ClassBuilder<GameManager>& c) {
  c.name("GameManager");
  CURBSIDE_CLASS_WIDE_FIELD(c, Instance);
  CURBSIDE_CLASS_WIDE_FIELD(c, noOfChances);
  CURBSIDE_CLASS_WIDE_FIELD(c, levelComplete);
  CURBSIDE_CLASS_WIDE_FIELD(c, levelFail);
  CURBSIDE_OPERATION(c, GameTutorial);
  CURBSIDE_OPERATION(c, AnalyticsSender);
  CURBSIDE_OPERATION(c, LevelComplete);
  CURBSIDE_OPERATION(c, ActualComplete);
  CURBSIDE_OPERATION(c, FireWorksActivator);
  CURBSIDE_OPERATION(c, LevelFail);
  CURBSIDE_OPERATION(c, LevelPause);
  CURBSIDE_OPERATION(c, Resume);
  CURBSIDE_OPERATION(c, RestartLevel);
  CURBSIDE_OPERATION(c, Home);
  CURBSIDE_OPERATION(c, LoadNextLevel);
  CURBSIDE_OPERATION(c, SkipLevel);
  CURBSIDE_OPERATION(c, Rewarded);
  CURBSIDE_OPERATION(c, IncreaseNoOfChances);
  CURBSIDE_OPERATION(c, SkipLevelAdded);
  CURBSIDE_OPERATION(c, RewardDoubler);
  CURBSIDE_OPERATION(c, RewardedCashOsprey);
  // The name is overloaded, so each signature is spelt out to pick its function.
  CURBSIDE_OPERATION_OF(c, ShowOspreyRewarded, void());
  CURBSIDE_OPERATION_OF(c, ShowOspreyRewarded, void(const std::string&));
  CURBSIDE_OPERATION(c, RateOK);
  CURBSIDE_OPERATION(c, OpenURL);
  CURBSIDE_OPERATION(c, StopTime);
  CURBSIDE_OPERATION(c, TimeOn);
  CURBSIDE_FIELD(c, playerCars);
  CURBSIDE_FIELD(c, levels);
  CURBSIDE_FIELD(c, level_startPoints);
  CURBSIDE_FIELD(c, levelIndicator);
  CURBSIDE_FIELD(c, chanceIndicator);
  CURBSIDE_FIELD(c, skipIndicator);
  CURBSIDE_FIELD(c, skipIsNotEnough);
  CURBSIDE_FIELD(c, skipButton);
  CURBSIDE_FIELD(c, level21_Objects);
  CURBSIDE_FIELD(c, fireWorksCam);
  CURBSIDE_FIELD(c, upperBandCurrency);
  CURBSIDE_FIELD(c, levelCompleteValue);
  CURBSIDE_FIELD(c, totalCurrencyValue);
  CURBSIDE_FIELD(c, rewardDoubler);
  CURBSIDE_FIELD(c, levelCompleteMoney);
}
CURBSIDE_REGISTER_CLASS(GameManager)

// Before any start-up step of the scene: a level never begins slowed down,
// whatever the previous scene left.
void GameManager::onCreate() { world().setTimeScale(1.0f); }

// The order matters: PlayerActivateAndTransformer sets the car_ that CameraToPlayer hands to the
// camera, and Instance is set first so that code reached from the later steps can find this
// manager.
void GameManager::onStart() {
  Instance = refAs(this);
  ControlChecker();
  ControlSelector();
  world().setTimeScale(1.0f);
  CurrencyChecker();
  BoolReset();
  LevelActivator();
  LevelIndicator();
  PlayerActivateAndTransformer();
  CameraToPlayer();
  AnalyticsSender("start");
  LevelSpecificObjectsActivation();
  prefsOf(world()).set(core::keys::Pause, 0);
}

// The control-mode table (presentation/ControlModes.h); any other value keeps the flags.
void GameManager::ControlChecker() {
  if (const auto* mode = presentation::controlMode(prefsOf(world()).get(core::keys::ControlSelected)))
    presentation::applyControlMode(*mode);
}

// 0 goes straight to the tutorial; 1 brings in the control panel instead, and the tutorial is then
// left to a later call of the GameTutorial operation. Another value does neither.
void GameManager::ControlSelector() {
  const std::int32_t showControl = prefsOf(world()).get(core::keys::ShowControl);
  if (showControl == 0) {
    GameTutorial();
  } else if (showControl == 1) {
    if (auto* animator = levelAnimator()) animator->ControlPanelAnimator(presentation::kIn);
  }
}

void GameManager::CurrencyChecker() { setText(upperBandCurrency, prefsOf(world()).get(core::keys::Currency)); }

// The flags are class-wide and outlive a manager: left set, they would carry the last level's
// outcome into this one, and FocusPause would refuse to pause it.
void GameManager::BoolReset() {
  levelComplete = false;
  levelFail = false;
}

void GameManager::LevelActivator() {
  // Levels count from 1 and the list from 0, so level 1 is levels[0].
  if (engine::Object* level = entry(levels, prefsOf(world()).get(core::keys::Level) - 1, "levels"))
    level->setActive(true);
}

void GameManager::LevelIndicator() {
  setText(levelIndicator, prefsOf(world()).get(core::keys::Level));
  // Has to come before the next line, which shows the noOfChances it loads.
  ChanceChecker();
  setText(chanceIndicator, noOfChances);
  setText(skipIndicator, prefsOf(world()).get(core::keys::Skip));
}

// A stored 0 is raised to 1 and written back before the class-wide count is taken from it; other
// values pass unchanged.
void GameManager::ChanceChecker() {
  core::Prefs prefs = prefsOf(world());
  if (prefs.get(core::keys::Chance) == 0) prefs.set(core::keys::Chance, 1);
  noOfChances = prefs.get(core::keys::Chance);
}

// Only the pose changes: the car keeps everything else the scene gave it.
void GameManager::PlayerActivateAndTransformer() {
  core::Prefs prefs = prefsOf(world());
  // PlayerCar is used as a 0-based index as it stands, unlike Level, which has 1 taken off below.
  engine::Object* car = entry(playerCars, prefs.get(core::keys::PlayerCar), "playerCars");
  if (!car) return;
  car->setActive(true);
  // Kept before the start point is looked up: if that is missing, the car stays at the pose the
  // scene gave it and the camera can still follow it.
  car_ = car->ref();
  if (engine::Object* start = entry(level_startPoints, prefs.get(core::keys::Level) - 1, "level_startPoints")) {
    car->transform().setPosition(start->transform().position());
    car->transform().setRotation(start->transform().rotation());
  }
}

void GameManager::CameraToPlayer() {
  engine::Object* cameraObject = world().findWithTag("MainCamera");
  auto* chase = cameraObject ? cameraObject->getComponent<engine::vehicle::ChaseCamera>() : nullptr;
  if (!chase) {
    engine::Log::error("GameManager: no object tagged MainCamera with a chase camera");
    return;
  }
  chase->setTarget(car_.get());
}

// The level is read at the time of the call, so an event must be sent before Level moves on.
// "complete" also reports ThisReward, which LevelCompleteReward stores beforehand. A name not
// listed here sends nothing.
void GameManager::AnalyticsSender(const std::string& whichevent) {
  core::Prefs prefs = prefsOf(world());
  auto& analytics = world().service<platform::Analytics>();
  const std::int32_t level = prefs.get(core::keys::Level);
  if (whichevent == "start") {
    analytics.levelStart(level);
  } else if (whichevent == "complete") {
    analytics.levelComplete(level, {{"Reward", prefs.get(core::keys::ThisReward)}});
  } else if (whichevent == "fail") {
    analytics.levelFail(level);
  }
}

void GameManager::LevelSpecificObjectsActivation() {
  if (prefsOf(world()).get(core::keys::Level) != kLevelWithHiddenObjects) return;
  // A missing entry is logged and the remaining ones are still switched off.
  for (int i = 0; i < static_cast<int>(kHiddenSpecials); ++i)
    if (engine::Object* o = entry(level21_Objects, i, "level21_Objects")) o->setActive(false);
}

void GameManager::GameTutorial() {
  if (auto* animator = levelAnimator()) startRoutine(animator->FirstAnimator());
  const char* prompt = tutorialPrompt(prefsOf(world()).get(core::keys::Level));
  // An empty prompt ends here, with the first animation already started and the info panel not
  // called in.
  if (*prompt == '\0') return;
  auto* animator = levelAnimator();
  if (!animator) return;
  animator->InfoPanelAnimator(presentation::kIn);
  // The panel, its child or the text component may be missing, and the chain carries that down to
  // one null test. The panel has been sent in by then, so it shows whatever text the scene gave
  // it.
  engine::ui::PanelMotion* info = animator->infoPanel.get();
  engine::Object* textObject = info ? info->object().findChild("Text") : nullptr;
  auto* text = textObject ? textObject->getComponent<engine::ui::Text>() : nullptr;
  if (!text) {
    engine::Log::error("GameManager: the info panel has no child 'Text' with a text");
    return;
  }
  text->text = prompt;
}

// --- Outcomes ------------------------------------------------------------

namespace {

// A world without an audio system is no error: a bare world set up without the game systems has
// none.
void pauseListener(engine::World& world, bool paused) {
  if (auto* audio = world.findService<engine::AudioSystem>()) audio->setPaused(paused);
}

// LevelPassed only ever grows: replaying an early level keeps later ones open.
void raiseLevelPassed(core::Prefs& prefs) {
  // Finishing level 3 with LevelPassed at 8 changes nothing; finishing level 9 then stores 9.
  const std::int32_t level = prefs.get(core::keys::Level);
  if (level >= prefs.get(core::keys::LevelPassed)) prefs.set(core::keys::LevelPassed, level);
}

}  // namespace

void GameManager::LevelComplete() {
  // DrivingWatch and FocusPause search the world's events for this exact name to learn that the
  // level is won, so the spelling has to match theirs.
  world().recordEvent("LevelComplete");
  if (auto* audio = levelAudio()) audio->WinSoundEffects();
  core::Prefs prefs = prefsOf(world());
  // Stored at once rather than with the reward, so the progress does not depend on the timers
  // below running out.
  raiseLevelPassed(prefs);
  // The delays, not the order of these two calls, decide what comes first: the fireworks camera
  // after 2 s, the panels and the reward after 4 s.
  invoke("ActualComplete", kPanelsAfter);
  invoke("FireWorksActivator", kFireworksAfter);
}

void GameManager::FireWorksActivator() {
  if (engine::Camera* camera = fireWorksCam.get()) camera->object().setActive(true);
}

void GameManager::ActualComplete() {
  if (auto* audio = levelAudio()) audio->FireWorksSoundEffects();
  if (auto* controller = adsController()) controller->CompleteAd_Kestrel_Osprey_Merlin();
  const core::Prefs prefs = prefsOf(world());
  auto* animator = levelAnimator();
  if (animator) {
    // The rating question accompanies levels 3, 6, 9 and so on, for as long as Rate is 0; RateOK
    // sets it to 1 and so ends the asking.
    if (prefs.get(core::keys::Level) % 3 == 0 && prefs.get(core::keys::Rate) == 0)
      animator->RatePanelAnimator(presentation::kIn);
    animator->PlayPanelAnimator(presentation::kOut);
    animator->CompletePanelAnimator(presentation::kIn);
  }
  // Stands outside the animator check, so the reward is paid even when there are no panels to show
  // it.
  LevelCompleteReward();
}

// The reward and the cash it brings land together: a kill between them must
// not leave a reward recorded that was never paid (or the other way round).
void GameManager::LevelCompleteReward() {
  // CountTo takes its start by value, so this field stays 0 while the panel's number climbs from
  // it.
  levelCompleteMoney = 0;
  core::Prefs prefs = prefsOf(world());
  const std::int32_t reward = world().random().range(kRewardFrom, kRewardTo);
  // Declared outside the block because the counters need both after the transaction has closed.
  // With 1200 in cash and a reward of 700, cash is 1200 and paid 1900, if that is within the
  // limits.
  std::int32_t cash = 0, paid = 0;
  {
    auto operation = prefs.transaction();
    prefs.set(core::keys::ThisReward, reward);
    cash = prefs.get(core::keys::Currency);
    paid = core::addWithinLimits(cash, reward);
    prefs.set(core::keys::Currency, paid);
  }
  // The counters only move the numbers on screen. The cash is already stored, so leaving the scene
  // in mid-count costs the player nothing.
  startRoutine(CountTo(levelCompleteMoney, reward, levelCompleteValue));
  startRoutine(CountTo(cash, paid, totalCurrencyValue));
  startRoutine(CountTo(cash, paid, upperBandCurrency));
  AnalyticsSender("complete");
}

engine::Routine GameManager::CountTo(std::int32_t startValue, std::int32_t target,
                                     engine::Ref<engine::ui::Text> valueIndicator) {
  return core::countTo(world(), startValue, target, std::move(valueIndicator));
}

void GameManager::LevelFail() {
  world().recordEvent("LevelFail");
  if (auto* audio = levelAudio()) audio->FailSoundEffects();
  if (auto* animator = levelAnimator()) {
    animator->PlayPanelAnimator(presentation::kOut);
    animator->FailPanelAnimator(presentation::kIn);
  }
  pauseListener(world(), true);
  // Stays in force until RestartLevel, Home or the next manager's start-up sets it back to 1. It
  // also lies below the 0.5 that DrivingWatch takes for normal pace, so the driving aids count the
  // car as not driven.
  world().setTimeScale(kSlowedDown);
  if (auto* controller = adsController()) controller->FailAd_Merlin_Osprey_Kestrel();
  AnalyticsSender("fail");
}

// The pause panel is brought in by the pause control itself.
void GameManager::LevelPause() {
  prefsOf(world()).set(core::keys::Pause, 1);
  pauseListener(world(), true);
  world().setTimeScale(kSlowedDown);
  if (auto* controller = adsController()) controller->PuaseAd_Osprey_Kestrel_Merlin();
}

// Pause keeps its 1: the play panel's next out wait is the short one.
void GameManager::Resume() {
  pauseListener(world(), false);
  world().setTimeScale(1.0f);
  if (auto* animator = levelAnimator()) {
    animator->PausePanelAnimator(presentation::kOut);
    animator->PlayPanelAnimator(presentation::kIn);
  }
}

// Level is not touched, so reloading the scene plays the same one again. The audio has to be
// resumed here, since a new manager's start-up resets the time scale but not the listener.
void GameManager::RestartLevel() {
  pauseListener(world(), false);
  world().setTimeScale(1.0f);
  world().loadScene(kLevelScene);
}

void GameManager::Home() {
  pauseListener(world(), false);
  world().setTimeScale(1.0f);
  world().loadScene(kMenuScene);
}

// Neither the listener nor the time scale: the next level's start-up sets the scale.
void GameManager::LoadNextLevel() {
  core::Prefs prefs = prefsOf(world());
  const std::int32_t level = prefs.get(core::keys::Level);
  // On the last level the stored number stays as it is and the player goes to the menu.
  if (level < core::kLevelCount) {
    prefs.set(core::keys::Level, level + 1);
    world().loadScene(kLevelScene);
  } else {
    world().loadScene(kMenuScene);
  }
}

// The skip spent, the level passed and the next level chosen are one
// operation: a kill half-way never spends a skip without moving on.
void GameManager::SkipLevel() {
  core::Prefs prefs = prefsOf(world());
  auto operation = prefs.transaction();
  const std::int32_t skips = prefs.get(core::keys::Skip);
  // A refused skip writes nothing to the preferences: it shows the message, hides the button and
  // stays in the level.
  if (skips < 1) {
    if (skipIsNotEnough) skipIsNotEnough->text = kNoSkipLeft;
    if (engine::Object* button = skipButton.get()) button->setActive(false);
    return;
  }
  prefs.set(core::keys::Skip, skips - 1);
  raiseLevelPassed(prefs);
  // Both events have to go out before LoadNextLevel raises Level: skipping level 5 reports 5, and
  // only then is 6 stored.
  world().service<platform::Analytics>().levelSkip(prefs.get(core::keys::Level));
  AnalyticsSender("complete");
  LoadNextLevel();
}

// --- Rewards of finished videos --------------------------------------------

void GameManager::Rewarded() {
  core::Prefs prefs = prefsOf(world());
  // Each reward function called below opens a transaction of its own inside this one, so the
  // preference transactions have to nest.
  auto operation = prefs.transaction();
  // Written by ShowOspreyRewarded(whichReward) when the video was asked for. A token not listed
  // here pays nothing.
  const std::string token = prefs.get(core::keys::Reward);
  if (token == "skip") {
    SkipLevelAdded(1);
  } else if (token == "double") {
    RewardDoubler();
  } else if (token == "chance") {
    IncreaseNoOfChances(1);
  }
}

void GameManager::IncreaseNoOfChances(std::int32_t howManyChances) {
  // The class-wide count and the stored Chance are each raised from their own value, so a
  // difference between them is kept rather than overwritten.
  noOfChances = core::addWithinLimits(noOfChances, howManyChances);
  setText(chanceIndicator, noOfChances);
  core::Prefs prefs = prefsOf(world());
  auto operation = prefs.transaction();
  prefs.set(core::keys::Chance, core::addWithinLimits(prefs.get(core::keys::Chance), howManyChances));
}

void GameManager::SkipLevelAdded(std::int32_t howManyChances) {
  core::Prefs prefs = prefsOf(world());
  auto operation = prefs.transaction();
  prefs.set(core::keys::Skip, core::addWithinLimits(prefs.get(core::keys::Skip), howManyChances));
  setText(skipIndicator, prefs.get(core::keys::Skip));
}

// ThisReward keeps its value: each doubling pays the level reward once more.
void GameManager::RewardDoubler() {
  if (engine::Object* offer = rewardDoubler.get()) offer->setActive(false);
  core::Prefs prefs = prefsOf(world());
  auto operation = prefs.transaction();
  const std::int32_t reward = prefs.get(core::keys::ThisReward);
  // The panel climbs to twice the reward while the cash gains only one more, because
  // LevelCompleteReward has paid the first. With a reward of 700 and 1900 in cash, the panel runs
  // from 700 to 1400 and the cash from 1900 to 2600.
  startRoutine(CountTo(reward, core::addWithinLimits(reward, reward), levelCompleteValue));
  const std::int32_t cash = prefs.get(core::keys::Currency);
  const std::int32_t paid = core::addWithinLimits(cash, reward);
  startRoutine(CountTo(cash, paid, totalCurrencyValue));
  prefs.set(core::keys::Currency, paid);
  startRoutine(CountTo(cash, paid, upperBandCurrency));
}

void GameManager::RewardedCashOsprey() {
  engine::Log::info("CashAdded");
  core::Prefs prefs = prefsOf(world());
  auto operation = prefs.transaction();
  const std::int32_t cash = prefs.get(core::keys::Currency);
  const std::int32_t paid = core::addWithinLimits(cash, GamePlayRewardChecker::rewardAmount);
  startRoutine(CountTo(cash, paid, upperBandCurrency));
  prefs.set(core::keys::Currency, paid);
  // The offer may no longer exist when the video ends; the cash is paid either way.
  if (GamePlayRewardChecker* offer = GamePlayRewardChecker::Instance.get()) offer->Deactivaor();
}

void GameManager::ShowOspreyRewarded() {
  if (auto* controller = adsController()) controller->ShowOspreyRewardedVideo();
}

void GameManager::ShowOspreyRewarded(const std::string& whichReward) {
  // Stored before the video is asked for, so that Rewarded finds the right token however soon it
  // is called.
  prefsOf(world()).set(core::keys::Reward, whichReward);
  ShowOspreyRewarded();
}

void GameManager::RateOK() { prefsOf(world()).set(core::keys::Rate, 1); }

void GameManager::OpenURL(const std::string& url) {
  if (auto* browser = world().findService<platform::Browser>())
    browser->open(url);
  else
    engine::Log::error("GameManager: no browser to open " + url);
}

// Changes the time scale alone: unlike LevelPause, it leaves the audio running and the Pause
// preference as it was. TimeOn sets the scale to 1 rather than to an earlier value, so calling it
// during a pause would let the game run on.
void GameManager::StopTime() { world().setTimeScale(kStopped); }
void GameManager::TimeOn() { world().setTimeScale(1.0f); }

}  // namespace level
