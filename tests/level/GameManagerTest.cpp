// The level controller's start-up against a small level scene: 45 empty
// levels with their start points, three cars, the heads-up texts, the level
// animator's panels and a chase camera. Each case sets the store, builds the
// scene and runs the first frame (or more), as a load of the level scene does.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/Math.h"
#include "engine/OperationCall.h"
#include "engine/ui/PanelMotion.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "level/GameManager.h"
#include "presentation/UIAnimatorGame.h"
#include "support/SmallLevelScene.h"

namespace {

using engine::Object;
using engine::vehicle::VehicleController;
using level::GameManager;
using presentation::UIAnimatorGame;

// Radians between two rotations.
float angleBetween(const engine::Quat& a, const engine::Quat& b) {
  // The dot product of two unit quaternions is the cosine of half the angle between them, hence
  // the doubling: 0.7071 gives 2 * 0.785, about 1.57 radians or 90 degrees. The absolute value is
  // needed because q and -q are the same rotation, and the cap at 1 keeps a rounding excess from
  // turning acos into NaN.
  return 2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b))));
}

// Adds nothing to the shared scene; it gives these cases their suite name and is the base of the
// parameterised suites below.
class LevelStartUp : public testing_support::SmallLevelScene {};
using testing_support::startEuler;
using testing_support::startPosition;

// The checks stand between building and the first step to separate the two phases: building runs
// creation, which already resets the time scale, while the instance slot stays empty until the
// step runs start-up.
TEST_F(LevelStartUp, CreationSetsTheTimeScaleBeforeAnyStartUp) {
  world.setTimeScale(0.0001f);         // a failed level left the game slowed down
  stored().set(core::keys::Level, 1);  // the scene's builder starts only a level that exists
  buildScene();
  EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
  EXPECT_EQ(GameManager::Instance.get(), nullptr) << "the slot is filled by start-up, not creation";
  step();
  EXPECT_EQ(GameManager::Instance.get(), manager);
}

// Levels are numbered from 1 and cars from 0, so level 17 is levels[16] while car 2 is
// playerCars[2]. The loops go over the whole lists, so a second level or car left active fails
// too.
TEST_F(LevelStartUp, ActivatesTheChosenLevelAndCarOnItsStartPoint) {
  startLevel(17, 2);
  for (int n = 1; n <= 45; ++n) EXPECT_EQ(manager->levels[n - 1]->activeSelf(), n == 17) << "level " << n;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(manager->playerCars[i]->activeSelf(), i == 2) << "car " << i;
  Object& car = *manager->playerCars[2].get();
  EXPECT_NEAR(glm::distance(car.transform().position(), startPosition(17)), 0, 1e-5);
  // The tolerance is in radians: 0.01 is a little over half a degree.
  EXPECT_NEAR(angleBetween(car.transform().rotation(), engine::quatFromEuler(startEuler(17))), 0, 0.01)
      << "the start point's rotation replaces the car's own, pitch included";
  EXPECT_EQ(chase->target(), &car);
  EXPECT_EQ(manager->playerCar(), &car);
  EXPECT_EQ(text(manager->levelIndicator), "17");
}

// The currency is negative to show that the text carries the sign and that the count is not raised
// to zero.
TEST_F(LevelStartUp, ShowsTheStoredCounts) {
  stored().set(core::keys::Currency, -250);
  stored().set(core::keys::Skip, 4);
  startLevel(2);
  EXPECT_EQ(text(manager->upperBandCurrency), "-250");
  EXPECT_EQ(text(manager->skipIndicator), "4");
}

struct ChanceCase {
  const char* name;
  // Without a value the key is left absent, which is a different starting point from a stored 0
  // even though both end up shown as 1.
  std::optional<int> storedBefore;
  int shown;
  int writes;  // of Chance, by start-up
};
class Chances : public LevelStartUp, public testing::WithParamInterface<ChanceCase> {};

