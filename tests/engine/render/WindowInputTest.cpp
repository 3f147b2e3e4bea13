// The window's events as the game's input: built by hand, no window needed.
#include <gtest/gtest.h>

#include <vector>

#include "engine/internal/window/InputMapping.h"

namespace {

using engine::InputState;
using engine::Key;
using engine::window::applyEvent;

// Feeds hand-made SDL events through the window's input mapping and checks the resulting
// InputState. Small builders fill in the event fields the tests care about and leave the rest
// zero. applyEvent writes an event into the state and returns whether it was used; beginFrame then
// ends one-frame facts such as presses, while held keys stay held. Tests therefore call beginFrame
// wherever a new frame is meant, and start from a fresh InputState when cases must not affect each
// other.
constexpr glm::vec2 kWindow{800, 600};

// Modifiers and the repeat flag stay zero, so tests that need them set them on the returned event.
SDL_Event keyEvent(Uint32 type, SDL_Scancode code) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  return e;
}

// By default this is the left button of an ordinary mouse; which can name another source, such as
// SDL's touch mouse.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  e.button.button = button;
  return e;
}

// Positions are fractions of the window from 0 to 1, as SDL reports touches, not pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Sticks run from -32768 to 32767, while SDL's triggers rest at 0 and go up to 32767.
SDL_Event axis(Uint8 which, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = which;
  e.caxis.value = value;
  return e;
}

TEST(WindowInput, KeysByPositionWithPressesOncePerHold) {
  // Return and keypad Enter share one game key, so the mapping is not one to one.
  const struct {
    SDL_Scancode code;
    Key key;
  } table[] = {{SDL_SCANCODE_LEFT, Key::Left},
               {SDL_SCANCODE_RIGHT, Key::Right},
               {SDL_SCANCODE_UP, Key::Up},
               {SDL_SCANCODE_DOWN, Key::Down},
               {SDL_SCANCODE_W, Key::W},
               {SDL_SCANCODE_A, Key::A},
               {SDL_SCANCODE_S, Key::S},
               {SDL_SCANCODE_D, Key::D},
               {SDL_SCANCODE_SPACE, Key::Space},
               {SDL_SCANCODE_ESCAPE, Key::Escape},
               {SDL_SCANCODE_RETURN, Key::Enter},
               {SDL_SCANCODE_KP_ENTER, Key::Enter},
               {SDL_SCANCODE_F11, Key::F11},
               {SDL_SCANCODE_C, Key::C},
               {SDL_SCANCODE_F12, Key::F12},
               {SDL_SCANCODE_Q, Key::Q},
               {SDL_SCANCODE_1, Key::Digit1},
               {SDL_SCANCODE_0, Key::Digit0},
               {SDL_SCANCODE_LSHIFT, Key::LeftShift},
               {SDL_SCANCODE_RALT, Key::RightAlt}};
  for (const auto& row : table) {
    InputState input;
    EXPECT_TRUE(applyEvent(keyEvent(SDL_KEYDOWN, row.code), input, kWindow));
    EXPECT_TRUE(input.key(row.key));
    EXPECT_TRUE(input.keyPressed(row.key));
    input.beginFrame();
    // This event has no repeat flag, so it can be told from a new press only by the key being down
    // already.
    applyEvent(keyEvent(SDL_KEYDOWN, row.code), input, kWindow);  // key repeat
    EXPECT_FALSE(input.keyPressed(row.key)) << SDL_GetScancodeName(row.code);
    applyEvent(keyEvent(SDL_KEYUP, row.code), input, kWindow);
    EXPECT_FALSE(input.key(row.key));
  }
  InputState input;
  // A key the game has no name for is reported as unused.
  EXPECT_FALSE(applyEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_INSERT), input, kWindow));
}

