// Panel transitions of both scenes: each panel's waits at time scale 1 and
// 0.0001, tokens that do nothing, transitions that overlap, the play panel's
// short out wait after a pause, the first animator and the fader.
#include <functional>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/OperationCall.h"
#include "engine/ui/PanelMotion.h"
#include "engine/ui/Rect.h"
#include "presentation/UIAnimator.h"
#include "presentation/UIAnimatorGame.h"
#include "presentation/UIFader.h"
#include "support/LevelPanels.h"
#include "support/WorldFixture.h"

namespace {

using engine::ui::PanelMotion;
using presentation::UIAnimator;
using presentation::UIAnimatorGame;

// One world holds the level's animator, the menu's animator and the fader together, so a test can
// drive any of them without loading a scene.
class Transitions : public testing_support::WorldFixture {
 protected:
  // The order matters: panels are made under the canvas, and addLevelPanels takes the finished
  // game animator, whose panel fields the tests then read.
  Transitions() {
    build([this](engine::World& w) {
      engine::Object& canvas = w.createObject("Canvas");
      canvas.addComponent<engine::ui::Canvas>();
      canvas.addComponent<engine::ui::Rect>();
      game = &w.createObject("Animators").addComponent<UIAnimatorGame>();
      menu = &w.createObject("MenuAnimator").addComponent<UIAnimator>();
      fader = &w.createObject("Fader").addComponent<presentation::UIFader>();
      testing_support::addLevelPanels(w, canvas, *game);
      menu->mainPanel = testing_support::makePanel(w, canvas, "MainPanel");
    });
  }
  // Runs until the game time has moved on by `seconds`, with unscaled steps
  // long enough that a wait at time scale 0.0001 costs few frames.
  void runGameSeconds(double seconds) {
    const double until = world.time().time + seconds;
    // Aims at no more than about 200 frames per call, but never steps below 1/60 s. For 2 game
    // seconds at scale 0.0001 a step is 2 / 200 / 0.0001 = 100 unscaled seconds, or 0.01 game
    // seconds; at scale 1 it stays 1/60 s and takes about 120 frames. The time scale must be above
    // zero, or game time would never reach the end.
    const double stepLength = std::max(1.0 / 60, seconds / 200 / world.time().timeScale);
    while (world.time().time < until - 1e-9) step(1, stepLength);
  }
  // Two overloads, since the animators' fields are Refs while a panel looked up by path is a plain
  // pointer.
  bool active(const engine::Ref<PanelMotion>& p) const { return p->object().activeSelf(); }
  bool active(const PanelMotion* p) const { return p->object().activeSelf(); }

