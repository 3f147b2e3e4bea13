// The on-screen driving controls: what the two steering flags show, two
// fingers on two buttons, the wheel turned by dragging round it, about its own
// centre, and turned by the keyboard and a gamepad as they steer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/ui/Rect.h"
#include "engine/vehicle/CarBody.h"
#include "engine/vehicle/OnScreenControls.h"
#include "support/WorldFixture.h"

namespace {

using engine::vehicle::OnScreenControls;
using engine::vehicle::VehicleController;

class Controls : public testing_support::WorldFixture {
 protected:
  Controls() {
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
  // The wheel as drawn: its corners in window pixels, clockwise from the top left.
  std::array<glm::vec2, 4> wheelCorners() const {
    std::array<glm::vec2, 4> c;
    controls->wheel->worldCorners(c.data());
    return c;
  }
  static glm::vec2 middle(const std::array<glm::vec2, 4>& c) { return (c[0] + c[1] + c[2] + c[3]) * 0.25f; }
  // Each drawn corner is the corner at rest turned by `degrees` (clockwise on
  // screen) about the wheel's centre at rest.
  void expectTurnedAboutTheCentre(const std::array<glm::vec2, 4>& atRest, float degrees) const {
    const glm::vec2 centre = middle(atRest);
    const float r = glm::radians(degrees), c = std::cos(r), s = std::sin(r);
    const std::array<glm::vec2, 4> now = wheelCorners();
    EXPECT_NEAR(glm::length(middle(now) - centre), 0, 0.5f) << "the wheel left its place";
    for (int i = 0; i < 4; ++i) {
      const glm::vec2 d = atRest[i] - centre;
      const glm::vec2 want = centre + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
      EXPECT_NEAR(glm::length(now[i] - want), 0, 0.5f) << "corner " << i << " is at " << now[i].x << ", " << now[i].y;
    }
  }

  host::GameSystems& runtime = gameHost.addGameSystems();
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
  mode(false, false);                         // the buttons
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

TEST_F(Controls, TheWheelTurnsAboutItsOwnCentreAndStaysWhereItIsLaidOut) {
  mode(true, false);
  const std::array<glm::vec2, 4> atRest = wheelCorners();
  // Laid out 340 px square with its lower left corner 70 px in and 50 px up.
  EXPECT_NEAR(glm::length(atRest[3] - glm::vec2(70, 1030)), 0, 0.01f);
  EXPECT_NEAR(glm::length(atRest[1] - glm::vec2(410, 690)), 0, 0.01f);
  const glm::vec2 centre = middle(atRest);
  auto onRim = [&](float degrees) {
    const float r = glm::radians(degrees);
    return centre + 150.0f * glm::vec2(std::sin(r), -std::cos(r));
  };
  // One finger, round and back: each stop is reached a quarter turn at a time.
  runtime.input.pointerDown(1, onRim(0));
  frame();
  float at = 0;
  for (const float stop : {90.0f, 200.0f, -30.0f, -135.0f}) {
    SCOPED_TRACE(testing::Message() << "turned to " << stop << " degrees");
    while (std::fabs(stop - at) > 1e-3f) {
      at += std::clamp(stop - at, -90.0f, 90.0f);
      runtime.input.pointerMove(1, onRim(at));
      frame();
    }
    EXPECT_NEAR(controls->wheelDegrees(), stop, 0.5f);
    expectTurnedAboutTheCentre(atRest, controls->wheelDegrees());
  }
}

TEST_F(Controls, TheKeyboardAndAGamepadTurnTheWheelAsTheySteerWithoutHoldingIt) {
  struct Case {
    const char* what;
    engine::Key key;  // Key::Count: none
    float pad;
    float steers;  // -1 full left .. 1 full right
  };
  mode(true, false);
  const std::array<glm::vec2, 4> atRest = wheelCorners();
  for (const Case c : {Case{"right arrow", engine::Key::Right, 0, 1}, Case{"A", engine::Key::A, 0, -1},
                       Case{"gamepad a little right", engine::Key::Count, 0.4f, 0.4f},
                       Case{"gamepad full left", engine::Key::Count, -1, -1}}) {
    SCOPED_TRACE(c.what);
    if (c.key != engine::Key::Count) runtime.input.keyDown(c.key);
    runtime.input.padSteer = c.pad;
    for (int i = 0; i < 30; ++i) frame();  // half a second: the front wheels are over
    EXPECT_NEAR(controls->wheel->rotation, c.steers * controls->wheelLockDegrees, 1.0f);
    expectTurnedAboutTheCentre(atRest, controls->wheel->rotation);
    EXPECT_FLOAT_EQ(controls->steer(), 0.0f) << "the drawn wheel is not steering on its own";
    if (c.key != engine::Key::Count) runtime.input.keyUp(c.key);
    runtime.input.padSteer = 0;
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_NEAR(controls->wheel->rotation, 0.0f, 0.5f) << "back to the centre when let go";
  }
}

}  // namespace