// F11 and Alt+Enter are the window's fullscreen switch; Alt+Enter is then not
// the game's Enter, which would also press the tutorial's OK.
TEST(WindowInput, F11AndAltEnterSwitchFullscreenOncePerPressAndAltEnterIsNotTheGamesEnter) {
  const auto key = [](Uint32 type, SDL_Scancode code, Uint16 mod, bool repeat = false) {
    SDL_Event e = keyEvent(type, code);
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  };
  struct Case {
    const char* name;
    SDL_Event event;
    // toggles is what the window should do, gameEnter what the game should see. Both are false for
    // a key that concerns neither, as with Alt+Escape.
    bool toggles, gameEnter;
  };
  const Case cases[] = {
      {"F11", key(SDL_KEYDOWN, SDL_SCANCODE_F11, KMOD_NONE), true, false},
      {"F11 held (a repeat)", key(SDL_KEYDOWN, SDL_SCANCODE_F11, KMOD_NONE, true), false, false},
      {"F11 let go", key(SDL_KEYUP, SDL_SCANCODE_F11, KMOD_NONE), false, false},
      {"left Alt+Enter", key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT), true, false},
      {"right Alt+keypad Enter", key(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER, KMOD_RALT), true, false},
      {"Alt+Enter held (a repeat)", key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT, true), false, false},
      {"Enter alone", key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_NONE), false, true},
      {"Shift+Enter", key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LSHIFT), false, true},
      {"Alt+Escape", key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, KMOD_LALT), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The question is answered from the event alone, without input state, so a held key is
    // recognised by its repeat flag.
    EXPECT_EQ(engine::window::togglesFullscreen(c.event), c.toggles);
    InputState input;
    // The same event also goes to the game's input, which has to drop Enter by itself when Alt is
    // held.
    applyEvent(c.event, input, kWindow);
    EXPECT_EQ(input.keyPressed(Key::Enter), c.gameEnter);
  }
}

TEST(WindowInput, TheMouseIsPointerZeroAndTouchesAreTheirOwn) {
  InputState input;
  applyEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50), input, kWindow);
  // SDL may number a finger 0, the id the mouse has here. Finger ids are therefore translated by
  // fingerPointerId, and the three pointers stay apart.
  applyEvent(finger(SDL_FINGERDOWN, 0, 0.5f, 0.25f), input, kWindow);
  applyEvent(finger(SDL_FINGERDOWN, 7, 1.0f, 1.0f), input, kWindow);
  ASSERT_EQ(input.pointers.size(), 3u);
  const engine::Pointer* mouse = input.find(0);
  ASSERT_NE(mouse, nullptr);
  EXPECT_EQ(mouse->position, glm::vec2(100, 50));
  EXPECT_TRUE(mouse->pressed);
  const engine::Pointer* first = input.find(engine::window::fingerPointerId(0));
  ASSERT_NE(first, nullptr);
  EXPECT_NE(engine::window::fingerPointerId(0), 0);
  EXPECT_EQ(first->position, glm::vec2(400, 150));  // scaled to window pixels
  // The far corner 1.0, 1.0 maps to the full window size, 800 by 600.
  EXPECT_EQ(input.find(engine::window::fingerPointerId(7))->position, glm::vec2(800, 600));

  input.beginFrame();
  applyEvent(finger(SDL_FINGERMOTION, 0, 0.75f, 0.5f), input, kWindow);
  applyEvent(finger(SDL_FINGERUP, 7, 1.0f, 1.0f), input, kWindow);
  applyEvent(mouseButton(SDL_MOUSEBUTTONUP, 110, 60), input, kWindow);
  // The finger moved to 0.75 by 0.5 of the window, which is 600 by 300 pixels.
  EXPECT_EQ(input.find(engine::window::fingerPointerId(0))->position, glm::vec2(600, 300));
  // A lifted pointer can still be found in the frame of its release, marked as released, so the
  // game can react to it.
  EXPECT_TRUE(input.find(engine::window::fingerPointerId(7))->released);
  EXPECT_TRUE(input.find(0)->released);
}

