// The on-screen driving controls: what the two steering flags show, two
// fingers on two buttons, and the wheel turned by dragging round it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/ui/Rect.h"
#include "engine/vehicle/CarBody.h"
#include "engine/vehicle/OnScreenControls.h"
#include "scenes/GameRuntime.h"
#include "support/WorldFixture.h"

namespace {

using engine::vehicle::OnScreenControls;
using engine::vehicle::VehicleController;

class Controls : public testing_support::WorldFixture {
 protected:
  Controls() : runtime(world) {
    runtime.input.windowSize = {1920, 1080};  // reference pixels are window pixels
    build([this](engine::World& w) {
      engine::Object& ground = w.createObject("Ground");
      ground.transform().setPosition({0, -0.5f, 0});
      ground.addComponent<engine::physics::Collider>().setBox({200, 1, 200});
      engine::Object& car = w.createObject("Car");
      car.transform().setPosition({0, 0.05f, 0});
      vehicle = &engine::vehicle::makeCarBody(car, engine::vehicle::CarTuning{});
      engine::Object& canvas = w.createObject("Canvas");
      canvas.addComponent<engine::ui::Canvas>();
      canvas.addComponent<engine::ui::Rect>();
      controls = &OnScreenControls::build(canvas);
    });
  }
  void frame() {
    step();
    runtime.input.beginFrame();
  }
  void mode(bool wheel, bool tilt) {
    VehicleController::useSteeringWheel = wheel;
    VehicleController::useAccelerometer = tilt;
    frame();
  }
  bool shown(const char* path) const { return world.findByPath(path)->activeInHierarchy(); }

  scenes::GameRuntime runtime;
  VehicleController* vehicle = nullptr;
  OnScreenControls* controls = nullptr;
};

TEST_F(Controls, TheSteeringFlagsChooseWhatShows) {
  struct Case {
    bool wheel, tilt;
    bool wheelShown, buttonsShown;
  };
  for (const Case c : {Case{true, false, true, false}, Case{false, false, false, true}, Case{false, true, false, false},
                       Case{true, true, true, false}}) {
    SCOPED_TRACE(testing::Message() << "wheel " << c.wheel << " tilt " << c.tilt);
    mode(c.wheel, c.tilt);
    EXPECT_EQ(shown("Canvas/DrivingControls/SteeringWheel"), c.wheelShown);
    EXPECT_EQ(shown("Canvas/DrivingControls/SteeringButtons"), c.buttonsShown);
    EXPECT_TRUE(shown("Canvas/DrivingControls/Accelerate")) << "the pedals always show";
  }
}

TEST_F(Controls, TwoFingersHoldRightAndAccelerateAtOnce) {
  mode(false, false);  // the buttons
  runtime.input.pointerDown(1, {385, 925});   // Right
  runtime.input.pointerDown(2, {1765, 925});  // Accelerate
  step(3);
  EXPECT_FLOAT_EQ(controls->steer(), 1.0f);
  EXPECT_FLOAT_EQ(controls->throttle(), 1.0f);
  EXPECT_FLOAT_EQ(vehicle->appliedInput().steer, 1.0f);
  EXPECT_FLOAT_EQ(vehicle->appliedInput().throttle, 1.0f);
  runtime.input.pointerUp(1, {385, 925});
  step(3);
  EXPECT_FLOAT_EQ(controls->steer(), 0.0f);
  EXPECT_FLOAT_EQ(controls->throttle(), 1.0f) << "the other finger still holds the pedal";
}

TEST_F(Controls, DraggingRoundTheWheelTurnsItAndLettingGoCentresIt) {
  mode(true, false);
  const glm::vec2 centre{240, 860};
  runtime.input.pointerDown(1, centre + glm::vec2(0, -150));  // at the top of the wheel
  frame();
  runtime.input.pointerMove(1, centre + glm::vec2(150, 0));  // a quarter turn clockwise
  frame();
  EXPECT_NEAR(controls->wheelDegrees(), 90, 0.5f);
  EXPECT_NEAR(controls->steer(), 90.0f / controls->wheelLockDegrees, 0.01f);
  EXPECT_GT(controls->steer(), 0) << "clockwise steers right";
  runtime.input.pointerUp(1, centre + glm::vec2(150, 0));
  step(60);
  EXPECT_FLOAT_EQ(controls->wheelDegrees(), 0.0f);
}

}  // namespace
