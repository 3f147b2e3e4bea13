// Escape and Enter in the level scene as the game builds it: Escape pauses as
// the pause button does and resumes from the pause panel as its resume button
// does; Enter sends the tutorial card away as its OK does; and both keys
// leave every other panel alone.
#include <gtest/gtest.h>

#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/Object.h"
#include "engine/input/InputState.h"
#include "level/GameManager.h"
#include "presentation/UIAnimatorGame.h"
#include "scenes/LevelScene.h"
#include "support/KeyPress.h"
#include "support/WorldFixture.h"

namespace {

using engine::Key;
using engine::ui::PanelMotion;
using presentation::UIAnimatorGame;

constexpr float kPausedScale = 0.0001f;

class DesktopKeysInLevel : public testing_support::WorldFixture {
 protected:
  // Level 12 has no tutorial card; 3 has one. Control panel shown or not.
  void start(int levelNumber, bool showControls = false) {
    core::Prefs p(prefs);
    p.set(core::keys::Level, levelNumber);
    p.set(core::keys::PlayerCar, 0);
    p.set(core::keys::ShowControl, showControls ? 1 : 0);
    if (world.sceneCount() == 0)
      build(scenes::buildLevelScene);
    else
      world.loadSceneNow(0);  // a fresh start, as a restart loads it
  }
  // One frame with the key going down in it (and up again before the next).
  void press(Key key) {
    testing_support::pressForAFrame(runtime.input, key, [this] { step(); });
  }
  UIAnimatorGame& animator() { return *UIAnimatorGame::Instance.get(); }
  bool atRest(const engine::Ref<PanelMotion>& panel) {
    return panel->object().activeInHierarchy() && panel->state() == PanelMotion::State::AtRest;
  }
  bool untilAtRest(const engine::Ref<PanelMotion>& panel, int frames = 400) {
    return runUntil([&] { return atRest(panel); }, frames);
  }
  int pauseKey() { return core::Prefs(prefs).get(core::keys::Pause); }
  float timeScale() const { return world.time().timeScale; }

  host::GameSystems& runtime = gameHost.addGameSystems();
};

TEST_F(DesktopKeysInLevel, EscapePausesAsThePauseButtonDoesAndResumesFromThePausePanel) {
  start(12);
  ASSERT_TRUE(untilAtRest(animator().playPanel));
  press(Key::Escape);
  EXPECT_EQ(pauseKey(), 1);
  EXPECT_FLOAT_EQ(timeScale(), kPausedScale);
  EXPECT_TRUE(runtime.audio.paused());
  EXPECT_TRUE(animator().pausePanel->object().activeInHierarchy()) << "the pause button's own panel call";

  // While the panel waits its second to come in, Escape neither resumes nor pauses again.
  press(Key::Escape);
  EXPECT_FLOAT_EQ(timeScale(), kPausedScale);
  ASSERT_TRUE(untilAtRest(animator().pausePanel));

  press(Key::Escape);
  EXPECT_FLOAT_EQ(timeScale(), 1.0f);
  EXPECT_FALSE(runtime.audio.paused());
  EXPECT_EQ(animator().pausePanel->state(), PanelMotion::State::PlayingOut);
  EXPECT_EQ(pauseKey(), 1) << "a resume leaves Pause as the resume button does";
  // Escape again while the pause panel is on its way out does nothing more.
  press(Key::Escape);
  EXPECT_FLOAT_EQ(timeScale(), 1.0f);
  EXPECT_TRUE(runUntil([&] { return !animator().pausePanel->object().activeInHierarchy(); }, 400));
  ASSERT_TRUE(untilAtRest(animator().playPanel)) << "the play panel comes back in";

  // And the game can be paused again.
  press(Key::Escape);
  EXPECT_FLOAT_EQ(timeScale(), kPausedScale);
}

TEST_F(DesktopKeysInLevel, EscapePausesOverTheTutorialCardAndEnterSendsTheCardAway) {
  start(3);
  ASSERT_TRUE(untilAtRest(animator().infoPanel));
  ASSERT_TRUE(untilAtRest(animator().playPanel));
  press(Key::Escape);
  EXPECT_FLOAT_EQ(timeScale(), kPausedScale) << "a tap reaches the pause button while the card is up";
  ASSERT_TRUE(untilAtRest(animator().pausePanel));
  press(Key::Enter);
  EXPECT_TRUE(atRest(animator().infoPanel)) << "the pause panel lies over the card: Enter leaves it";
  press(Key::Escape);
  EXPECT_FLOAT_EQ(timeScale(), 1.0f);
  EXPECT_TRUE(runUntil([&] { return !animator().pausePanel->object().activeInHierarchy(); }, 400));
  press(Key::Enter);
  EXPECT_EQ(animator().infoPanel->state(), PanelMotion::State::PlayingOut);
  EXPECT_TRUE(runUntil([&] { return !animator().infoPanel->object().activeInHierarchy(); }, 400));
}

// Panels that are answered only with their own buttons.
TEST_F(DesktopKeysInLevel, BothKeysLeaveTheControlsFailAndCompletePanelsAlone) {
  struct Case {
    const char* name;
    bool showControls;
    void (*bringIn)(level::GameManager&);
    engine::Ref<PanelMotion> UIAnimatorGame::*panel;
    float timeScale;
  };
  const Case cases[] = {
      {"controls", true, [](level::GameManager&) {}, &UIAnimatorGame::controlPanel, 1.0f},
      {"fail", false, [](level::GameManager& gm) { gm.LevelFail(); }, &UIAnimatorGame::failPanel, kPausedScale},
      {"complete", false, [](level::GameManager& gm) { gm.LevelComplete(); }, &UIAnimatorGame::completePanel, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(12, c.showControls);
    step();
    if (!c.showControls) {
      ASSERT_TRUE(untilAtRest(animator().playPanel));
    }
    c.bringIn(*level::GameManager::Instance.get());
    ASSERT_TRUE(untilAtRest(animator().*c.panel, 1200));
    const auto& panel = animator().*c.panel;
    for (Key key : {Key::Escape, Key::Enter, Key::Escape}) {
      press(key);
      EXPECT_FLOAT_EQ(timeScale(), c.timeScale);
      EXPECT_EQ(pauseKey(), 0);
      EXPECT_FALSE(animator().pausePanel->object().activeInHierarchy());
      EXPECT_TRUE(atRest(panel));
    }
  }
}

}  // namespace