// On a screen of double density the mouse reports window units and the
// interface is laid out in the drawable's pixels; touches come as 0..1 of it.
TEST(WindowInput, TheMouseIsScaledIntoTheDrawablesPixels) {
  InputState input;
  // The drawable is 1600 by 1200 pixels for a window of 800 by 600 units, two pixels to a unit
  // each way.
  const glm::vec2 drawable = kWindow * 2.0f, scale{2, 2};
  // The -1 says that no accelerometer is open. The scale turns the mouse's 100, 50 into 200, 100.
  applyEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50), input, drawable, -1, scale);
  EXPECT_EQ(input.find(0)->position, glm::vec2(200, 100));
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 400;
  motion.motion.y = 300;
  // Motion is scaled like a button press; otherwise the pointer would jump as soon as the mouse
  // moved.
  applyEvent(motion, input, drawable, -1, scale);
  EXPECT_EQ(input.find(0)->position, glm::vec2(800, 600));
  // Half of 1600 by 1200 is already 800 by 600, so the mouse scale must not be applied to touches
  // as well.
  applyEvent(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), input, drawable, -1, scale);
  EXPECT_EQ(input.find(engine::window::fingerPointerId(3))->position, glm::vec2(800, 600));
}

TEST(WindowInput, MouseCopiesOfTouchesAndOtherButtonsAreIgnored) {
  InputState input;
  // SDL can send a touch a second time as a mouse event under this id. Taking both would make two
  // pointers out of one finger.
  EXPECT_FALSE(applyEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID), input, kWindow));
  EXPECT_FALSE(applyEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_RIGHT), input, kWindow));
  // Events that are turned down must leave no pointer behind.
  EXPECT_TRUE(input.pointers.empty());
}

// The player's dead zones (the stick's and the triggers', from the options)
// cut out the rest wobble and stretch what is left back to the full travel.
TEST(WindowInput, ThePadIsDeadZonedByThePlayersSettingAndScaled) {
  // Beyond the zone the result is (travel - zone) / (1 - zone) with the sign kept. For -16384 the
  // travel is about 0.5, so a zone of 0.15 gives -0.35 / 0.85, about -0.41. The stick's zone is
  // held between 0 and 0.9, which keeps the divisor above zero: a setting of 5 counts as 0.9, and
  // full travel still gives 0.1 / 0.1 = 1.
  const struct {
    float stickZone, triggerZone;
    Uint8 axis;
    Sint16 value;
    // A member pointer lets one loop check steering, throttle and brake, whichever the row's axis
    // feeds.
    float InputState::*field;
    float expected;
  } table[] = {
      {0.15f, 0.05f, SDL_CONTROLLER_AXIS_LEFTX, 32767, &InputState::padSteer, 1.0f},
      {0.15f, 0.05f, SDL_CONTROLLER_AXIS_LEFTX, -32768, &InputState::padSteer, -1.0f},
      {0.15f, 0.05f, SDL_CONTROLLER_AXIS_LEFTX, 3000, &InputState::padSteer, 0.0f},  // inside the dead zone
      {0.15f, 0.05f, SDL_CONTROLLER_AXIS_LEFTX, -16384, &InputState::padSteer, -(0.5f - 0.15f) / 0.85f},
      {0.0f, 0.05f, SDL_CONTROLLER_AXIS_LEFTX, 3000, &InputState::padSteer, 3000.0f / 32767},  // no zone at all
      {0.4f, 0.05f, SDL_CONTROLLER_AXIS_LEFTX, 9830, &InputState::padSteer, 0.0f},  // 0.3: inside a wide zone
      {0.4f, 0.05f, SDL_CONTROLLER_AXIS_LEFTX, 22937, &InputState::padSteer, (0.7f - 0.4f) / 0.6f},
      {5.0f, 0.05f, SDL_CONTROLLER_AXIS_LEFTX, 32767, &InputState::padSteer, 1.0f},  // held to 0.9: still reaches full
      {-1.0f, 0.05f, SDL_CONTROLLER_AXIS_LEFTX, 3000, &InputState::padSteer, 3000.0f / 32767},  // held to 0
      {0.15f, 0.05f, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, &InputState::padThrottle, 1.0f},
      {0.15f, 0.05f, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1000, &InputState::padThrottle, 0.0f},
      {0.15f, 0.05f, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 16384, &InputState::padBrake, (0.5f - 0.05f) / 0.95f},
      {0.15f, 0.3f, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 8192, &InputState::padBrake, 0.0f},  // the triggers' own zone
      {0.5f, 0.0f, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 8192, &InputState::padThrottle, 8192.0f / 32767},
  };
  for (const auto& row : table) {
    InputState input;
    // The zones are set before the event, because the stored value already has them applied.
    input.padStickDeadZone = row.stickZone;
    input.padTriggerDeadZone = row.triggerZone;
    applyEvent(axis(row.axis, row.value), input, kWindow);
    // The tolerance covers half travel not being exact: 16384 / 32767 is slightly more than 0.5.
    EXPECT_NEAR(input.*row.field, row.expected, 1e-3f)
        << "axis " << int(row.axis) << " at " << row.value << ", zones " << row.stickZone << "/" << row.triggerZone;
  }
}