// An absent or zero count is raised to 1 and written back once; a count of 3 is taken over without
// a write.
TEST_P(Chances, LoadIntoTheClassWideCountAndTheText) {
  const ChanceCase c = GetParam();
  if (c.storedBefore) stored().set(core::keys::Chance, *c.storedBefore);
  // Cleared after the test's own set, which would otherwise be counted as a write by start-up and
  // spoil the expected 0 for a stored 3.
  store.intWrites.clear();
  startLevel(4);
  EXPECT_EQ(stored().get(core::keys::Chance), c.shown);
  EXPECT_EQ(GameManager::noOfChances.get(), c.shown);
  EXPECT_EQ(text(manager->chanceIndicator), std::to_string(c.shown));
  EXPECT_EQ(store.intWrites["Chance"], c.writes);
}
// The last argument names each case after its name field, so those names must be unique and hold
// only characters that are valid in a test name.
INSTANTIATE_TEST_SUITE_P(, Chances,
                         testing::Values(ChanceCase{"absent", std::nullopt, 1, 1}, ChanceCase{"zero", 0, 1, 1},
                                         ChanceCase{"three", 3, 3, 0}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// The outcome flags are class-wide and the pause is stored, so all three outlive a scene. They are
// set to the wrong values first, so that the expected ones can only come from start-up.
TEST_F(LevelStartUp, ClearsTheOutcomeFlagsAndThePauseLeftByTheLastLevel) {
  GameManager::levelFail = true;
  GameManager::levelComplete = true;
  stored().set(core::keys::Pause, 1);
  startLevel(5);
  EXPECT_FALSE(GameManager::levelFail.get());
  EXPECT_FALSE(GameManager::levelComplete.get());
  EXPECT_EQ(stored().get(core::keys::Pause), 0);
}

// The flags before start-up are part of the case because an unknown mode keeps them, and because a
// known mode is only proved when both flags had to change.
struct ControlCase {
  int controlSelected;
  bool wheelBefore, tiltBefore;
  bool wheelAfter, tiltAfter;
};
class ControlModes : public LevelStartUp, public testing::WithParamInterface<ControlCase> {};

TEST_P(ControlModes, SetTheTwoSteeringFlags) {
  const ControlCase c = GetParam();
  VehicleController::useSteeringWheel = c.wheelBefore;
  VehicleController::useAccelerometer = c.tiltBefore;
  stored().set(core::keys::ControlSelected, c.controlSelected);
  startLevel(4);
  EXPECT_EQ(VehicleController::useSteeringWheel.get(), c.wheelAfter);
  EXPECT_EQ(VehicleController::useAccelerometer.get(), c.tiltAfter);
}
// Modes 0, 1 and 2 each start from the opposite of both expected flags, so a flag that start-up
// failed to write shows up. Mode 7 runs from both set and both clear, which tells keeping the
// flags from setting them to a fixed value.
INSTANTIATE_TEST_SUITE_P(, ControlModes,
                         testing::Values(ControlCase{0, false, true, true, false},
                                         ControlCase{1, true, true, false, false},
                                         ControlCase{2, true, false, false, true},
                                         ControlCase{7, true, true, true, true},  // unknown: both kept
                                         ControlCase{7, false, false, false, false}));

// The stored showControl picks the opening: 0 takes the tutorial step, with the play panel
// following after a second, 1 brings the control panel, and the other values tried, 2 and -1,
// bring neither.
struct OpeningCase {
  const char* name;
  int showControl;
  int level;
  bool controlPanel;   // comes in at start-up
  bool playPanelAt1s;  // active 1 s of game time later
  bool infoPanel;
  const char* prompt;  // the info panel's text; "" when untouched
};
class Openings : public LevelStartUp, public testing::WithParamInterface<OpeningCase> {};

// The two runs bracket the one-second delay: the play panel must still be hidden at 0.95 s and its
// final state is read at 1.05 s.
TEST_P(Openings, OpenTheControlPanelOrTheTutorialStep) {
  const OpeningCase c = GetParam();
  stored().set(core::keys::ShowControl, c.showControl);
  startLevel(c.level);
  EXPECT_EQ(active(animator->controlPanel), c.controlPanel);
  EXPECT_EQ(active(animator->infoPanel), c.infoPanel) << "the info panel is active at once";
  EXPECT_EQ(infoText->text, c.prompt);
  EXPECT_FALSE(active(animator->playPanel));
  runGameSeconds(0.95);
  EXPECT_FALSE(active(animator->playPanel)) << "not before 1 s";
  runGameSeconds(0.1);
  EXPECT_EQ(active(animator->playPanel), c.playPanelAt1s);
}

// The prompts are compared whole, so a change to the controller's wording, blanks or line breaks
// has to be made here as well.
const char* const kWelcome =
    "Hey! Welcome New User. \n This is Beginnner Level, So, hitting will not fail the Level. \n You have to Learn how "
    "to Avoid the hurdles";
const char* const kPracticeOver = "Now Practice is Over. If you get hit, You will lose the level";
const char* const kReverse = "Reverse Your Car";

// Levels 2, 4, 8 and 45 have no prompt, yet their play panel still comes in. The control panel and
// neither cases use levels 1 and 3, which do have prompts, so an empty text there shows that the
// tutorial step did not run.
INSTANTIATE_TEST_SUITE_P(, Openings,
                         testing::Values(OpeningCase{"Tutorial1", 0, 1, false, true, true, kWelcome},
                                         OpeningCase{"Tutorial3", 0, 3, false, true, true, kPracticeOver},
                                         OpeningCase{"Tutorial7", 0, 7, false, true, true, kReverse},
                                         OpeningCase{"Tutorial9", 0, 9, false, true, true, kReverse},
                                         OpeningCase{"Tutorial11", 0, 11, false, true, true, kReverse},
                                         OpeningCase{"Tutorial34", 0, 34, false, true, true, kReverse},
                                         OpeningCase{"NoPrompt2", 0, 2, false, true, false, ""},
                                         OpeningCase{"NoPrompt4", 0, 4, false, true, false, ""},
                                         OpeningCase{"NoPrompt8", 0, 8, false, true, false, ""},
                                         OpeningCase{"NoPrompt45", 0, 45, false, true, false, ""},
                                         OpeningCase{"ControlPanel", 1, 1, true, false, false, ""},
                                         OpeningCase{"Neither", 2, 1, false, false, false, ""},
                                         OpeningCase{"NeitherNegative", -1, 3, false, false, false, ""}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Two line breaks make three lines. The substring pins the blank on each side of a break, which
// trimming the text would lose.
TEST_F(LevelStartUp, TheWelcomePromptBreaksIntoThreeLinesKeepingItsBlanks) {
  startLevel(1);
  EXPECT_THAT(infoText->text, testing::HasSubstr("Level. \n You"));
  EXPECT_EQ(std::count(infoText->text.begin(), infoText->text.end(), '\n'), 2);
}

// The 120 steps first show that the play panel does not come by itself after the control panel. It
// arrives only once GameTutorial has been called, again about a second later.
TEST_F(LevelStartUp, ATutorialCalledAfterTheControlPanelBringsThePlayPanel) {
  stored().set(core::keys::ShowControl, 1);
  startLevel(3);
  step(120);
  EXPECT_FALSE(active(animator->playPanel));
  // Called through its text form, so the case also covers finding the method by class and method
  // name.
  engine::OperationCall::parse("GameManager.GameTutorial").callFirstInstance(world);
  EXPECT_TRUE(active(animator->infoPanel));
  EXPECT_EQ(infoText->text, kPracticeOver);
  runGameSeconds(1.05);
  EXPECT_TRUE(active(animator->playPanel));
}

// Routines are counted by owner, so the count would be 0 here if the delayed panel were run under
// the animator instead of the controller.
TEST_F(LevelStartUp, TheFirstPanelRoutineBelongsToTheLevelController) {
  startLevel(2);
  EXPECT_EQ(world.routineCount(manager->ownerId()), 1u);
}

// The neighbours 20 and 22 are tried with 21 so that a comparison by range, in either direction,
// would fail.
struct Level21Case {
  int level;
  bool hidden;
};
class Level21Objects : public LevelStartUp, public testing::WithParamInterface<Level21Case> {};

TEST_P(Level21Objects, HideOnLevel21Only) {
  startLevel(GetParam().level);
  for (const engine::ObjectRef& o : manager->level21_Objects)
    EXPECT_EQ(o->activeSelf(), !GetParam().hidden) << o->name();
}
INSTANTIATE_TEST_SUITE_P(, Level21Objects,
                         testing::Values(Level21Case{21, true}, Level21Case{20, false}, Level21Case{22, false}));

// The five further steps would expose a report sent every frame; the one record must carry frame
// 1, the frame in which start-up ran.
TEST_F(LevelStartUp, ReportsTheStartOnceWithTheLevelNumber) {
  startLevel(12);
  step(5);
  ASSERT_EQ(analytics.records().size(), 1u);
  EXPECT_EQ(analytics.records()[0].event, "level_start");
  EXPECT_EQ(analytics.records()[0].level, 12);
  EXPECT_EQ(analytics.records()[0].frame, 1);
  EXPECT_TRUE(analytics.records()[0].data.empty());
}

struct ReportCase {
  const char* token;
  const char* event;  // nullptr: nothing reported
};
class Reports : public LevelStartUp, public testing::WithParamInterface<ReportCase> {};

// Start-up has already reported level_start, so the count is taken afresh and compared with one
// more. The reward is stored after start-up and must appear only with level_complete; the other
// events carry no data.
TEST_P(Reports, TheTokenChoosesTheEvent) {
  startLevel(6);
  stored().set(core::keys::ThisReward, 735);
  const std::size_t before = analytics.records().size();
  manager->AnalyticsSender(GetParam().token);
  if (!GetParam().event) {
    EXPECT_EQ(analytics.records().size(), before);
    return;
  }
  ASSERT_EQ(analytics.records().size(), before + 1);
  const auto& r = analytics.records().back();
  EXPECT_EQ(r.event, GetParam().event);
  EXPECT_EQ(r.level, 6);
  if (r.event == "level_complete")
    EXPECT_THAT(r.data, testing::ElementsAre(std::pair<std::string, std::int64_t>("Reward", 735)));
  else
    EXPECT_TRUE(r.data.empty());
}
// "Start" beside "start" shows that the token is matched by case, and an unknown or empty token
// reports nothing.
INSTANTIATE_TEST_SUITE_P(, Reports,
                         testing::Values(ReportCase{"start", "level_start"}, ReportCase{"complete", "level_complete"},
                                         ReportCase{"fail", "level_fail"}, ReportCase{"Start", nullptr},
                                         ReportCase{"skip", nullptr}, ReportCase{"", nullptr}));

// Level 46 becomes index 45, one past the last of the 45 entries, while car 9 is used as it stands
// against a list of three. Both errors must be logged, since a bad level must not stop the car
// from being looked up.
TEST_F(LevelStartUp, ALevelOrCarOutsideTheListsIsAnErrorNotACrash) {
  // The scene's builder refuses these itself; stored after it, only the
  // controller's start-up in the first frame meets them.
  startLevelStoredAfterBuild(46, 9);
  for (const engine::ObjectRef& lvl : manager->levels) EXPECT_FALSE(lvl->activeSelf());
  // A superset match, so further errors that follow from the missing level or car do not fail the
  // case.
  EXPECT_THAT(logTexts(engine::LogLevel::Error),
              testing::IsSupersetOf(
                  {testing::HasSubstr("levels has no entry 45"), testing::HasSubstr("playerCars has no entry 9")}));
  EXPECT_EQ(stored().get(core::keys::Pause), 0) << "the rest of start-up still runs";
}

}  // namespace
