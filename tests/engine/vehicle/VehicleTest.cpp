// The parking car: creeps, brakes, reverses, steers, stands still, and stops
// when the game makes it kinematic or slows time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/input/InputState.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicle/CarBody.h"
#include "support/WorldFixture.h"

namespace {

using engine::Vec3;
using engine::vehicle::DriveInput;
using engine::vehicle::VehicleController;

// Drives one car over flat ground in a stepped world and checks where it ends up, how fast it
// rolls and which input was applied. The fixture registers physics and input with the world,
// builds the scene and lets the car settle, so a test starts from rest. A test then sets code
// input or writes device state, steps the world and reads the controller; code input stays in
// force until the next call replaces it.
class Vehicle : public testing_support::WorldFixture {
 protected:
  Vehicle() : physics(world) {
    world.provide<engine::physics::PhysicsWorld>(&physics);
    world.provide<engine::InputState>(&input);
    world.addSystem(physics, engine::SystemSlot::Physics);
    build([this](engine::World& w) {
      engine::Object& ground = w.createObject("Ground");
      // The box is 1 high and centred at -0.5, so its top lies at y = 0, the height
      // StandsOnItsWheelsAtRest expects.
      ground.transform().setPosition({0, -0.5f, 0});
      ground.addComponent<engine::physics::Collider>().setBox({400, 1, 400});
      engine::Object& car = w.createObject("Car");
      car.transform().setPosition({0, 0.05f, 0});
      controller = &engine::vehicle::makeCarBody(car, engine::vehicle::CarTuning{});
    });
    settle();
  }
  // Members are destroyed before the base's world, so physics has to leave the world's systems
  // while it still exists.
  ~Vehicle() override { world.removeSystem(physics); }

  void settle() { step(60); }
  // Turns seconds into steps at 60 a second, dropping a fraction: 1.5 s gives 90 steps. The input
  // is not cleared afterwards.
  void drive(float throttle, float steer, float brake, double seconds) {
    controller->setCodeInput(DriveInput{throttle, steer, brake, false});
    step(static_cast<int>(seconds * 60));
  }
  Vec3 position() const { return controller->transform().position(); }

