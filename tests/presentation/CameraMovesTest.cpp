// The menu's camera moves: the four moves of AnimationController at half
// speed, its parameters cleared at creation, and the two orbits (Garage per
// frame, Camera_Rotate per second of game time) that turn position and
// facing together.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/Object.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "presentation/AnimationController.h"
#include "presentation/Camera_Rotate.h"
#include "presentation/Garage.h"
#include "support/WorldFixture.h"

namespace {

using engine::Vec3;

// The four names creation has to clear. The tests loop over this list, so a parameter missing here
// is not checked.
const char* const kParameters[] = {"main", "grg", "level", "lvlgrg"};

// A rig's controller whose parameters all begin true, so that clearing them
// shows; one resting state and the four moves, each a one-key hold.
std::shared_ptr<const engine::AnimatorController> movesBeginningTrue() {
  auto c = std::make_shared<engine::AnimatorController>();
  for (const char* p : kParameters) c->addBool(p, true);
  // Members in braces are evaluated from left to right, so the first key takes x before the
  // increment and the second key x after it. Rest runs from 0 to 1, MainToGarage from 1 to 2 and
  // so on, which gives each state its own stretch of positions.
  float x = 0;
  for (const char* s : {"Rest", "MainToGarage", "GarageToMain", "GarageToLevels", "LevelsToGarage"})
    c->addState({.name = s, .position = {{0, {x++, 0, 0}}, {1, {x, 0, 0}}}});
  return c;
}

class AnimationControllerTest : public testing_support::WorldFixture {
 protected:
  void buildRig() {
    build([this](engine::World& w) {
      engine::Object& rig = w.createObject("CameraRig");
      // The animator and its parameters have to be there before the controller's creation work
      // runs, because that work clears them through garageAnimator.
      animator = &rig.addComponent<engine::Animator>();
      animator->setController(movesBeginningTrue());
      controller = &rig.addComponent<presentation::AnimationController>();
      controller->garageAnimator = animator->refAs(animator);
    });
  }
  engine::Animator* animator = nullptr;
  presentation::AnimationController* controller = nullptr;
};

TEST_F(AnimationControllerTest, CreationTakesTheSlotAndClearsTheFourParameters) {
  buildRig();
  // No frame has been run, so the slot and the cleared parameters belong to creation and not to
  // start-up.
  EXPECT_EQ(presentation::AnimationController::Instance.get(), controller);
  for (const char* p : kParameters) EXPECT_FALSE(animator->getBool(p)) << p;
  // Clearing the parameters must not start a move: the rig stays in Rest, the first state added.
  EXPECT_EQ(animator->currentState(), "Rest");
  EXPECT_FLOAT_EQ(animator->speed, 1) << "creation leaves the speed alone";
}

struct MoveCase {
  const char* operation;
  const char* state;
};

class Moves : public AnimationControllerTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(Moves, PlayTheirStateAtHalfSpeedAndLeaveTheParameters) {
  buildRig();
  step();
  for (const char* p : kParameters) animator->setBool(p, true);  // a press never touches them
  // Found by name, as a binding that knows only the name would do it, so renaming the method
  // without its registration fails here. The ASSERT guards the pointer used in the next line.
  const engine::Operation* op = controller->classInfo()->findOperation(GetParam().operation);
  ASSERT_NE(op, nullptr) << GetParam().operation << " is registered by name";
  op->call(*controller, {});
  // Read before another frame runs: the call itself enters the state, without waiting for a
  // transition.
  EXPECT_EQ(animator->currentState(), GetParam().state);
  EXPECT_FLOAT_EQ(animator->speed, 0.5f);
  for (const char* p : kParameters) EXPECT_TRUE(animator->getBool(p)) << p;
  // Half speed: after 1 s of game time the state stands at 0.5 s.
  step(60);
  // 60 frames are one second of game time, and at a speed of 0.5 the state has moved on by 0.5 s.
  EXPECT_NEAR(animator->stateTime(), 0.5, 1e-3);
}

// Each move has its own state, and the test takes its name from the operation, so a failure shows
// which move broke.
INSTANTIATE_TEST_SUITE_P(Chain, Moves,
                         ::testing::Values(MoveCase{"GoToGarage", "MainToGarage"},
                                           MoveCase{"BackToMain", "GarageToMain"},
                                           MoveCase{"GoToLevels", "GarageToLevels"},
                                           MoveCase{"BackToGarage", "LevelsToGarage"}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.operation); });