  UIAnimatorGame* game = nullptr;
  UIAnimator* menu = nullptr;
  presentation::UIFader* fader = nullptr;
};

struct LevelPanel {
  const char* name;
  const char* operation;  // called by name, as the scene's buttons do
  const char* panel;      // its object under the canvas
  // Both in game seconds, counted from the call: inWait until the in animation begins, outWait
  // until the object is switched off.
  double inWait, outWait;
};
// GoogleTest finds this by argument-dependent lookup and prints the panel's name in place of the
// struct's raw bytes.
void PrintTo(const LevelPanel& p, std::ostream* os) { *os << p.name; }

class LevelPanels : public Transitions, public testing::WithParamInterface<std::tuple<LevelPanel, float>> {};

TEST_P(LevelPanels, InComesAfterItsWaitAndOutDeactivatesAfterItsWait) {
  const LevelPanel p = std::get<0>(GetParam());
  const float scale = std::get<1>(GetParam());
  // Only the time scale changes here, not the stored Pause flag, so the play panel keeps its 2 s
  // out wait in the slowed runs too.
  world.setTimeScale(scale);
  PanelMotion* panel = world.findByPath(std::string("Canvas/") + p.panel)->getComponent<PanelMotion>();
  auto call = [&](const char* direction) {
    engine::OperationCall::parse(std::string("UIAnimatorGame.") + p.operation + "(" + direction + ")").callOn(*game);
  };
  call("in");
  EXPECT_TRUE(active(panel)) << "active at once, inside the call";
  // The right side is one 1/60 s frame in game time. For an inWait of 0.0001, half is 0.00005:
  // below 0.0167 at scale 1, so the check is skipped, but above 0.0000017 at scale 0.0001, so it
  // runs.
  if (p.inWait * 0.5 > scale / 60.0) {  // a wait shorter than a frame ends in the next one
    runGameSeconds(p.inWait * 0.5);
    EXPECT_EQ(panel->state(), PanelMotion::State::WaitingIn) << "still waiting at its start pose";
  }
  // Brings the total to 1.1 waits, just past the end. Where the check above was skipped, one frame
  // alone outlasts the wait.
  runGameSeconds(p.inWait * 0.6);
  EXPECT_NE(panel->state(), PanelMotion::State::WaitingIn) << "the in animation has begun";
  runGameSeconds(3);
  call("out");
  EXPECT_EQ(panel->state(), PanelMotion::State::PlayingOut) << "the out animation begins at once";
  runGameSeconds(p.outWait * 0.5);
  EXPECT_TRUE(active(panel));
  runGameSeconds(p.outWait * 0.6);
  EXPECT_FALSE(active(panel));
}

INSTANTIATE_TEST_SUITE_P(
    BothScales, LevelPanels,
    testing::Combine(testing::Values(LevelPanel{"play", "PlayPanelAnimator", "PlayPanel", 1, 2},
                                     LevelPanel{"pause", "PausePanelAnimator", "PausePanel", 0.0001, 2},
                                     LevelPanel{"fail", "FailPanelAnimator", "FailPanel", 0.0001, 2},
                                     LevelPanel{"complete", "CompletePanelAnimator", "CompletePanel", 1, 2},
                                     LevelPanel{"rate", "RatePanelAnimator", "RatePanel", 1, 2},
                                     LevelPanel{"info", "InfoPanelAnimator", "InfoPanel", 1, 2},
                                     LevelPanel{"control", "ControlPanelAnimator", "ControlPanel", 0.0001, 2}),
                     testing::Values(1.0f, 0.0001f)),
    [](const auto& caseInfo) {
      // Test names must be unique, so the scale is part of them. Comparing floats with == is exact
      // here because the parameter is the same literal 1.0f.
      return std::string(std::get<0>(caseInfo.param).name) +
             (std::get<1>(caseInfo.param) == 1.0f ? "_scale1" : "_paused");
    });

TEST_F(Transitions, OtherTokensDoNothing) {
  for (const char* token : {"In", "", "show", "OUT", "in "}) {
    SCOPED_TRACE(token);
    game->PausePanelAnimator(token);
    menu->MainAnimator(token);
    EXPECT_FALSE(active(game->pausePanel));
    EXPECT_FALSE(active(menu->mainPanel));
    // An "OUT" taken for "out" would leave a panel that is already off looking the same; a wait it
    // had started would still show in this count.
    EXPECT_EQ(world.routineCount(game->object().id()), 0u) << "no routine left running";
  }
}

// A player who leaves a screen and comes back to it before its out wait has
// run keeps it: the later "in" overtakes the "out" still waiting. An "out"
// after the last "in" still switches the panel off.
TEST_F(Transitions, AnInOvertakesAnOutStillWaitingAndALaterOutStillDeactivates) {
  struct Case {
    const char* name;
    std::function<void(const char*)> transition;
    engine::Ref<PanelMotion> panel;
    float timeScale;
    double outWait;  // game seconds
  };
  const std::vector<Case> cases = {
      {"menu main panel: PLAY then BACK", [this](const char* d) { menu->MainAnimator(d); }, menu->mainPanel, 1.0f, 2},
      {"complete panel", [this](const char* d) { game->CompletePanelAnimator(d); }, game->completePanel, 1.0f, 2},
      {"play panel: pause then resume", [this](const char* d) { game->PlayPanelAnimator(d); }, game->playPanel, 0.0001f,
       0.0002},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.setTimeScale(1.0f);
    // The play panel's short out wait follows this stored flag, so it is set along with the slow
    // time scale and cleared again for the cases at scale 1.
    core::Prefs(prefs).set(core::keys::Pause, c.timeScale == 1.0f ? 0 : 1);
    c.transition("in");
    runGameSeconds(2);
    world.setTimeScale(c.timeScale);
    c.transition("out");
    runGameSeconds(c.outWait / 4);
    c.transition("in");
    // Runs past the moment the first out would have ended. With a wait of 2 s, the in comes at 0.5
    // s and the check at 4.5 s, so an out that was not overtaken would have switched the panel off
    // at 2 s.
    runGameSeconds(c.outWait * 2);
    EXPECT_TRUE(active(c.panel)) << "back before the out wait ended: kept";
    // For the play panel only 0.0004 s have passed since the in, far less than its 1 s wait, so
    // this out has to work on a panel still waiting to come in.
    c.transition("out");
    runGameSeconds(c.outWait * 1.5);
    EXPECT_FALSE(active(c.panel)) << "an out after the last in still deactivates";
  }
}

TEST_F(Transitions, AfterAPauseThePlayPanelGoesInTwoTenThousandthsOfASecond) {
  game->PlayPanelAnimator("in");
  runGameSeconds(2);
  // The time scale stays at 1, so the short wait can come only from this flag and not from slowed
  // time.
  core::Prefs(prefs).set(core::keys::Pause, 1);
  game->PlayPanelAnimator("out");
  step(2);  // at time scale 1, 0.0002 s ends within the next frame
  EXPECT_FALSE(active(game->playPanel));
}

TEST_F(Transitions, FirstAnimatorBringsThePlayPanelAfterOneSecondAndItsMotionAfterTwo) {
  engine::Object& controller = world.createObject("GameManager");
  auto& host = controller.addComponent<engine::Behaviour>();
  // The routine runs on another object's behaviour, not on the animator. Its own 1 s delay comes
  // first, then the play panel's 1 s in wait, so the checks fall at 0.9, 1.1 and 2.1 s.
  host.startRoutine(UIAnimatorGame::Instance->FirstAnimator());
  runGameSeconds(0.9);
  EXPECT_FALSE(active(game->playPanel));
  runGameSeconds(0.2);
  EXPECT_TRUE(active(game->playPanel));
  EXPECT_EQ(game->playPanel->state(), PanelMotion::State::WaitingIn);
  runGameSeconds(1.0);
  EXPECT_NE(game->playPanel->state(), PanelMotion::State::WaitingIn);
}

TEST_F(Transitions, AnimatorsAreInTheirSlotsBeforeAnyStartUp) {
  EXPECT_EQ(UIAnimatorGame::Instance.get(), game);
  EXPECT_EQ(UIAnimator::Instance.get(), menu);
  // No frame has run yet, so the Instance slots are filled before start-up and other objects may
  // use them in theirs.
  EXPECT_FALSE(game->started());
}

TEST_F(Transitions, MenuPanelsWaitOneSecondInAndTwoOut) {
  menu->MainAnimator("in");
  // The checks at 0.9 and 1.1 s, and later at 1.9 and 2.1 s after the out, bracket each wait with
  // several frames to spare on both sides.
  runGameSeconds(0.9);
  EXPECT_EQ(menu->mainPanel->state(), PanelMotion::State::WaitingIn);
  runGameSeconds(0.2);
  EXPECT_NE(menu->mainPanel->state(), PanelMotion::State::WaitingIn);
  menu->MainAnimator("out");
  runGameSeconds(1.9);
  EXPECT_TRUE(active(menu->mainPanel));
  runGameSeconds(0.2);
  EXPECT_FALSE(active(menu->mainPanel));
}

TEST_F(Transitions, AFadeLastsOnePointZeroFiveSecondsAndSetsItsFlagsAtOnce) {
  auto* group = game->infoPanel->object().getComponent<engine::ui::OpacityGroup>();
  // Switched on directly, so no animator transition runs beside the fade.
  game->infoPanel->object().setActive(true);
  fader->Fade_Out_UI(&game->infoPanel->object());
  EXPECT_FALSE(group->interactable);
  EXPECT_FALSE(group->receivesPointer);
  runGameSeconds(0.525);
  // 0.525 s is half of 1.05 s, so a linear fade stands at 0.5. One frame changes alpha by about
  // 0.016, and the tolerance allows for nearly two.
  EXPECT_NEAR(group->alpha, 0.5f, 0.03f);
  runGameSeconds(0.6);
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  // Only alpha is put back by hand; both flags are still false from the fade out, so the fade in
  // has to set them itself.
  group->alpha = 1;
  fader->Fade_In_UI(&game->infoPanel->object());  // already opaque: still a full fade
  EXPECT_TRUE(group->interactable);
  EXPECT_TRUE(group->receivesPointer);
  EXPECT_EQ(world.routineCount(fader->object().id()), 1u);
  runGameSeconds(1.0);
  EXPECT_EQ(world.routineCount(fader->object().id()), 1u) << "runs for 1.05 s";
  runGameSeconds(0.1);
  EXPECT_EQ(world.routineCount(fader->object().id()), 0u);
}

}  // namespace
