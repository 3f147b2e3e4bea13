// The player's bindings as the level reads them when it starts: a rebound
// key drives the car and the key it replaced no longer does; a spoiled
// entry is named in the log and its action drives as the game's own.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/PlayerOptions.h"
#include "engine/vehicle/VehicleController.h"
#include "support/SmallLevelScene.h"

namespace {

using engine::Key;

class ReboundKeys : public testing_support::SmallLevelScene {
 protected:
  // Holds `key` for `seconds` of game time; the car's forward speed then.
  float speedHolding(Key key, double seconds) {
    runtime.input.keyDown(key);
    runGameSeconds(seconds);
    runtime.input.keyUp(key);
    return car()->forwardSpeed();
  }
  engine::vehicle::VehicleController* car() { return engine::vehicle::VehicleController::findActive(world); }
};

TEST_F(ReboundKeys, AReboundKeyDrivesTheCarAndTheOldOneNoLonger) {
  core::writeText(store, core::options::KeyBindings, "Throttle=I;SteerLeft=Left,Q");
  startLevel(1);
  ASSERT_NE(car(), nullptr);
  EXPECT_LT(std::abs(speedHolding(Key::W, 1.0)), 0.05f) << "W no longer drives";
  EXPECT_GT(speedHolding(Key::I, 1.0), 0.5f) << "I does";
  runtime.input.keyDown(Key::Q);
  step(2);
  EXPECT_FLOAT_EQ(car()->appliedInput().steer, -1.0f);
  runtime.input.keyUp(Key::Q);
}

TEST_F(ReboundKeys, ASpoiledEntryIsNamedAndItsActionDrivesAsTheGamesOwn) {
  core::writeText(store, core::options::KeyBindings, "Throttle=Pedal");
  startLevel(1);
  const auto errors = logTexts(engine::LogLevel::Error);
  EXPECT_TRUE(std::ranges::any_of(errors, [](const std::string& e) {
    return e.find("KeyBindings: the entry 'Throttle=Pedal'") != std::string::npos;
  }));
  EXPECT_GT(speedHolding(Key::W, 1.0), 0.5f);
}

}  // namespace
