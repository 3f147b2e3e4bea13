// The steering choice in both scenes, through the game's own menu and a small
// level scene at their build indexes (0 the menu, 1 the level): each tile
// tapped as a player taps it, what it stores and marks and what it does to the
// vehicle controller's two flags; values no mode has; the kept menu Settings
// through a level and back; "show at start" and the level it opens next.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>

#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/Object.h"
#include "engine/OperationCall.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelMotion.h"
#include "engine/ui/Rect.h"
#include "engine/vehicle/VehicleController.h"
#include "menu/UIManager.h"
#include "presentation/Settings.h"
#include "presentation/UIAnimator.h"
#include "presentation/UIAnimatorGame.h"
#include "scenes/CarFleet.h"
#include "scenes/LevelScene.h"
#include "scenes/MenuScene.h"
#include "support/SmallLevelScene.h"
#include "support/WorldFixture.h"

namespace {

using engine::Object;
using engine::ui::PanelMotion;
using engine::vehicle::VehicleController;
using presentation::Settings;

enum class Scene { Menu = 0, Level = 1 };
const char* nameOf(Scene s) { return s == Scene::Menu ? "Menu" : "Level"; }
void PrintTo(Scene s, std::ostream* os) { *os << nameOf(s); }

constexpr const char* kTiles[] = {"Steering", "Buttons", "Tilt"};
struct Flags {
  bool wheel, tilt;
  bool operator==(const Flags&) const = default;
};
// Both on: no mode leaves them so, and every mode changes at least one.
constexpr Flags kNoModesFlags{true, true};
constexpr Flags kModeFlags[] = {{true, false}, {false, false}, {false, true}};

class SteeringChoice : public testing_support::WorldFixture {
 protected:
  SteeringChoice() {
    world.provide<platform::PreferenceStore>(&store);
    runtime.input.windowSize = {1920, 1080};  // reference pixels are window pixels
    addScene([](engine::World& w) { scenes::buildMenuSceneFrom(w, scenes::MenuSceneContent{scenes::fleetCars()}); });
    addScene([](engine::World& w) {
      scenes::buildLevelSceneFrom(w, scenes::LevelSceneContent{testing_support::smallLevelFolder(),
                                                               std::span(scenes::fleetCars()).first(1)});
    });
    stored().set(core::keys::Level, 1);
    stored().set(core::keys::PlayerCar, 0);
    // A player who gave consent: the consent screen would make the buttons the steering.
    stored().set(core::keys::Privacy, 1);
  }

  core::Prefs stored() { return core::Prefs(store); }

  // Loads the scene (at the end of this frame, as a game's load is) and runs its start-up.
  void go(Scene scene) {
    if (world.activeScene() < 0)
      world.loadSceneNow(static_cast<int>(scene));
    else {
      world.loadScene(static_cast<int>(scene));
      step();
    }
    step();
  }
  // The Settings whose tiles are on screen once showTiles has run.
  Settings& settingsOf(Scene scene) {
    if (scene == Scene::Menu) return *Settings::Instance(world);
    return *world.findByPath("Canvas/ControlPanel")->getComponent<Settings>();
  }
  // Brings the tiles on screen and waits till they rest there: the menu's
  // settings card by its button's operation, the level's control panel as
  // its start-up brings it in (ShowControl 1).
  void showTiles(Scene scene) {
    PanelMotion* panel = nullptr;
    if (scene == Scene::Menu) {
      auto& animator = *world.findFirst<presentation::UIAnimator>();
      animator.SettingsAnimator("in");
      panel = animator.setingsPanel.get();
    } else {
      panel = world.findFirst<presentation::UIAnimatorGame>()->controlPanel.get();
    }
    ASSERT_TRUE(runUntil([&] { return panel->state() == PanelMotion::State::AtRest; }, 600))
        << panel->object().path() << " never came to rest";
  }
  // A finger down and up at the middle of the object, over two frames.
  void tap(const Object& o) {
    glm::vec2 corners[4];
    o.getComponent<engine::ui::Rect>()->worldCorners(corners);
    const glm::vec2 at = (corners[0] + corners[2]) * 0.5f;
    runtime.input.beginFrame();
    runtime.input.pointerDown(1, at);
    step();
    runtime.input.beginFrame();
    runtime.input.pointerUp(1, at);
    step();
    runtime.input.beginFrame();
  }
  void tapTile(Scene scene, int mode) {
    const Object& option = *settingsOf(scene).controls.at(static_cast<std::size_t>(mode)).get();
    tap(*option.parent());  // the tile: the middle of it is its icon, over the background's button
  }