  engine::physics::PhysicsWorld physics;
  engine::InputState input;
  VehicleController* controller = nullptr;
};

TEST_F(Vehicle, StandsOnItsWheelsAtRest) {
  const Vec3 p = position();
  EXPECT_NEAR(p.y, 0.0f, 0.1f) << "the tyres carry the car at ground level";
  EXPECT_NEAR(p.x, 0, 0.01f);
  EXPECT_EQ(controller->wheelCount(), 4);
}

TEST_F(Vehicle, FullThrottleThenFullBrakeStopsWithinAShortDistance) {
  const Vec3 start = position();
  drive(1, 0, 0, 2);
  const float driven = position().z - start.z;
  EXPECT_GT(driven, 4.0f);
  EXPECT_LT(driven, 10.0f);
  EXPECT_GT(controller->forwardSpeed(), 4.0f);
  drive(0, 0, 1, 3);
  // Taking off both the start and the driven stretch leaves the braking distance: from 0, 6 m
  // driven and 9 m at rest gives 3.
  const float braking = position().z - start.z - driven;
  EXPECT_LT(braking, 5.0f) << "firm brakes";
  EXPECT_LT(std::fabs(controller->forwardSpeed()), 0.05f);
  EXPECT_NEAR(position().x, start.x, 0.1f) << "straight";
}

TEST_F(Vehicle, BackwardThrottleReverses) {
  const Vec3 start = position();
  drive(-1, 0, 0, 2);
  EXPECT_LT(position().z, start.z - 1.0f);
  EXPECT_LT(controller->forwardSpeed(), -0.5f);
}

TEST_F(Vehicle, BackwardThrottleBrakesACarRollingForwardFirst) {
  drive(1, 0, 0, 2);
  const float speed = controller->forwardSpeed();
  drive(-1, 0, 0, 0.5);
  EXPECT_LT(controller->forwardSpeed(), speed * 0.6f);
  EXPECT_GE(controller->forwardSpeed(), -0.3f) << "braking, not yet reversing";
}

TEST_F(Vehicle, WithNoInputItStaysWithinACentimetreForTenSeconds) {
  const Vec3 start = position();
  step(600);
  // The product with (1, 0, 1) drops the height, so movement up or down does not count as drift.
  EXPECT_LT(glm::length((position() - start) * Vec3(1, 0, 1)), 0.01f);
  EXPECT_TRUE(controller->parkLocked());
}

TEST_F(Vehicle, CreepsAtWalkingPaceWhenAskedGently) {
  // A gentle hold on the throttle, as a player easing into a bay.
  for (int i = 0; i < 300; ++i) {
    const float v = controller->forwardSpeed();
    // Throttle in proportion to the missing speed: at a standstill 2.25 is clamped to 1, at 1 m/s
    // it is 0.75, and from 1.5 m/s up it is 0, without braking.
    controller->setCodeInput(DriveInput{std::clamp(1.5f * (1.5f - v), 0.0f, 1.0f), 0, 0, false});
    step();
  }
  EXPECT_NEAR(controller->forwardSpeed(), 1.5f, 0.2f);
}

TEST_F(Vehicle, SteeringRightTurnsTheCarRight) {
  drive(0.6f, 1, 0, 3);
  EXPECT_GT(position().x, 1.0f) << "a car facing +Z turning right heads for +X";
  EXPECT_GT(controller->transform().euler().y, 20.0f);
  EXPECT_NEAR(controller->steeringDegrees(), 35.0f, 0.01f);
  EXPECT_LT(std::fabs(controller->transform().euler().z), 5.0f) << "no roll-over at parking speed";
}

TEST_F(Vehicle, TheLargestMagnitudeWinsAcrossSources) {
  controller->setCodeInput(DriveInput{0.3f, 0.2f, 0, false});
  // Left gives -1, opposite in sign to the code's 0.2 but larger in size, so it must win outright;
  // adding the sources would give -0.8.
  input.keyDown(engine::Key::Left);
  input.padThrottle = 0.8f;
  step(2);  // at least one fixed step
  EXPECT_FLOAT_EQ(controller->appliedInput().steer, -1.0f);
  EXPECT_FLOAT_EQ(controller->appliedInput().throttle, 0.8f);
  input.keyUp(engine::Key::Left);
  input.padThrottle = 0;
  step(2);
  EXPECT_FLOAT_EQ(controller->appliedInput().steer, 0.2f);
}

TEST_F(Vehicle, TiltSteersOnlyWhenTheFlagsChooseIt) {
  // Leant 15 degrees to the right: half of a full lock.
  input.tilt = {std::sin(glm::radians(15.0f)), -std::cos(glm::radians(15.0f)), 0};
  step(2);
  EXPECT_FLOAT_EQ(controller->appliedInput().steer, 0.0f) << "mode 0: the steering wheel";
  VehicleController::useSteeringWheel = false;
  VehicleController::useAccelerometer = true;
  step(2);
  EXPECT_NEAR(controller->appliedInput().steer, 0.5f, 1e-5f);
}

TEST_F(Vehicle, CrossesAKerbAtAnAngleWithoutRollingOver) {
  engine::Object& kerb = world.createObject("Kerb");
  kerb.transform().setPosition({0, 0.075f, 8});
  kerb.addComponent<engine::physics::Collider>().setBox({40, 0.15f, 0.3f});
  float worstUp = 1;
  controller->setCodeInput(DriveInput{1, 0.15f, 0, false});  // about 5 m/s, slanting across it
  for (int i = 0; i < 180; ++i) {
    step();
    // up().y is the cosine of the lean, so the smallest one seen is the worst tilt; 12 degrees
    // gives about 0.978.
    worstUp = std::min(worstUp, controller->transform().up().y);
  }
  EXPECT_GT(position().z, 8.5f) << "over the kerb";
  EXPECT_GT(worstUp, std::cos(glm::radians(12.0f))) << "tilted at most 12 degrees on the way";
  EXPECT_GT(controller->transform().up().y, 0.99f) << "back on its wheels";
}

TEST_F(Vehicle, DoesNotTunnelThroughAWallAtFullThrottle) {
  engine::Object& wall = world.createObject("Wall");
  wall.transform().setPosition({0, 1, 12});
  wall.addComponent<engine::physics::Collider>().setBox({10, 2, 0.2f});
  drive(1, 0, 0, 6);
  // Half the length turns the car's position into its nose. The wall spans 11.9 to 12.1, so the
  // limit is its middle.
  EXPECT_LT(position().z + controller->tuning.length / 2, 12.0f) << "the car's nose stays behind the wall";
}

TEST_F(Vehicle, AtTimeScaleOneTenThousandthAMovingCarBarelyMoves) {
  drive(1, 0, 0, 1.5);
  world.setTimeScale(0.0001f);
  const Vec3 before = position();
  step(100);
  // 100 steps at this scale are about 0.00017 s of game time: at 5 m/s, under 0.001 m, though the
  // throttle is still on.
  EXPECT_LT(glm::length(position() - before), 0.001f);
}

TEST_F(Vehicle, AKinematicCarStopsMoving) {
  drive(1, 0, 0, 1.5);
  // The throttle of 1 stays set, so the car has to hold still against a live drive command.
  controller->object().getComponent<engine::physics::RigidBody>()->setKinematic(true);
  const Vec3 at = position();
  step(60);
  EXPECT_LT(glm::length(position() - at), 1e-4f);
}

}  // namespace
