// The window losing the focus in the game as it is built: a level in play
// pauses as its pause button does; a level already paused, won or lost, the
// menu, and a player who turned the option off are left as they are.
#include <gtest/gtest.h>

#include "core/PlayerOptions.h"
#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/Object.h"
#include "engine/input/InputState.h"
#include "level/GameManager.h"
#include "presentation/UIAnimatorGame.h"
#include "scenes/LevelScene.h"
#include "scenes/MenuScene.h"
#include "support/WorldFixture.h"

namespace {

using engine::ui::PanelMotion;
using presentation::UIAnimatorGame;

// The cases expect this scale both in a paused level and in a lost one, so the time scale alone
// does not tell the two apart; the pause key and the pause panel do.
constexpr float kFocusPausedScale = 0.0001f;

class FocusLoss : public testing_support::WorldFixture {
 protected:
  // The preferences are written before the scene is built, because the level reads them while it
  // starts. It returns once the play panel has come to rest, so a focus loss that follows meets a
  // level in play and not one still opening.
  void startLevel(bool pauseOnFocusLoss = true) {
    core::Prefs p(prefs);
    p.set(core::keys::Level, 12);  // no tutorial card
    p.set(core::keys::PlayerCar, 0);
    p.set(core::keys::ShowControl, 0);
    core::writeToggle(prefs, core::options::PauseOnFocusLoss, pauseOnFocusLoss);
    build(scenes::buildLevelScene);
    ASSERT_TRUE(runUntil([&] { return atRest(animator().playPanel); }, 400));
  }
  // One frame in which the window loses the focus.
  void loseFocus() {
    // The flag is raised between beginFrame and step so that this step is the one to see it. The
    // second beginFrame closes that frame before the test runs on.
    runtime.input.beginFrame();
    runtime.input.focusLost = true;
    step();
    runtime.input.beginFrame();
  }
  UIAnimatorGame& animator() { return *UIAnimatorGame::Instance.get(); }
  // A panel counts as at rest only when it is both active and finished moving, so a hidden one
  // does not pass.
  static bool atRest(const engine::Ref<PanelMotion>& panel) {
    return panel->object().activeInHierarchy() && panel->state() == PanelMotion::State::AtRest;
  }
  // True as soon as the panel is active, even while it is still moving in; atRest is the stricter
  // test.
  bool pausePanelUp() { return animator().pausePanel->object().activeInHierarchy(); }
  int pauseKey() { return core::Prefs(prefs).get(core::keys::Pause); }
  float timeScale() const { return world.time().timeScale; }

  host::GameSystems& runtime = gameHost.addGameSystems();
};

TEST_F(FocusLoss, PausesALevelInPlayAsThePauseButtonDoes) {
  startLevel();
  loseFocus();
  EXPECT_EQ(pauseKey(), 1);
  EXPECT_FLOAT_EQ(timeScale(), kFocusPausedScale);
  EXPECT_TRUE(runtime.audio.paused());
  EXPECT_TRUE(pausePanelUp()) << "the pause button's own panel call";
}

TEST_F(FocusLoss, LeavesAPausedLevelPaused) {
  startLevel();
  loseFocus();
  // The second loss comes only after the panel has settled. loseFocus runs a single step, so a
  // panel sent in again would still be moving when atRest is checked.
  ASSERT_TRUE(runUntil([&] { return atRest(animator().pausePanel); }, 400));
  loseFocus();
  EXPECT_TRUE(atRest(animator().pausePanel)) << "the pause panel was sent in again";
  EXPECT_FLOAT_EQ(timeScale(), kFocusPausedScale);
}

// In the lost case LevelFail has already slowed the game to the paused scale, so there it is the
// hidden panel and the pause key at 0 that show no pause was added.
TEST_F(FocusLoss, LeavesAWonOrLostLevelAlone) {
  const struct {
    const char* name;
    void (*end)(level::GameManager&);
    float timeScale;
  } cases[] = {
      {"won, its panels still to come", [](level::GameManager& gm) { gm.LevelComplete(); }, 1.0f},
      {"parking under way", [](level::GameManager&) { level::GameManager::levelComplete = true; }, 1.0f},
      {"lost", [](level::GameManager& gm) { gm.LevelFail(); }, kFocusPausedScale},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the first case builds the scene. The later ones load it again and rely on the
    // preferences startLevel stored, with start-up clearing what the case before left behind.
    if (world.sceneCount() == 0)
      startLevel();
    else {
      world.loadSceneNow(0);  // a fresh start, as a restart loads it
      ASSERT_TRUE(runUntil([&] { return atRest(animator().playPanel); }, 400));
    }
    c.end(*level::GameManager::Instance.get());
    step();
    loseFocus();
    EXPECT_FALSE(pausePanelUp());
    EXPECT_EQ(pauseKey(), 0);
    EXPECT_FLOAT_EQ(timeScale(), c.timeScale);
  }
}

TEST_F(FocusLoss, TheOptionOffLeavesTheLevelInPlay) {
  startLevel(false);
  loseFocus();
  EXPECT_FALSE(pausePanelUp());
  EXPECT_EQ(pauseKey(), 0);
  EXPECT_FLOAT_EQ(timeScale(), 1.0f);
}

TEST_F(FocusLoss, LeavesTheMenuAsItIs) {
  build(scenes::buildMenuScene);
  step(30);
  // This counts world events, and is taken after 30 steps so that what the menu does on opening is
  // not put down to the focus loss. The five steps after the loss give a delayed reaction time to
  // show.
  const std::size_t panelsBefore = world.events().size();
  loseFocus();
  step(5);
  EXPECT_FLOAT_EQ(timeScale(), 1.0f);
  EXPECT_FALSE(runtime.audio.paused());
  EXPECT_EQ(pauseKey(), 0);
  EXPECT_EQ(world.events().size(), panelsBefore) << "the menu did something (a scene load, a quit)";
}

}  // namespace