  // One character an option: '+' active (active sprite, pure green), '-'
  // inactive (inactive sprite, pure red), '?' anything else.
  static std::string marking(const Settings& s) {
    std::string out;
    for (std::size_t i = 0; i < s.controls.size(); ++i) {
      const auto* face = s.controls[i]->getComponent<engine::ui::Image>();
      const auto* back = s.controls_BG.at(i)->getComponent<engine::ui::Image>();
      if (face->sprite == s.activeSprite && back->color == Settings::kActiveColor)
        out += '+';
      else if (face->sprite == s.inActiveSprite && back->color == Settings::kInactiveColor)
        out += '-';
      else
        out += '?';
    }
    return out;
  }
  static std::string onlyActive(int mode) {
    std::string out = "---";
    out[static_cast<std::size_t>(mode)] = '+';
    return out;
  }
  static Flags flags() { return {VehicleController::useSteeringWheel, VehicleController::useAccelerometer}; }
  static void setFlags(Flags f) {
    VehicleController::useSteeringWheel = f.wheel;
    VehicleController::useAccelerometer = f.tilt;
  }
  bool panelUp(PanelMotion* panel) const { return panel->object().activeSelf(); }

  testing_support::CountingStore store;
  host::GameSystems& runtime = gameHost.addGameSystems();
};

// [choosing a mode] -----------------------------------------------------------

class ChoosingAMode : public SteeringChoice, public testing::WithParamInterface<std::tuple<Scene, int>> {};

TEST_P(ChoosingAMode, StoresItMarksItAloneAndSetsTheFlagsOnlyInTheLevel) {
  const auto [scene, mode] = GetParam();
  const int before = (mode + 1) % 3;
  stored().set(core::keys::ControlSelected, before);
  stored().set(core::keys::ShowControl, 1);
  go(scene);
  showTiles(scene);
  Settings& settings = settingsOf(scene);
  EXPECT_EQ(marking(settings), onlyActive(before)) << "start-up marks the stored choice";
  setFlags(kNoModesFlags);

  tapTile(scene, mode);
  EXPECT_EQ(stored().get(core::keys::ControlSelected), mode);
  EXPECT_EQ(marking(settings), onlyActive(mode));
  EXPECT_EQ(flags(), scene == Scene::Level ? kModeFlags[mode] : kNoModesFlags)
      << "the level steers the new way at once; the menu leaves it to the next level's start";
  EXPECT_EQ(settings.controlnumber, before) << "only ControlChecker writes it";
}

INSTANTIATE_TEST_SUITE_P(, ChoosingAMode,
                         testing::Combine(testing::Values(Scene::Menu, Scene::Level), testing::Range(0, 3)),
                         [](const auto& caseInfo) {
                           return std::string(nameOf(std::get<0>(caseInfo.param))) +
                                  kTiles[std::get<1>(caseInfo.param)];
                         });

class AChoiceInTheMenu : public SteeringChoice, public testing::WithParamInterface<int> {};

TEST_P(AChoiceInTheMenu, IsWhatTheNextLevelStartsWith) {
  const int mode = GetParam();
  stored().set(core::keys::ControlSelected, (mode + 2) % 3);
  stored().set(core::keys::ShowControl, 1);
  go(Scene::Menu);
  showTiles(Scene::Menu);
  setFlags(kNoModesFlags);
  tapTile(Scene::Menu, mode);
  ASSERT_EQ(flags(), kNoModesFlags);

  go(Scene::Level);
  EXPECT_EQ(flags(), kModeFlags[mode]);
  showTiles(Scene::Level);
  EXPECT_EQ(marking(settingsOf(Scene::Level)), onlyActive(mode)) << "the level's panel marks what the menu stored";
}
INSTANTIATE_TEST_SUITE_P(, AChoiceInTheMenu, testing::Range(0, 3),
                         [](const auto& caseInfo) { return std::string(kTiles[caseInfo.param]); });

class TheModeInUse : public SteeringChoice, public testing::WithParamInterface<Scene> {};

TEST_P(TheModeInUse, ChosenAgainIsMarkedAgainAndStoredAgain) {
  const Scene scene = GetParam();
  stored().set(core::keys::ControlSelected, 1);
  stored().set(core::keys::ShowControl, 1);
  go(scene);
  showTiles(scene);
  Settings& settings = settingsOf(scene);
  // Spoil the marking, as if something else had drawn over it: a choice that
  // skipped the mode already in use would leave it so.
  for (std::size_t i = 0; i < 3; ++i) {
    settings.controls[i]->getComponent<engine::ui::Image>()->sprite = nullptr;
    settings.controls_BG[i]->getComponent<engine::ui::Image>()->color = engine::Color{0, 0, 1, 1};
  }
  store.intWrites.clear();

  tapTile(scene, 1);
  EXPECT_EQ(marking(settings), "-+-");
  EXPECT_EQ(store.intWrites["ControlSelected"], 1);
  EXPECT_EQ(stored().get(core::keys::ControlSelected), 1);
}
INSTANTIATE_TEST_SUITE_P(, TheModeInUse, testing::Values(Scene::Menu, Scene::Level),
                         [](const auto& caseInfo) { return std::string(nameOf(caseInfo.param)); });

// [the stored choice at start] ------------------------------------------------

struct StartCase {
  const char* name;
  Scene scene;
  std::optional<int> stored;
  const char* marked;
  Flags flagsAfter;  // from kNoModesFlags before the scene loads
};
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }
class TheStoredChoice : public SteeringChoice, public testing::WithParamInterface<StartCase> {};