// Buttons by position, which the bindings then give to actions; a removed
// pad holds nothing any more.
TEST(WindowInput, PadButtonsArePlacesTheBindingsReadAndARemovedPadLetsGo) {
  // SDL's A and Y are looked up as South and North, so bindings refer to where a button sits and
  // not to its label.
  const struct {
    Uint8 button;
    engine::PadButton place;
  } table[] = {{SDL_CONTROLLER_BUTTON_A, engine::PadButton::South},
               {SDL_CONTROLLER_BUTTON_Y, engine::PadButton::North},
               {SDL_CONTROLLER_BUTTON_START, engine::PadButton::Start},
               {SDL_CONTROLLER_BUTTON_DPAD_LEFT, engine::PadButton::DPadLeft},
               {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, engine::PadButton::RightShoulder}};
  for (const auto& row : table) {
    InputState input;
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = row.button;
    EXPECT_TRUE(applyEvent(e, input, kWindow));
    EXPECT_TRUE(input.padButton(row.place));
    EXPECT_TRUE(input.padButtonPressed(row.place));
    // The same event with its type changed serves as the release of that button.
    e.type = SDL_CONTROLLERBUTTONUP;
    applyEvent(e, input, kWindow);
    EXPECT_FALSE(input.padButton(row.place));
  }
  // The D-pad steers through the bindings; rebound, the old button does nothing.
  InputState input;
  SDL_Event left{};
  left.type = SDL_CONTROLLERBUTTONDOWN;
  left.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
  applyEvent(left, input, kWindow);
  EXPECT_TRUE(input.action(engine::Action::SteerLeft));
  // The button is still down from the event above. Rebinding takes the action away at once, so
  // actions are worked out from the held buttons and current bindings when asked.
  input.bindings.bindButton(engine::Action::SteerLeft, engine::PadButton::West);
  EXPECT_FALSE(input.action(engine::Action::SteerLeft));
}

TEST(WindowInput, TheSouthButtonHandbrakesAndBackIsAPressOfOneFrame) {
  InputState input;
  SDL_Event south{};
  south.type = SDL_CONTROLLERBUTTONDOWN;
  south.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  applyEvent(south, input, kWindow);
  EXPECT_TRUE(input.action(engine::Action::Handbrake));
  // The stick is pushed right over first, so that the zero after removal shows the axis was reset
  // and had not simply stayed at rest.
  applyEvent(axis(SDL_CONTROLLER_AXIS_LEFTX, 32767), input, kWindow);
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  // A removed pad sends no releases of its own here, so this one event has to let go of the held
  // button and centre the stick.
  applyEvent(removed, input, kWindow);
  EXPECT_FALSE(input.action(engine::Action::Handbrake));
  EXPECT_EQ(input.padSteer, 0.0f);

  // The back button is a press of one frame: it closes an ad that may be closed.
  SDL_Event back{};
  back.type = SDL_CONTROLLERBUTTONDOWN;
  back.cbutton.button = SDL_CONTROLLER_BUTTON_BACK;
  EXPECT_TRUE(applyEvent(back, input, kWindow));
  EXPECT_TRUE(input.padBackPressed);
  // The back button is not released in between; the new frame alone ends the press.
  input.beginFrame();
  EXPECT_FALSE(input.padBackPressed);

  // So is the north face button, which changes the camera view; its release is no second press.
  SDL_Event north{};
  north.type = SDL_CONTROLLERBUTTONDOWN;
  north.cbutton.button = SDL_CONTROLLER_BUTTON_Y;
  EXPECT_TRUE(applyEvent(north, input, kWindow));
  EXPECT_TRUE(input.actionPressed(engine::Action::CameraView));
  // The press is cleared by the new frame first, so a press seen after the release could only have
  // come from the release.
  input.beginFrame();
  north.type = SDL_CONTROLLERBUTTONUP;
  // The release is still used, since it ends the hold, even though it triggers nothing.
  EXPECT_TRUE(applyEvent(north, input, kWindow));
  EXPECT_FALSE(input.actionPressed(engine::Action::CameraView));
}

