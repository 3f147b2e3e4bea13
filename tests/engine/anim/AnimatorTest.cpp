// The animator on a door-like object: "Closed" holds still, "Opening" (and
// "Slide", the same path without transitions) slides out and up while
// turning, "Bob" loops, "Ease" moves smoothly, "Turn" only turns. Poses are checked at key times and
// in between, through parameters, speed, game time and blends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/OperationCall.h"
#include "engine/anim/Animator.h"
#include "support/WorldFixture.h"

namespace {

using engine::AnimationState;
using engine::AnimationTransition;
using engine::Animator;
using engine::AnimatorController;
using engine::Vec3;

// Makes a fresh controller on every call, so a test that alters its copy leaves the others alone.
// The order matters: the first state added is the one the animator starts in, and a transition is
// refused unless its states and its parameter were added before it.
std::shared_ptr<AnimatorController> doorController() {
  auto c = std::make_shared<AnimatorController>();
  c->addBool("Open");
  c->addState(AnimationState{.name = "Closed", .position = {{0, {0, 0, 0}}}, .rotation = {{0, {0, 0, 0}}}});
  // Position has a middle key and rotation has none, so the two tracks are sampled independently:
  // at 0.75 s the position is half way up the second leg at (2, 2, 0), while the yaw is three
  // quarters of 90, 67.5.
  c->addState(AnimationState{.name = "Opening",
                             .position = {{0, {0, 0, 0}}, {0.5f, {2, 0, 0}}, {1, {2, 4, 0}}},
                             .rotation = {{0, {0, 0, 0}}, {1, {0, 90, 0}}}});
  c->addState(AnimationState{.name = "Slide",  // the same path with no way out
                             .position = {{0, {0, 0, 0}}, {0.5f, {2, 0, 0}}, {1, {2, 4, 0}}},
                             .rotation = {{0, {0, 0, 0}}, {1, {0, 90, 0}}}});
  // The last key equals the first, so the wrap at 2 s makes no jump. The loop also serves the
  // build checks below, where an end transition from it is refused.
  c->addState(AnimationState{.name = "Bob",
                             .position = {{0, {0, 0, 0}}, {1, {1, 0, 0}}, {2, {0, 0, 0}}},
                             .end = engine::EndMode::Loop});
  c->addState(AnimationState{.name = "Ease",
                             .position = {{0, {0, 0, 0}}, {1, {1, 0, 0}}},
                             .interpolation = engine::Interpolation::Smooth});
  c->addState(AnimationState{.name = "Turn", .rotation = {{0, {0, 0, 0}}, {1, {0, 90, 0}}}});
  // With no value given, the transition waits for "Open" to be true, and with no blend given the
  // new state's pose applies at once.
  c->addTransition(AnimationTransition{.from = "Closed", .to = "Opening", .parameter = "Open"});
  // The way back holds whenever "Open" is false, also when "Opening" was entered through play().
  // The blend lasts 0.5 s, which is 30 frames of 1/60 s.
  c->addTransition(AnimationTransition{
      .from = "Opening", .to = "Closed", .parameter = "Open", .value = false, .blendSeconds = 0.5f});
  return c;
}

class AnimatorTest : public testing_support::WorldFixture {
 protected:
  // Runs before each test, so parameters, speed and the current state start fresh.
  void SetUp() override {
    build([this](engine::World& w) {
      door = &w.createObject("Gate").addComponent<Animator>();
      door->setController(doorController());
    });
  }
  Vec3 position() const { return door->transform().localPosition(); }
  Vec3 euler() const { return engine::eulerFromQuat(door->transform().localRotation()); }

