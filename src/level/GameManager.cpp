#include "level/GameManager.h"

#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "platform/Analytics.h"
#include "presentation/PanelTransition.h"
#include "presentation/UIAnimatorGame.h"

namespace level {
namespace {

constexpr int kLevelWithHiddenObjects = 21;

core::Prefs prefsOf(engine::World& world) { return core::Prefs(world.service<platform::PreferenceStore>()); }

void setText(const engine::Ref<engine::ui::Text>& text, std::int32_t value) {
  if (text) text->text = std::to_string(value);
}

// The entry at `index` of a scene list, or null with an error naming the list.
engine::Object* entry(const std::vector<engine::ObjectRef>& list, int index, const char* listName) {
  if (index >= 0 && index < static_cast<int>(list.size()))
    if (engine::Object* o = list[static_cast<std::size_t>(index)].get()) return o;
  engine::Log::error(std::string("GameManager: ") + listName + " has no entry " + std::to_string(index));
  return nullptr;
}

presentation::UIAnimatorGame* levelAnimator() {
  presentation::UIAnimatorGame* animator = presentation::UIAnimatorGame::Instance.get();
  if (!animator) engine::Log::error("GameManager: the level scene has no UIAnimatorGame");
  return animator;
}

}  // namespace

const char* tutorialPrompt(int level) {
  switch (level) {
    case 1:
      return "Hey! Welcome New User. \n This is Beginnner Level, So, hitting will not fail the Level. \n You have to "
             "Learn how to Avoid the hurdles";
    case 3:
      return "Now Practice is Over. If you get hit, You will lose the level";
    case 7:
    case 9:
    case 11:
    case 34:
      return "Reverse Your Car";
    default:
      return "";
  }
}

void GameManager::describe(engine::ClassBuilder<GameManager>& c) {
  c.name("GameManager");
  c.classWideField("Instance", Instance);
  c.classWideField("noOfChances", noOfChances);
  c.classWideField("levelComplete", levelComplete);
  c.classWideField("levelFail", levelFail);
  c.operation("GameTutorial", &GameManager::GameTutorial);
  c.operation("AnalyticsSender", &GameManager::AnalyticsSender);
  c.field("playerCars", &GameManager::playerCars);
  c.field("levels", &GameManager::levels);
  c.field("level_startPoints", &GameManager::level_startPoints);
  c.field("levelIndicator", &GameManager::levelIndicator);
  c.field("chanceIndicator", &GameManager::chanceIndicator);
  c.field("skipIndicator", &GameManager::skipIndicator);
  c.field("skipIsNotEnough", &GameManager::skipIsNotEnough);
  c.field("skipButton", &GameManager::skipButton);
  c.field("level21_Objects", &GameManager::level21_Objects);
  c.field("fireWorksCam", &GameManager::fireWorksCam);
  c.field("upperBandCurrency", &GameManager::upperBandCurrency);
  c.field("levelCompleteValue", &GameManager::levelCompleteValue);
  c.field("totalCurrencyValue", &GameManager::totalCurrencyValue);
  c.field("rewardDoubler", &GameManager::rewardDoubler);
  c.field("levelCompleteMoney", &GameManager::levelCompleteMoney);
}
CURBSIDE_REGISTER_CLASS(GameManager)

// Before any start-up step of the scene: a level never begins slowed down,
// whatever the previous scene left.
void GameManager::onCreate() { world().setTimeScale(1.0f); }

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

// The control-mode table: 0 wheel, 1 buttons, 2 tilt; anything else keeps the flags.
void GameManager::ControlChecker() {
  using engine::vehicle::VehicleController;
  switch (prefsOf(world()).get(core::keys::ControlSelected)) {
    case 0:
      VehicleController::useSteeringWheel = true;
      VehicleController::useAccelerometer = false;
      break;
    case 1:
      VehicleController::useSteeringWheel = false;
      VehicleController::useAccelerometer = false;
      break;
    case 2:
      VehicleController::useSteeringWheel = false;
      VehicleController::useAccelerometer = true;
      break;
    default:
      break;
  }
}

void GameManager::ControlSelector() {
  const std::int32_t showControl = prefsOf(world()).get(core::keys::ShowControl);
  if (showControl == 0) {
    GameTutorial();
  } else if (showControl == 1) {
    if (auto* animator = levelAnimator()) animator->ControlPanelAnimator(presentation::kIn);
  }
}

void GameManager::CurrencyChecker() { setText(upperBandCurrency, prefsOf(world()).get(core::keys::Currency)); }

void GameManager::BoolReset() {
  levelComplete = false;
  levelFail = false;
}

void GameManager::LevelActivator() {
  if (engine::Object* level = entry(levels, prefsOf(world()).get(core::keys::Level) - 1, "levels")) level->setActive(true);
}

void GameManager::LevelIndicator() {
  setText(levelIndicator, prefsOf(world()).get(core::keys::Level));
  ChanceChecker();
  setText(chanceIndicator, noOfChances);
  setText(skipIndicator, prefsOf(world()).get(core::keys::Skip));
}

void GameManager::ChanceChecker() {
  core::Prefs prefs = prefsOf(world());
  if (prefs.get(core::keys::Chance) == 0) prefs.set(core::keys::Chance, 1);
  noOfChances = prefs.get(core::keys::Chance);
}

// Only the pose changes: the car keeps everything else the scene gave it.
void GameManager::PlayerActivateAndTransformer() {
  core::Prefs prefs = prefsOf(world());
  engine::Object* car = entry(playerCars, prefs.get(core::keys::PlayerCar), "playerCars");
  if (!car) return;
  car->setActive(true);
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
  for (int i : {0, 1})
    if (engine::Object* o = entry(level21_Objects, i, "level21_Objects")) o->setActive(false);
}

void GameManager::GameTutorial() {
  if (auto* animator = levelAnimator()) startRoutine(animator->FirstAnimator());
  const char* prompt = tutorialPrompt(prefsOf(world()).get(core::keys::Level));
  if (*prompt == '\0') return;
  auto* animator = levelAnimator();
  if (!animator) return;
  animator->InfoPanelAnimator(presentation::kIn);
  engine::ui::PanelMotion* info = animator->infoPanel.get();
  engine::Object* textObject = info ? info->object().findChild("Text") : nullptr;
  auto* text = textObject ? textObject->getComponent<engine::ui::Text>() : nullptr;
  if (!text) {
    engine::Log::error("GameManager: the info panel has no child 'Text' with a text");
    return;
  }
  text->text = prompt;
}

}  // namespace level
