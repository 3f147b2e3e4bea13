// Gamepads come and go while the game runs: a virtual pad (SDL's own, no
// hardware or window needed) is connected and removed, and its motors
// record the pulses the game asks for.
#include <gtest/gtest.h>

#include <vector>

#include "engine/internal/window/Gamepads.h"
#include "engine/internal/window/InputMapping.h"

namespace {

struct Motors {
  std::vector<std::pair<Uint16, Uint16>> pulses;  // low, high
};

class Gamepads : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError(); }
  void TearDown() override {
    pads.reset();  // before SDL goes
    SDL_Quit();
  }

  // Attaches a virtual pad with motors; the device index, or -1.
  int connect() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    desc.userdata = &motors;
    desc.Rumble = [](void* userdata, Uint16 low, Uint16 high) {
      static_cast<Motors*>(userdata)->pulses.emplace_back(low, high);
      return 0;
    };
    return SDL_JoystickAttachVirtualEx(&desc);
  }

  // Hands every waiting event to the pads (as the window does) and to the input.
  void pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      pads->handle(e);
      engine::window::applyEvent(e, input, {800, 600});
    }
  }

  Motors motors;
  engine::InputState input;
  std::unique_ptr<engine::window::Gamepads> pads = std::make_unique<engine::window::Gamepads>();
};

TEST_F(Gamepads, APadConnectedIsPickedUpAndOneRemovedIsLetGo) {
  const int device = connect();
  ASSERT_GE(device, 0) << SDL_GetError();
  pump();
  EXPECT_EQ(pads->count(), 1u);

  input.padButtonDown(engine::PadButton::South);
  input.padSteer = 0.7f;
  EXPECT_TRUE(input.action(engine::Action::Handbrake));
  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
  pump();
  EXPECT_EQ(pads->count(), 0u);
  EXPECT_FALSE(input.action(engine::Action::Handbrake)) << "nothing of a removed pad is held";
  EXPECT_EQ(input.padSteer, 0.0f);

  // Connected again later, it is picked up again.
  ASSERT_GE(connect(), 0) << SDL_GetError();
  pump();
  EXPECT_EQ(pads->count(), 1u);
}

TEST_F(Gamepads, APulseShakesEveryOpenPadScaledByItsStrength) {
  ASSERT_GE(connect(), 0) << SDL_GetError();
  pump();
  ASSERT_EQ(pads->count(), 1u);
  const struct {
    float strength, seconds;
    Uint16 low, high;  // 0 0: not asked for
  } table[] = {
      {1.0f, 0.2f, 0xFFFF, 0x8000}, {0.5f, 0.2f, 0x8000, 0x4000}, {3.0f, 0.2f, 0xFFFF, 0x8000},  // held to 1
      {0.0f, 0.2f, 0, 0},           {0.5f, 0.0f, 0, 0},
  };
  for (const auto& row : table) {
    motors.pulses.clear();
    pads->pulse(row.strength, row.seconds);
    SCOPED_TRACE(row.strength);
    if (row.low == 0) {
      EXPECT_TRUE(motors.pulses.empty());
      continue;
    }
    ASSERT_FALSE(motors.pulses.empty());
    EXPECT_NEAR(motors.pulses.front().first, row.low, 2);
    EXPECT_NEAR(motors.pulses.front().second, row.high, 2);
  }
}

}  // namespace