  // Not owned: the world holds the component, and the pointer is set while the scene is being
  // built.
  Animator* door = nullptr;
};

// The tolerance takes up the rounding of many 1/60 s steps added together. A failure is reported
// at these lines and not at the caller, which is why the table tests add a SCOPED_TRACE.
void expectNear(const Vec3& actual, const Vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// No frame is stepped here: state and parameter must be readable as soon as the controller is set.
TEST_F(AnimatorTest, StartsInTheFirstStateWithTheParametersFirstValues) {
  EXPECT_EQ(door->currentState(), "Closed");
  EXPECT_FALSE(door->getBool("Open"));
}

TEST_F(AnimatorTest, AStatesPathLandsOnItsKeysAtTheirTimes) {
  struct Case {
    int frames;
    Vec3 position;
    float yaw;
  };
  const Case cases[] = {
      {30, {2, 0, 0}, 45},     // the middle key
      {45, {2, 2, 0}, 67.5f},  // half way between the last two
      {60, {2, 4, 0}, 90},     // the last key
      {120, {2, 4, 0}, 90},    // held past it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frames << " frames");
    // Playing the state that is already current has to start it again from zero. If it went on
    // instead, the second case would stand at 30 + 45 frames, 1.25 s, and be held at (2, 4, 0)
    // instead of passing (2, 2, 0).
    door->play("Slide");
    step(c.frames);
    expectNear(position(), c.position);
    EXPECT_NEAR(euler().y, c.yaw, 1e-2f);
  }
}

TEST_F(AnimatorTest, SpeedScalesTheStatesTime) {
  struct Case {
    float speed;
    int frames;
    Vec3 position;
  };
  // State time is speed × frames / 60: 2 × 15 / 60 = 0.5 s gives the middle key, 2 × 30 / 60 = 1 s
  // the last one, 0.5 × 60 / 60 = 0.5 s the middle one again. At speed 0 the first key must still
  // be written, because the case before left the door at (2, 0, 0).
  const Case cases[] = {{2, 15, {2, 0, 0}}, {2, 30, {2, 4, 0}}, {0.5f, 60, {2, 0, 0}}, {0, 60, {0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", " << c.frames << " frames");
    door->speed = c.speed;
    door->play("Slide");
    step(c.frames);
    expectNear(position(), c.position);
  }
}

TEST_F(AnimatorTest, ItRunsOnGameTime) {
  // 60 frames are 1 s of real time but 0.5 s of game time, so the door is at the middle key and
  // not at the end.
  world.setTimeScale(0.5f);
  door->play("Slide");
  step(60);
  expectNear(position(), {2, 0, 0});
}

TEST_F(AnimatorTest, ALoopingStateStartsOverAfterItsLastKey) {
  door->play("Bob");
  // One long frame passes the end of the 2 s loop: 2.5 wraps to 0.5, half way out.
  step(1, 2.5);
  expectNear(position(), {0.5f, 0, 0});
  step(1, 1.0);  // 3.5 s: on the way back
  expectNear(position(), {0.5f, 0, 0});
  // 3.75 s wraps to 1.75, a quarter of the way from the start. This tells the way back from the
  // way out, since x was 0.5 at both earlier checks and would now be 0.75 if it were rising.
  step(1, 0.25);
  expectNear(position(), {0.25f, 0, 0});
}

TEST_F(AnimatorTest, SmoothInterpolationEasesOutOfAndIntoItsKeys) {
  door->play("Ease");
  step(1, 0.25);
  // 3 × 0.0625 - 2 × 0.015625 = 0.15625, where a linear path would give 0.25.
  expectNear(position(), {0.15625f, 0, 0});  // 3u² - 2u³ at a quarter
  step(1, 0.25);
  expectNear(position(), {0.5f, 0, 0});
  step(1, 0.5);
  expectNear(position(), {1, 0, 0});
}

TEST_F(AnimatorTest, AStateLeavesTheTrackItDoesNotHaveAlone) {
  // Set before play() and before the first frame, so that no frame of "Closed", which has a
  // position key at the origin, comes in between.
  door->transform().setLocalPosition({5, 6, 7});
  door->play("Turn");
  step(30);
  expectNear(position(), {5, 6, 7});
  EXPECT_NEAR(euler().y, 45, 1e-2f);
}

TEST_F(AnimatorTest, ABoolParameterSwitchesTheState) {
  step(5);
  EXPECT_EQ(door->currentState(), "Closed");
  door->setBool("Open", true);
  EXPECT_TRUE(door->getBool("Open"));
  step();  // the transition fires in the frame the parameter changed
  EXPECT_EQ(door->currentState(), "Opening");
  // Together with the frame that fired the transition this makes 60, exactly the 1 s of "Opening".
  // The firing frame therefore has to advance the new state too: at 59 frames the door would be at
  // y = 3.87.
  step(59);
  expectNear(position(), {2, 4, 0});
  door->setBool("Open", false);
  step();
  // The current state is the new one from the first frame of the blend, while the pose is still on
  // its way there.
  EXPECT_EQ(door->currentState(), "Closed");
  EXPECT_TRUE(door->blending());
}

// This is why the timing tests play "Slide": "Opening" would be left in the first frame while
// "Open" is false.
TEST_F(AnimatorTest, TransitionsAreCheckedEveryFrameAlsoAfterPlay) {
  door->play("Opening");  // "Open" is false: the way back to "Closed" holds at once
  step();
  EXPECT_EQ(door->currentState(), "Closed");
}

TEST_F(AnimatorTest, ABlendEasesFromThePoseItLeftIntoTheNewState) {
  door->setBool("Open", true);
  step(61);
  expectNear(position(), {2, 4, 0});
  door->setBool("Open", false);
  // 15 frames are 0.25 s, so both poses weigh one half: (2, 4, 0) and the origin give (1, 2, 0),
  // and yaw 90 and 0 give 45.
  step(15);  // half the 0.5 s blend
  expectNear(position(), {1, 2, 0});
  EXPECT_NEAR(euler().y, 45, 1e-2f);
  step(15);
  expectNear(position(), {0, 0, 0});
  // One frame more puts the time clearly beyond 0.5 s, so the check does not depend on how thirty
  // steps of 1/60 add up.
  step();
  EXPECT_FALSE(door->blending());
}

TEST_F(AnimatorTest, AHoldingStateCanMoveOnAtItsEnd) {
  auto c = std::make_shared<AnimatorController>();
  c->addState(AnimationState{.name = "Pop", .position = {{0, {0, 0, 0}}, {0.5f, {0, 1, 0}}}});
  c->addState(AnimationState{.name = "Rest", .position = {{0, {0, 1, 0}}, {1, {0, 3, 0}}}});
  // Without a parameter the transition waits for the end of "Pop" instead of a condition.
  c->addTransition(AnimationTransition{.from = "Pop", .to = "Rest"});
  // Replaces the fixture's controller, and the animator starts over in the new one's first state,
  // "Pop".
  door->setController(c);
  // 30 frames reach the last key at 0.5 s, and that pose is still shown as "Pop". The move to
  // "Rest" comes in the frame after.
  step(30);
  EXPECT_EQ(door->currentState(), "Pop");
  step();
  EXPECT_EQ(door->currentState(), "Rest");
}

TEST_F(AnimatorTest, AnInactiveAnimatorStandsStill) {
  door->play("Slide");
  step(15);
  door->object().setActive(false);
  step(30);
  door->object().setActive(true);
  step(15);
  // Only the 15 + 15 active frames count, 0.5 s in total. Counting the inactive ones would give
  // (2, 4, 0), and starting over on activation would give (1, 0, 0).
  expectNear(position(), {2, 0, 0});
}

TEST_F(AnimatorTest, AnUnknownStateLogsAnErrorNamingItAndChangesNothing) {
  door->play("Slide");
  step(30);
  door->play("Slam");
  // ElementsAre asks for exactly one error, holding both the object's and the state's name.
  EXPECT_THAT(logTexts(engine::LogLevel::Error),
              testing::ElementsAre(testing::AllOf(testing::HasSubstr("'Gate'"), testing::HasSubstr("'Slam'"))));
  EXPECT_EQ(door->currentState(), "Slide");
  // 30 + 30 frames make the full second. Had the refused call restarted "Slide", the door would be
  // at (2, 0, 0).
  step(30);  // it goes on as if nothing was asked
  expectNear(position(), {2, 4, 0});
}

TEST_F(AnimatorTest, UnknownParametersAndAMissingControllerAreLoggedNamingThem) {
  door->setBool("Ajar", true);
  // Reading an unknown parameter gives false and logs an error of its own, hence the two 'Ajar'
  // lines below.
  EXPECT_FALSE(door->getBool("Ajar"));
  Animator& bare = world.createObject("Bare").addComponent<Animator>();
  bare.play("Opening");
  // A frame with an animator that has no controller must neither fail nor add to the single error
  // its play() logged.
  step();
  EXPECT_THAT(logTexts(engine::LogLevel::Error),
              testing::ElementsAre(testing::HasSubstr("no parameter named 'Ajar'"),
                                   testing::HasSubstr("no parameter named 'Ajar'"),
                                   testing::AllOf(testing::HasSubstr("'Bare'"), testing::HasSubstr("no controller"))));
  EXPECT_EQ(door->currentState(), "Closed");
}

TEST_F(AnimatorTest, AParameterCanBeSetByItsIndex) {
  const int open = door->parameterIndex("Open");
  // An assertion that ends the test, so that a negative index is not handed on to setBoolAt().
  ASSERT_GE(open, 0);
  EXPECT_EQ(door->parameterIndex("Ajar"), -1);
  door->setBoolAt(open, true);
  EXPECT_TRUE(door->getBool("Open"));
  step();
  EXPECT_EQ(door->currentState(), "Opening");
}

TEST_F(AnimatorTest, PlayIsReachableByName) {
  // The text names the class, the operation and its argument. The call acts at once, without a
  // frame.
  engine::OperationCall::parse("Animator.Play(Slide)").callOn(*door);
  EXPECT_EQ(door->currentState(), "Slide");
}

// Each mistake is made on a complete door controller, so the rest of the call is valid and the
// message can be checked for the one thing that is wrong.
TEST(AnimatorControllerBuild, MistakesAreRefusedNamingWhatIsWrong) {
  struct Case {
    const char* what;
    std::function<void(AnimatorController&)> build;
    const char* message;
  };
  const Case cases[] = {
      {"a second state of a name", [](AnimatorController& c) { c.addState({.name = "Closed"}); }, "'Closed'"},
      {"a state without a name", [](AnimatorController& c) { c.addState({}); }, "needs a name"},
      {"keys out of order",
       [](AnimatorController& c) {
         c.addState({.name = "X", .position = {{1, {}}, {0.5f, {}}}});
       },
       "time order"},
      {"a negative key time",
       [](AnimatorController& c) {
         c.addState({.name = "X", .rotation = {{-1, {}}}});
       },
       "rotation key 0"},
      {"a transition to nowhere",
       [](AnimatorController& c) { c.addTransition({.from = "Closed", .to = "Ajar", .parameter = "Open"}); },
       "no state named 'Ajar'"},
      {"an unknown parameter",
       [](AnimatorController& c) { c.addTransition({.from = "Closed", .to = "Opening", .parameter = "Shut"}); },
       "no parameter named 'Shut'"},
      {"an end transition from a loop", [](AnimatorController& c) { c.addTransition({.from = "Bob", .to = "Closed"}); },
       "looping"},
      {"a negative blend",
       [](AnimatorController& c) {
         // States and parameter exist here, so the negative blend is the one reason left to refuse
         // it.
         c.addTransition({.from = "Closed", .to = "Opening", .parameter = "Open", .blendSeconds = -1});
       },
       "blend"},
      {"a second parameter of a name", [](AnimatorController& c) { c.addBool("Open"); }, "'Open'"},
      {"an unknown default", [](AnimatorController& c) { c.setDefaultState("Ajar"); }, "'Ajar'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto controller = doorController();
    try {
      c.build(*controller);
      // Reached when nothing was thrown. A different exception type passes the catch below and
      // fails the test as well.
      ADD_FAILURE() << "accepted";
    } catch (const engine::ProgrammerError& e) {
      EXPECT_THAT(e.what(), testing::HasSubstr(c.message));
    }
  }
}

}  // namespace
