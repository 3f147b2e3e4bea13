#include "scenes/LevelScene.h"

#include <memory>
#include <string>
#include <vector>

#include "ads/AdsController.h"
#include "core/InputOptions.h"
#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/vehicle/ChaseCamera.h"
#include "level/Complete.h"
#include "level/DesktopKeys.h"
#include "level/FocusPause.h"
#include "level/GameManager.h"
#include "level/GamePlayRewardChecker.h"
#include "level/LevelBuilder.h"
#include "level/LevelFile.h"
#include "level/NoVideoNotice.h"
#include "level/OfferButtonReadiness.h"
#include "level/TargetPointer.h"
#include "presentation/UIAnimatorGame.h"
#include "scenes/AdSettings.h"
#include "scenes/CarFleet.h"
#include "scenes/DrivingAids.h"
#include "scenes/LevelAudio.h"
#include "scenes/LevelCameraViews.h"
#include "scenes/LevelCelebration.h"
#include "scenes/LevelInterface.h"
#include "scenes/LevelPlay.h"

namespace scenes {
namespace {

// Where the rate button sends the player: the game's page in the store.
constexpr const char* kRateAddress = "https://play.example.org/store/apps/details?id=org.curbside.game";

// Level n at n - 1; an error is empty for a level that was built.
struct BuiltLevels {
  std::vector<engine::ObjectRef> levels, startPoints;
  std::vector<std::string> errors;
  std::vector<engine::ObjectRef> level21Objects;
};

// Level 21's first two special objects are the ones its start-up hides.
std::vector<engine::ObjectRef> hiddenOnLevel21(engine::Object& level, const level::LevelFile& file) {
  std::vector<engine::ObjectRef> out;
  for (std::size_t i = 0; i < file.special.size(); ++i)
    if (level::hiddenWhilePlayed(file, i))
      if (engine::Object* o = level.findChild(file.special[i].name)) out.push_back(o->ref());
  if (out.size() < level::kHiddenSpecials)
    engine::Log::error("level 21 has " + std::to_string(out.size()) + " special objects; its start-up hides two");
  return out;
}

// Level n under the levels' root, left inactive. Only the level to be played
// is read and built: the scene is loaded anew for every level started, so the
// other 44 courses would only hold their objects, colliders and looks for
// nothing. Each other level, and one whose file cannot be read (its reason
// kept), is its place in the lists: an empty object with its start point.
void addLevel(engine::World& w, engine::Object& root, int n, int played, const std::filesystem::path& folder,
              BuiltLevels& built) {
  std::string error;
  engine::Object* lvl = nullptr;
  if (n == played) {
    if (const auto file = level::loadLevelFile(folder / level::levelFileName(n), n, error)) {
      lvl = &level::buildLevel(w, *file, &root);
      if (n == level::kLevelWithHiddenObjects) built.level21Objects = hiddenOnLevel21(*lvl, *file);
    } else {
      engine::Log::error("level " + std::to_string(n) + " is left empty: " + error);
    }
  }
  if (!lvl) {
    lvl = &w.createObject(level::levelObjectName(n), &root);
    w.createObject("StartPoint", lvl);
  }
  lvl->setActive(false);
  built.levels.push_back(lvl->ref());
  built.startPoints.push_back(lvl->findChild("StartPoint")->ref());
  built.errors.push_back(error);
}

// What the store asks for must exist before the level controller starts it.
void checkTheChosenStart(engine::World& w, const BuiltLevels& built, std::size_t carCount) {
  const core::Prefs prefs(w.service<platform::PreferenceStore>());
  const int levelNumber = prefs.get(core::keys::Level);
  if (levelNumber < 1 || levelNumber > level::kLevelCount)
    throw ContentError("Level holds " + std::to_string(levelNumber) + ", but the levels are 1 to " +
                       std::to_string(level::kLevelCount));
  if (const std::string& error = built.errors[static_cast<std::size_t>(levelNumber - 1)]; !error.empty())
    throw ContentError("level " + std::to_string(levelNumber) + " cannot start: " + error);
  const int car = prefs.get(core::keys::PlayerCar);
  if (car < 0 || car >= static_cast<int>(carCount))
    throw ContentError("PlayerCar holds " + std::to_string(car) + ", but the garage's cars are 0 to " +
                       std::to_string(carCount - 1));
}

std::vector<engine::ObjectRef> buildCars(engine::World& w, std::span<const CarSettings> garage) {
  engine::Object& root = w.createObject("Cars");
  std::vector<engine::ObjectRef> cars;
  for (int i = 0; i < static_cast<int>(garage.size()); ++i) {
    engine::Object& car = buildFleetCar(w, &root, garage[static_cast<std::size_t>(i)], i).object();
    car.setActive(false);
    cars.push_back(car.ref());
  }
  return cars;
}

void buildSunAndCamera(engine::World& w) {
  engine::Object& sun = w.createObject("Sun");
  sun.transform().setLocalEuler({55, 35, 0});
  sun.addComponent<engine::Light>();
  engine::Object& camera = w.createObject("Main Camera");
  camera.setTag("MainCamera");
  camera.addComponent<engine::Camera>();
  camera.addComponent<engine::vehicle::ChaseCamera>();
}

// The level controller, made before the interface that fills its texts and offers.
level::GameManager& buildLevelController(engine::World& w, BuiltLevels&& built, std::vector<engine::ObjectRef> cars,
                                         engine::Ref<engine::Camera> fireworks) {
  auto& gm = w.createObject("GameManager").addComponent<level::GameManager>();
  gm.playerCars = std::move(cars);
  gm.levels = std::move(built.levels);
  gm.level_startPoints = std::move(built.startPoints);
  gm.level21_Objects = std::move(built.level21Objects);
  gm.fireWorksCam = std::move(fireworks);
  return gm;
}

// The offer of cash for a video while the player drives: its panel on the
// canvas, and a gold splash over the car while it shows, in front of the
// chase camera (which carries it along).
void buildRewardOffer(engine::World& w, const LevelInterface& ui) {
  auto& offer = w.createObject("GamePlayRewardChecker").addComponent<level::GamePlayRewardChecker>();
  offer.rewardList = {250, 500, 750};
  offer.rewardPanel = ui.rewardPanel;
  offer.rewardValue = ui.rewardValue;
  engine::Object* camera = w.findByPath("Main Camera");
  engine::Object& splash = w.createObject("RewardSplash", camera);
  splash.transform().setLocalPosition({-2.2f, 1.1f, -5.0f});
  auto& sparks = splash.addComponent<engine::ParticleSystem>();
  sparks.playOnEnable = false;
  sparks.rate = 40;
  sparks.spreadAngle = 50;
  sparks.speedMin = 1.5f;
  sparks.speedMax = 3.0f;
  sparks.lifetimeMin = 0.6f;
  sparks.lifetimeMax = 1.0f;
  sparks.sizeStart = 0.12f;
  sparks.sizeEnd = 0.04f;
  sparks.startColors = {engine::Color::bytes(252, 198, 44), engine::Color::bytes(255, 236, 150)};
  offer.rewardSplash = engine::refTo(sparks);
  // Every video offer shows only while Osprey has its rewarded video ready,
  // and a press that finds none says so.
  w.createObject("OfferButtonReadiness").addComponent<level::OfferButtonReadiness>().offers = ui.offerGroups;
  w.createObject("NoVideoNotice").addComponent<level::NoVideoNotice>().notice = ui.noticeLine;
}

// Every button clicks; then each calls what it stands for, by name.
void bindLevelControls(const LevelInterface& ui) {
  const auto bind = [](const engine::Ref<engine::ui::Button>& button, std::initializer_list<std::string> calls) {
    button->addBinding("Game_AudioManager.ButtonPressSoundEffects");
    for (const std::string& call : calls) button->addBinding(call);
  };
  bind(ui.pauseButton, {"GameManager.LevelPause", "UIAnimatorGame.PausePanelAnimator(in)"});
  bind(ui.resumeButton, {"GameManager.Resume"});
  for (const auto* restart : {&ui.pauseRestartButton, &ui.failRestartButton, &ui.completeRestartButton})
    bind(*restart, {"GameManager.RestartLevel"});
  for (const auto* home : {&ui.pauseHomeButton, &ui.failHomeButton, &ui.completeHomeButton})
    bind(*home, {"GameManager.Home"});
  bind(ui.skipLevelButton, {"GameManager.SkipLevel"});
  // The videos: a press that finds none says so, then asks as it would.
  bind(ui.chanceButton, {"NoVideoNotice.OspreyVideo", "GameManager.ShowOspreyRewarded(chance)"});
  bind(ui.skipVideoButton, {"NoVideoNotice.OspreyVideo", "GameManager.ShowOspreyRewarded(skip)"});
  bind(ui.doubleButton, {"NoVideoNotice.OspreyVideo", "GameManager.ShowOspreyRewarded(double)"});
  // "cash" stored first, so that the finished video pays this offer.
  bind(ui.rewardWatchButton, {"NoVideoNotice.OspreyVideo", "GameManager.ShowOspreyRewarded(cash)"});
  bind(ui.nextButton, {"GameManager.LoadNextLevel"});
  bind(ui.rateButton, {"GameManager.RateOK", "GameManager.OpenURL(" + std::string(kRateAddress) + ")",
                       "UIAnimatorGame.RatePanelAnimator(out)"});
  bind(ui.laterButton, {});
  bind(ui.infoOkButton, {});
  // The control panel's play button starts the tutorial step it held back.
  bind(ui.controlPlayButton, {"GameManager.GameTutorial"});
  // The steering tiles are bound to the panel's own Settings already; they click after choosing.
  for (const auto* tile : {&ui.steeringButton, &ui.buttonsButton, &ui.tiltButton})
    (*tile)->addBinding("Game_AudioManager.ButtonPressSoundEffects");
}

}  // namespace

void buildLevelScene(engine::World& world) { buildLevelSceneFrom(world, engine::assetPath("levels")); }

void buildLevelSceneFrom(engine::World& world, const std::filesystem::path& levelFolder) {
  buildLevelSceneFrom(world, LevelSceneContent{levelFolder, fleetCars()});
}

void buildLevelSceneFrom(engine::World& world, const LevelSceneContent& content) {
  for (const engine::SceneStep& step : levelSceneSteps(content)) step(world);
}

std::vector<engine::SceneStep> levelSceneSteps() {
  return levelSceneSteps(LevelSceneContent{engine::assetPath("levels"), fleetCars()});
}

std::vector<engine::SceneStep> levelSceneSteps(const LevelSceneContent& content) {
  // What one step makes and a later one wires, shared by this load's steps only.
  struct Build {
    LevelSceneContent content;
    engine::ObjectRef levelsRoot;
    int played = 0;  // the level the store asks for, read once as the levels are made
    BuiltLevels built;
    std::vector<engine::ObjectRef> cars;
    engine::Ref<engine::Camera> fireworks;
    engine::Ref<level::GameManager> gm;
  };
  auto b = std::make_shared<Build>();
  b->content = content;
  std::vector<engine::SceneStep> steps;
  // The level's sounds are the slowest thing it makes: begun first, on a
  // thread, they are ready by the time the audio step wants them.
  steps.emplace_back([](engine::World&) { prepareLevelClips(); });
  steps.emplace_back([](engine::World& w) { ads::AdsController::ensure(w); });  // kept: a run that starts here makes it
  steps.emplace_back([](engine::World& w) { addAdsStarter(w, AdsStart::AtItsOwnStartUp); });  // and starts the networks
  steps.emplace_back([](engine::World& w) { core::applyInputOptions(w); });  // the player's keys, buttons, dead zones
  steps.emplace_back([b](engine::World& w) {
    b->levelsRoot = w.createObject("Levels").ref();
    b->played = core::Prefs(w.service<platform::PreferenceStore>()).get(core::keys::Level);
  });
  for (int n = 1; n <= level::kLevelCount; ++n)
    steps.emplace_back([b, n](engine::World& w) {
      addLevel(w, *b->levelsRoot.get(), n, b->played, b->content.levelFolder, b->built);
    });
  steps.emplace_back([b](engine::World& w) {
    checkTheChosenStart(w, b->built, b->content.cars.size());
    b->cars = buildCars(w, b->content.cars);
  });
  steps.emplace_back([b](engine::World& w) {
    buildSunAndCamera(w);
    b->fireworks = buildFireworks(w);  // over the chase camera
  });
  steps.emplace_back([](engine::World& w) { buildLevelAudio(w); });
  steps.emplace_back([b](engine::World& w) {
    auto& gm = buildLevelController(w, std::move(b->built), std::move(b->cars), std::move(b->fireworks));
    b->gm = gm.refAs(&gm);
  });
  steps.emplace_back([b](engine::World& w) {
    level::GameManager& gm = *b->gm.get();
    const std::vector<engine::Ref<level::ParkingDetector>> detectors = buildLevelPlay(w, gm.levels, gm.playerCars);
    // Escape and Enter press the same buttons a tap does; the pointer to the
    // next target lies over the driving controls. The interface fills both.
    auto& keys = w.createObject("DesktopKeys").addComponent<level::DesktopKeys>();
    auto& pointer = w.createObject("TargetPointer").addComponent<level::TargetPointer>();
    const LevelInterface ui = buildLevelInterface(w, {gm, pointer, keys, detectors});
    keys.object().addComponent<level::FocusPause>().pauseButton = ui.pauseButton;  // the window losing focus
    bindLevelControls(ui);
    ui.animator->completePanel->object()
        .addComponent<level::Complete>();  // asks for the ad each time the panel comes in
    buildRewardOffer(w, ui);
    buildLevelCameraViews(w, ui, gm.fireWorksCam);
    buildDrivingAids(w, *ui.canvas.get(), ui.animator->playPanel->object());  // guide lines and parking sensors
  });
  return steps;
}

}  // namespace scenes