TEST_P(TheStoredChoice, IsMarkedAtStartAndTheLevelSteersByIt) {
  const StartCase c = GetParam();
  if (c.stored) stored().set(core::keys::ControlSelected, *c.stored);
  stored().set(core::keys::ShowControl, 1);
  setFlags(kNoModesFlags);
  go(c.scene);
  showTiles(c.scene);
  const Settings& settings = settingsOf(c.scene);
  EXPECT_EQ(marking(settings), c.marked);
  EXPECT_EQ(settings.controlnumber, c.stored.value_or(0));
  EXPECT_EQ(flags(), c.flagsAfter);
  EXPECT_EQ(stored().get(core::keys::ControlSelected), c.stored.value_or(0)) << "a value no mode has stays stored";
}

INSTANTIATE_TEST_SUITE_P(, TheStoredChoice,
                         testing::Values(
                             // The consent screen stores 1 on a first start: a new player steers by buttons.
                             StartCase{"FirstStartButtons", Scene::Menu, 1, "-+-", kNoModesFlags},
                             StartCase{"MenuAbsentIsTheWheel", Scene::Menu, std::nullopt, "+--", kNoModesFlags},
                             StartCase{"MenuTilt", Scene::Menu, 2, "--+", kNoModesFlags},
                             StartCase{"MenuSeven", Scene::Menu, 7, "---", kNoModesFlags},
                             StartCase{"MenuMinusOne", Scene::Menu, -1, "---", kNoModesFlags},
                             StartCase{"LevelWheel", Scene::Level, 0, "+--", kModeFlags[0]},
                             StartCase{"LevelButtons", Scene::Level, 1, "-+-", kModeFlags[1]},
                             StartCase{"LevelTilt", Scene::Level, 2, "--+", kModeFlags[2]},
                             StartCase{"LevelSeven", Scene::Level, 7, "---", kNoModesFlags},
                             StartCase{"LevelMinusOne", Scene::Level, -1, "---", kNoModesFlags}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(SteeringChoice, AStoredSevenLeavesTheFlagsAsTheyWereWhicheverTheyWere) {
  stored().set(core::keys::ControlSelected, 7);
  stored().set(core::keys::ShowControl, 1);
  setFlags({false, false});
  go(Scene::Level);
  EXPECT_EQ(flags(), (Flags{false, false}));
}

// [the kept Settings] ---------------------------------------------------------

TEST_F(SteeringChoice, TheMenusSettingsIsKeptThroughALevelAndTakesTheNewCardsOptions) {
  stored().set(core::keys::ShowControl, 1);
  go(Scene::Menu);
  Settings* kept = Settings::Instance(world);
  ASSERT_NE(kept, nullptr);

  go(Scene::Level);
  EXPECT_EQ(Settings::Instance(world), kept) << "kept across the load, and not the level panel's own";
  showTiles(Scene::Level);
  EXPECT_EQ(Settings::Instance(world), kept);

  go(Scene::Menu);
  ASSERT_EQ(Settings::Instance(world), kept);
  ASSERT_EQ(kept->controls.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const std::string tile = std::string("Canvas/SettingsPanel/Controls/") + kTiles[i];
    EXPECT_EQ(kept->controls[i].get(), world.findByPath(tile + "/Option"));
    EXPECT_EQ(kept->controls_BG[i].get(), world.findByPath(tile + "/Background"));
  }
  EXPECT_EQ(&kept->controlToggle->object(), world.findByPath("Canvas/SettingsPanel/Controls/ShowAtStart"));
  EXPECT_EQ(marking(*kept), "+--") << "the menu's start-up marked the new card";

  showTiles(Scene::Menu);
  tapTile(Scene::Menu, 2);
  EXPECT_EQ(marking(*kept), "--+");
  EXPECT_EQ(stored().get(core::keys::ControlSelected), 2);
  EXPECT_TRUE(logTexts(engine::LogLevel::Error).empty()) << logTexts(engine::LogLevel::Error).front();
}

TEST_F(SteeringChoice, ARunThatStartsInTheLevelLeavesTheMenuAFreshSettingsOfItsOwn) {
  stored().set(core::keys::ShowControl, 1);
  go(Scene::Level);
  showTiles(Scene::Level);
  EXPECT_EQ(Settings::Instance(world), nullptr) << "the level panel's Settings serves its own buttons only";

  go(Scene::Menu);
  Settings* menus = Settings::Instance(world);
  ASSERT_NE(menus, nullptr);
  EXPECT_FALSE(menus->ownPanelOnly);
  EXPECT_EQ(&menus->object(), world.findByPath("Settings"));
  EXPECT_EQ(world.findByPath("Canvas/ControlPanel"), nullptr) << "the level's panel went with its scene";
  EXPECT_EQ(marking(*menus), "+--");
}

// [show at start] ---------------------------------------------------------

struct ShowCase {
  const char* name;
  Scene scene;
  int storedBefore;
  int storedAfter;        // once the box is tapped
  bool controlPanelNext;  // the next level brings its control panel in
};
void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }
class ShowAtStartBox : public SteeringChoice, public testing::WithParamInterface<ShowCase> {};

TEST_P(ShowAtStartBox, OpensAsStoredStoresItsStateAndDecidesHowTheNextLevelOpens) {
  const ShowCase c = GetParam();
  stored().set(core::keys::ShowControl, c.storedBefore);
  store.intWrites.clear();
  go(c.scene);
  showTiles(c.scene);
  engine::ui::Toggle& box = *settingsOf(c.scene).controlToggle.get();
  EXPECT_EQ(box.isOn(), c.storedBefore == 1) << "the box shows what is stored";
  EXPECT_EQ(store.intWrites["ShowControl"], 0) << "building and showing it write nothing";

  tap(box.object());
  EXPECT_EQ(box.isOn(), c.storedAfter == 1);
  EXPECT_EQ(stored().get(core::keys::ShowControl), c.storedAfter);

  go(Scene::Level);  // level 1, whose tutorial step has a prompt
  auto& animator = *world.findFirst<presentation::UIAnimatorGame>();
  EXPECT_EQ(panelUp(animator.controlPanel.get()), c.controlPanelNext);
  EXPECT_EQ(panelUp(animator.infoPanel.get()), !c.controlPanelNext) << "the tutorial step, or the control panel";
}

INSTANTIATE_TEST_SUITE_P(, ShowAtStartBox,
                         testing::Values(ShowCase{"MenuOff", Scene::Menu, 1, 0, false},
                                         ShowCase{"MenuOn", Scene::Menu, 0, 1, true},
                                         ShowCase{"LevelOff", Scene::Level, 1, 0, false}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// [the menu without Settings] ---------------------------------------------

class MenuWithoutSettings : public testing_support::WorldFixture {};

TEST_F(MenuWithoutSettings, TheMenuControllersStartUpSaysWhatIsSkipped) {
  build([](engine::World& w) { w.createObject("UIManager").addComponent<menu::UIManager>(); });
  step();
  EXPECT_THAT(logTexts(engine::LogLevel::Error),
              testing::Contains(testing::AllOf(testing::HasSubstr("no Settings"), testing::HasSubstr("not marked"))));
}

}  // namespace