TEST(WindowInput, TiltComesFromTheOpenedAccelerometerInG) {
  SDL_Event e{};
  e.type = SDL_SENSORUPDATE;
  // The sensor's id is compared with the one passed to applyEvent, and readings from other sensors
  // are turned down.
  e.sensor.which = 3;
  e.sensor.data[0] = 0;
  // SDL gives acceleration in metres per second squared. Dividing by 9.80665 turns this into -1 g
  // and the next value, 4.903325, into 0.5 g.
  e.sensor.data[1] = -9.80665f;
  e.sensor.data[2] = 4.903325f;
  InputState input;
  EXPECT_FALSE(applyEvent(e, input, kWindow, -1));  // none opened
  EXPECT_FALSE(applyEvent(e, input, kWindow, 5));   // another sensor
  // Neither rejected reading may leave a trace in the tilt.
  EXPECT_EQ(input.tilt, glm::vec3(0, 0, 0));
  EXPECT_TRUE(applyEvent(e, input, kWindow, 3));
  EXPECT_NEAR(input.tilt.y, -1.0f, 1e-5f);
  EXPECT_NEAR(input.tilt.z, 0.5f, 1e-5f);
}

TEST(WindowInput, CloseAndLosingFocus) {
  InputState input;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  applyEvent(quit, input, kWindow);
  // Closing is recorded as a request in the input state.
  EXPECT_TRUE(input.quitRequested);

  applyEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_W), input, kWindow);
  applyEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1), input, kWindow);
  // Once focus is lost the releases may never arrive, so all that is held is let go here;
  // otherwise W would stay down.
  engine::window::releaseAll(input);
  EXPECT_FALSE(input.key(Key::W));
  // The pointer is marked released and not just dropped, so the game still sees the end of the
  // press.
  EXPECT_TRUE(input.find(0)->released);
}

// The screenshot goes with its binding: F12 unless the player moved it, a
// second key or a pad button if bound, one picture a press however long it
// is held or repeated. Each case is frames of events, with whether that
// frame asked for a picture.
struct ScreenshotPress {
  // Down and Repeat both become key-down events and differ only in the repeat flag.
  enum Kind { Down, Repeat, Up, PadDown, PadUp } kind;
  // A key case leaves the button at its default and a pad case leaves the key unknown, so each
  // event fills in just the half it uses.
  SDL_Scancode code = SDL_SCANCODE_UNKNOWN;
  Uint8 button = SDL_CONTROLLER_BUTTON_INVALID;
};

SDL_Event screenshotEvent(const ScreenshotPress& p) {
  switch (p.kind) {
    case ScreenshotPress::Down: return keyEvent(SDL_KEYDOWN, p.code);
    case ScreenshotPress::Repeat: {
      SDL_Event e = keyEvent(SDL_KEYDOWN, p.code);
      // keyEvent leaves this flag at zero, so a repeat has to be marked here.
      e.key.repeat = 1;
      return e;
    }
    case ScreenshotPress::Up: return keyEvent(SDL_KEYUP, p.code);
    case ScreenshotPress::PadDown:
    case ScreenshotPress::PadUp: {
      SDL_Event e{};
      e.type = p.kind == ScreenshotPress::PadDown ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
      e.cbutton.button = p.button;
      return e;
    }
  }
  // All kinds return inside the switch; this gives the function a value on the path after it.
  return SDL_Event{};
}