TEST_F(AnimationControllerTest, WithoutAnAnimatorAMoveIsAnErrorAndNothingElse) {
  build([this](engine::World& w) {
    controller = &w.createObject("Rig").addComponent<presentation::AnimationController>();
  });
  controller->GoToGarage();
  const auto errors = logTexts(engine::LogLevel::Error);
  // Creation already reports the missing animator, because it cannot clear the parameters. The
  // move then adds its own error, at index 1, which names the state it could not play.
  ASSERT_EQ(errors.size(), 2u) << "one at creation, one for the move";
  EXPECT_NE(errors[1].find("garageAnimator is not set"), std::string::npos) << errors[1];
  EXPECT_NE(errors[1].find("MainToGarage"), std::string::npos) << errors[1];
}

// --- Orbits -----------------------------------------------------------------

// The angle (degrees, about world up) of `p` round `centre`, from +Z towards +X.
float bearing(Vec3 p, Vec3 centre) { return glm::degrees(std::atan2(p.x - centre.x, p.z - centre.z)); }

// How far (degrees) the object's facing is from looking straight at `target`,
// in the horizontal plane.
float offTarget(const engine::Object& o, Vec3 target) {
  const Vec3 to = target - o.transform().position();
  const Vec3 f = o.transform().forward();
  // The difference is not wrapped at 180 degrees. That is enough here, because the orbiters begin
  // by looking along +Z and turn by 30 degrees at most, so both angles stay far from the wrap.
  return std::abs(glm::degrees(std::atan2(f.x, f.z) - std::atan2(to.x, to.z)));
}

class OrbitTest : public testing_support::WorldFixture {
 protected:
  // A target off the origin and an orbiter 8 m behind it, 2 m up, facing it.
  template <class Orbit>
  Orbit& buildOrbit(bool withTarget, bool tagTarget = false) {
    Orbit* orbit = nullptr;
    // The builder captures the locals of this call by reference, so tests that use it must not
    // reload the scene afterwards.
    build([&](engine::World& w) {
      engine::Object& t = w.createObject("Car");
      t.transform().setLocalPosition(kTarget);
      if (tagTarget) t.setTag("Player");
      target = t.ref();
      engine::Object& o = w.createObject("Orbiter");
      // The orbiter begins at (3, 2, -3) and looks along +Z, straight at the car in the horizontal
      // plane. The target lies off the origin, so an orbit round the origin would be noticed.
      o.transform().setLocalPosition(kTarget + Vec3{0, 2, -8});
      orbiter = o.ref();
      orbit = &o.addComponent<Orbit>();
      // The two classes name their target differently, so the branch is chosen while compiling and
      // the other one is never compiled for that type.
      if constexpr (std::is_same_v<Orbit, presentation::Garage>) {
        // A tagged car is left out of playerCar on purpose, so that Garage has to find it by its
        // tag.
        if (withTarget && !tagTarget) orbit->playerCar = t.ref();
      } else {
        if (withTarget) orbit->Target = t.ref();
      }
    });
    return *orbit;
  }
  // Degrees turned from the start (behind the target, at a bearing of 180), in (-180, 180].
  float turned() const {
    // The remainder takes care of the jump at 180. Half a degree on from the start, the bearing
    // reads -179.5; less 180 that is -359.5, which comes back as 0.5.
    return std::remainder(bearing(orbiter.get()->transform().position(), kTarget) - 180.0f, 360.0f);
  }
  // Measured in the horizontal plane only, so the 2 m of height do not count and the start is
  // exactly 8 m away.
  float distance() const {
    const Vec3 d = orbiter.get()->transform().position() - kTarget;
    return std::sqrt(d.x * d.x + d.z * d.z);
  }
  static constexpr Vec3 kTarget{3, 0, 5};
  engine::ObjectRef target, orbiter;
};

struct GarageCase {
  const char* name;
  float timeScale;
};

class GarageAtTimeScale : public OrbitTest, public ::testing::WithParamInterface<GarageCase> {};