TEST(WindowInput, TheScreenshotFiresOncePerPressOfWhatItIsBoundTo) {
  using P = ScreenshotPress;
  const P f12{P::Down, SDL_SCANCODE_F12}, f12Repeat{P::Repeat, SDL_SCANCODE_F12}, f12Up{P::Up, SDL_SCANCODE_F12};
  const P pDown{P::Down, SDL_SCANCODE_P}, pRepeat{P::Repeat, SDL_SCANCODE_P};
  const P padDown{P::PadDown, SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_RIGHTSTICK};
  const P padUp{P::PadUp, SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_RIGHTSTICK};
  const auto keep = [](engine::Bindings&) {};
  // Slot 0 holds F12 by default, so binding P there replaces it. The next binding uses slot 1 and
  // leaves F12 working beside P.
  const auto toP = [](engine::Bindings& b) { b.bindKey(engine::Action::Screenshot, 0, Key::P); };
  const auto alsoP = [](engine::Bindings& b) { b.bindKey(engine::Action::Screenshot, 1, Key::P); };
  const auto toStick = [](engine::Bindings& b) {
    b.bindButton(engine::Action::Screenshot, engine::PadButton::RightStick);
  };
  // F12 now belongs to Pause, so pressing it must take no picture, while P in its place does.
  const auto f12Elsewhere = [](engine::Bindings& b) {
    b.bindKey(engine::Action::Screenshot, 0, Key::P);
    b.bindKey(engine::Action::Pause, 1, Key::F12);
  };
  const struct {
    const char* what;
    // The bindings are changed before the first frame; keep leaves the defaults as they are.
    void (*rebind)(engine::Bindings&);
    // The outer list is frames and the inner one the events within a frame. An empty inner list is
    // a frame in which nothing arrives while a key may still be held.
    std::vector<std::vector<P>> frames;
    std::vector<bool> taken;  // a frame's screenshotPressed
  } cases[] = {
      {"F12 by default", keep, {{f12}}, {true}},
      {"its repeats take none", keep, {{f12}, {f12Repeat}, {f12Repeat, f12Repeat}}, {true, false, false}},
      {"a repeat in the frame of the press", keep, {{f12, f12Repeat}}, {true}},
      {"held, then pressed again", keep, {{f12}, {}, {f12Up}, {f12}}, {true, false, false, true}},
      {"another key while it is held", keep, {{f12}, {{P::Down, SDL_SCANCODE_A}}}, {true, false}},
      {"a repeat without its press (focus came back)", keep, {{f12Repeat}}, {false}},
      {"moved to P", toP, {{pDown}, {{P::Up, SDL_SCANCODE_P}}, {f12}}, {true, false, false}},
      {"P's repeats once moved", toP, {{pDown}, {pRepeat}}, {true, false}},
      {"P beside F12", alsoP, {{pDown}, {f12}}, {true, true}},
      {"F12 given to another action", f12Elsewhere, {{f12}, {pDown}}, {false, true}},
      {"no pad button by default", keep, {{padDown}}, {false}},
      {"a bound pad button", toStick, {{padDown}, {padDown}, {padUp}, {padDown}}, {true, false, false, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    InputState input;
    c.rebind(input.bindings);
    // The loop below indexes taken by frame, so a case with lists of unequal length has to stop
    // here.
    ASSERT_EQ(c.frames.size(), c.taken.size());
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
      // Each frame starts by clearing the last one's request. In the case of F12 pressed and then
      // held, the second frame reads false because of this, and the repeat does not set it again.
      input.beginFrame();
      for (const P& p : c.frames[f]) applyEvent(screenshotEvent(p), input, kWindow);
      // The request is read after all of the frame's events, so a repeat that follows the press in
      // the same frame must not cancel it. Frames are counted from one in the message.
      EXPECT_EQ(input.screenshotPressed, c.taken[f]) << "frame " << f + 1;
    }
  }
}

}  // namespace