// The expected angles are the same for all time scales, even 0, because Garage turns by frames: 60
// frames of 0.5 degrees make 30.
TEST_P(GarageAtTimeScale, TurnsHalfADegreeEachFrameFacingTheCar) {
  buildOrbit<presentation::Garage>(true);
  world.setTimeScale(GetParam().timeScale);
  step(1);  // the first frame starts it and turns it once
  EXPECT_NEAR(turned(), 0.5f, 1e-3);
  step(59);
  EXPECT_NEAR(turned(), 30.0f, 1e-2) << "30 degrees a second at 60 frames a second";
  // Distance and height must hold while the angle changes, and the facing must turn with the
  // position. Moving the orbiter without turning it would leave it 30 degrees off.
  EXPECT_NEAR(distance(), 8.0f, 1e-3);
  EXPECT_NEAR(orbiter.get()->transform().position().y, 2.0f, 1e-4);
  EXPECT_LT(offTarget(*orbiter.get(), kTarget), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Scales, GarageAtTimeScale,
                         ::testing::Values(GarageCase{"Play", 1}, GarageCase{"Paused", 0.0001f},
                                           GarageCase{"Stopped", 0}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(OrbitTest, GarageFindsTheActivePlayerAtStartAndKeepsTurningRoundItWhenHidden) {
  auto& garage = buildOrbit<presentation::Garage>(true, true);
  step();
  EXPECT_EQ(garage.playerCar.get(), target.get());
  // A lookup by tag would no longer find the hidden car, so the orbit has to go on with the
  // reference it took in the first frame. 1 + 59 frames again make 30 degrees.
  target.get()->setActive(false);  // the garage shows another car
  step(59);
  EXPECT_NEAR(turned(), 30.0f, 1e-2);
}

TEST_F(OrbitTest, GarageWithoutATargetStandsStill) {
  build([&](engine::World& w) {
    engine::Object& hidden = w.createObject("HiddenCar");
    hidden.setTag("Player");
    hidden.setActive(false);  // lookups by tag see active objects only
    engine::Object& o = w.createObject("Orbiter");
    o.transform().setLocalPosition({1, 2, 3});
    // A position and heading other than zero, so that a reset to the origin would not pass as
    // standing still.
    o.transform().setLocalEuler({0, 40, 0});
    orbiter = o.ref();
    o.addComponent<presentation::Garage>();
  });
  step(30);
  EXPECT_EQ(orbiter.get()->getComponent<presentation::Garage>()->playerCar.get(), nullptr);
  const Vec3 p = orbiter.get()->transform().position();
  // Compared exactly, without a tolerance, since the position should not have been touched at all.
  EXPECT_EQ(p, Vec3(1, 2, 3));
  EXPECT_NEAR(orbiter.get()->transform().euler().y, 40.0f, 1e-4);
}

struct RotateCase {
  const char* name;
  float timeScale;
  float degreesAfterTwoSeconds;
};

class CameraRotateAtTimeScale : public OrbitTest, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(CameraRotateAtTimeScale, TurnsFiveDegreesASecondOfGameTime) {
  buildOrbit<presentation::Camera_Rotate>(true);
  world.setTimeScale(GetParam().timeScale);
  // 120 frames are two seconds at full speed, so 5 degrees a second give 10. At half scale only
  // one second of game time passes, which gives 5, and at 0 nothing moves.
  step(120);
  EXPECT_NEAR(turned(), GetParam().degreesAfterTwoSeconds, 1e-3);
  EXPECT_NEAR(distance(), 8.0f, 1e-3);
  EXPECT_LT(offTarget(*orbiter.get(), kTarget), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Scales, CameraRotateAtTimeScale,
                         ::testing::Values(RotateCase{"Play", 1, 10}, RotateCase{"Half", 0.5f, 5},
                                           RotateCase{"Stopped", 0, 0}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(OrbitTest, CameraRotateWithoutATargetStandsStill) {
  // The car is in the scene but Target is left unset, so the camera must neither turn nor pick a
  // target for itself.
  buildOrbit<presentation::Camera_Rotate>(false);
  step(60);
  EXPECT_NEAR(turned(), 0, 1e-5);
}

}  // namespace
