/*
 * Turns SDL events into the game's InputState: keys, pointers, pad axes and buttons, tilt and the
 * quit flag. Each event goes through applyEvent, which looks up the key or button, scales the
 * value, writes it into the state and returns whether it used the event. The state is the memory
 * between calls: a press counts as fresh only if the state does not already show it held, so
 * events must be applied in the order they arrive. Fullscreen presses are recognised apart from
 * this by togglesFullscreen, which changes nothing, and releaseAll lets go of what is held without
 * waiting for release events.
 */
#include "engine/internal/window/InputMapping.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace engine::window {
namespace {

constexpr float kStandardGravity = 9.80665f;  // m/s^2 in one g

// By position on the keyboard, so WASD is where it is on every layout.
// Both Enter keys are the game's Enter.
struct KeyCode {
  SDL_Scancode code;
  Key key;
};
// A key without a row here never reaches InputState. The order of the rows is free, but if a
// scancode stood in two rows the later one would win when the lookup is filled.
constexpr KeyCode kKeyCodes[] = {
    {SDL_SCANCODE_LEFT, Key::Left},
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
    {SDL_SCANCODE_B, Key::B},
    {SDL_SCANCODE_C, Key::C},
    {SDL_SCANCODE_E, Key::E},
    {SDL_SCANCODE_F, Key::F},
    {SDL_SCANCODE_G, Key::G},
    {SDL_SCANCODE_H, Key::H},
    {SDL_SCANCODE_I, Key::I},
    {SDL_SCANCODE_J, Key::J},
    {SDL_SCANCODE_K, Key::K},
    {SDL_SCANCODE_L, Key::L},
    {SDL_SCANCODE_M, Key::M},
    {SDL_SCANCODE_N, Key::N},
    {SDL_SCANCODE_O, Key::O},
    {SDL_SCANCODE_P, Key::P},
    {SDL_SCANCODE_Q, Key::Q},
    {SDL_SCANCODE_R, Key::R},
    {SDL_SCANCODE_T, Key::T},
    {SDL_SCANCODE_U, Key::U},
    {SDL_SCANCODE_V, Key::V},
    {SDL_SCANCODE_X, Key::X},
    {SDL_SCANCODE_Y, Key::Y},
    {SDL_SCANCODE_Z, Key::Z},
    {SDL_SCANCODE_0, Key::Digit0},
    {SDL_SCANCODE_1, Key::Digit1},
    {SDL_SCANCODE_2, Key::Digit2},
    {SDL_SCANCODE_3, Key::Digit3},
    {SDL_SCANCODE_4, Key::Digit4},
    {SDL_SCANCODE_5, Key::Digit5},
    {SDL_SCANCODE_6, Key::Digit6},
    {SDL_SCANCODE_7, Key::Digit7},
    {SDL_SCANCODE_8, Key::Digit8},
    {SDL_SCANCODE_9, Key::Digit9},
    {SDL_SCANCODE_F1, Key::F1},
    {SDL_SCANCODE_F2, Key::F2},
    {SDL_SCANCODE_F3, Key::F3},
    {SDL_SCANCODE_F4, Key::F4},
    {SDL_SCANCODE_F5, Key::F5},
    {SDL_SCANCODE_F6, Key::F6},
    {SDL_SCANCODE_F7, Key::F7},
    {SDL_SCANCODE_F8, Key::F8},
    {SDL_SCANCODE_F9, Key::F9},
    {SDL_SCANCODE_F10, Key::F10},
    {SDL_SCANCODE_F12, Key::F12},
    {SDL_SCANCODE_TAB, Key::Tab},
    {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_LSHIFT, Key::LeftShift},
    {SDL_SCANCODE_RSHIFT, Key::RightShift},
    {SDL_SCANCODE_LCTRL, Key::LeftCtrl},
    {SDL_SCANCODE_RCTRL, Key::RightCtrl},
    {SDL_SCANCODE_LALT, Key::LeftAlt},
    {SDL_SCANCODE_RALT, Key::RightAlt},
};

// Scancode to key at a glance, made once from the table above.
std::optional<Key> keyOf(SDL_Scancode code) {
  static const auto byCode = [] {
    std::array<Key, SDL_NUM_SCANCODES> map{};
    // Key::Count marks a scancode that has no row; the zero value left by map{} could not be told
    // from a real key.
    map.fill(Key::Count);
    for (const KeyCode& row : kKeyCodes) map[row.code] = row.key;
    return map;
  }();
  // The range is tested first, so the array is never indexed with a scancode outside it.
  if (code < 0 || code >= SDL_NUM_SCANCODES || byCode[code] == Key::Count) return std::nullopt;
  return byCode[code];
}

// Buttons without a case give nullopt, and applyEvent then reports the event as unused.
std::optional<PadButton> padButtonOf(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::South;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::East;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::West;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::North;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DPadRight;
    default: return std::nullopt;
  }
}

// The window's own action, the screenshot, taken on a fresh press of a key
// or button the player bound it to: its repeats and a hold take one picture,
// a key moved off the action takes none. Asked of the one press, so another
// key's press in the same frame cannot fire it again.
void noteScreenshot(InputState& input, bool fresh, Key key) {
  // An action can have several keys, so the whole list is searched; the pad overload compares with
  // the action's single button.
  const ActionBinding& b = input.bindings.of(Action::Screenshot);
  if (fresh && std::find(b.keys.begin(), b.keys.end(), key) != b.keys.end()) input.screenshotPressed = true;
}
void noteScreenshot(InputState& input, bool fresh, PadButton button) {
  if (fresh && input.bindings.of(Action::Screenshot).button == button) input.screenshotPressed = true;
}

// Fingers come as fractions of the window: 0.5 across a width of 1280 gives 640. The clamp keeps a
// touch reported past the edge on the border.
glm::vec2 touchPosition(float x, float y, glm::vec2 windowSize) {
  return {std::clamp(x, 0.0f, 1.0f) * windowSize.x, std::clamp(y, 0.0f, 1.0f) * windowSize.y};
}

}  // namespace

// Rescales what lies beyond the zone so the output starts from 0 at its edge instead of jumping.
// With a zone of 0.2 in force, 0.2 gives 0, 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, -0.6 gives -0.5 and
// 1 still gives 1.
float applyDeadZone(float value, float deadZone) {
  if (!std::isfinite(value)) return 0;
  // A stored zone out of reach of the stick would leave it dead, or divide by nothing.
  deadZone = std::isfinite(deadZone) ? std::clamp(deadZone, 0.0f, kMaxDeadZone) : 0.0f;
  const float magnitude = std::min(std::abs(value), 1.0f);
  if (magnitude <= deadZone) return 0;
  const float scaled = (magnitude - deadZone) / (1.0f - deadZone);
  return value < 0 ? -scaled : scaled;
}

// A signed 16-bit value reaches one step further down than up, so each side has its own divisor:
// -32768 gives exactly -1 and 32767 exactly 1.
float axisValue(Sint16 raw) {
  return raw < 0 ? static_cast<float>(raw) / 32768.0f : static_cast<float>(raw) / 32767.0f;
}

// Moves 0 to 1 and 5 to 6 and leaves negative ids alone, so no finger gets the mouse's 0 and no
// two fingers share an id. Down, move and up must all use it, or a release would not match its
// press.
std::int64_t fingerPointerId(SDL_FingerID finger) {
  // SDL's finger ids start at 0 on some devices; the mouse has 0.
  return finger >= 0 ? static_cast<std::int64_t>(finger) + 1 : static_cast<std::int64_t>(finger);
}

bool togglesFullscreen(const SDL_Event& event) {
  // Repeats are refused, or holding the key would flip the mode back and forth.
  if (event.type != SDL_KEYDOWN || event.key.repeat) return false;
  const SDL_Scancode code = event.key.keysym.scancode;
  if (code == SDL_SCANCODE_F11) return true;
  return (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT);
}

// Mouse positions are multiplied by pointerScale while finger fractions are multiplied by
// windowSize, so the two must describe the same space for both kinds of pointer to agree.
bool applyEvent(const SDL_Event& event, InputState& input, glm::vec2 windowSize, SDL_SensorID accelerometer,
                glm::vec2 pointerScale) {
  switch (event.type) {
    case SDL_QUIT: input.quitRequested = true; return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const auto key = keyOf(event.key.keysym.scancode);
      if (!key) return false;
      // Alt+Enter is the fullscreen press, so it is not also an Enter for the game. Only the press
      // is held back: the release still goes through, so an Enter pressed before Alt does not stay
      // down.
      if (*key == Key::Enter && event.type == SDL_KEYDOWN && (event.key.keysym.mod & KMOD_ALT)) return false;
      if (event.type == SDL_KEYDOWN) {
        // Must be read before keyDown records the press. As both Enter keys share one Key,
        // pressing the second while the first is held is not fresh.
        const bool fresh = !event.key.repeat && !input.key(*key);
        input.keyDown(*key);
        noteScreenshot(input, fresh, *key);
      } else {
        input.keyUp(*key);
      }
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Touches arrive as fingers; SDL's mouse copies of them would double them.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
      const glm::vec2 at =
          glm::vec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y)) * pointerScale;
      if (event.type == SDL_MOUSEBUTTONDOWN)
        input.pointerDown(0, at);
      else
        input.pointerUp(0, at);
      return true;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
      input.pointerMove(0, glm::vec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)) *
                               pointerScale);
      return true;
    case SDL_FINGERDOWN:
      input.pointerDown(fingerPointerId(event.tfinger.fingerId),
                        touchPosition(event.tfinger.x, event.tfinger.y, windowSize));
      return true;
    case SDL_FINGERMOTION:
      input.pointerMove(fingerPointerId(event.tfinger.fingerId),
                        touchPosition(event.tfinger.x, event.tfinger.y, windowSize));
      return true;
    case SDL_FINGERUP:
      input.pointerUp(fingerPointerId(event.tfinger.fingerId),
                      touchPosition(event.tfinger.x, event.tfinger.y, windowSize));
      return true;
    case SDL_CONTROLLERAXISMOTION: {
      const float v = axisValue(event.caxis.value);
      switch (event.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: input.padSteer = applyDeadZone(v, input.padStickDeadZone); return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
          // Negative readings are cut to 0, so a trigger never yields a negative throttle.
          input.padThrottle = applyDeadZone(std::max(v, 0.0f), input.padTriggerDeadZone);
          return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
          input.padBrake = applyDeadZone(std::max(v, 0.0f), input.padTriggerDeadZone);
          return true;
        default: return false;
      }
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const auto button = padButtonOf(event.cbutton.button);
      if (!button) return false;
      const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
      // The back button also closes an ad that may be closed, whatever it is bound to.
      if (*button == PadButton::Back && down) input.padBackPressed = true;
      if (down) {
        // Asked before padButtonDown, for the same reason as with keys.
        const bool fresh = !input.padButton(*button);
        input.padButtonDown(*button);
        noteScreenshot(input, fresh, *button);
      } else {
        input.padButtonUp(*button);
      }
      return true;
    }
    // The event's pad id is not looked at: InputState holds one set of pad values, and any pad's
    // removal releases it.
    case SDL_CONTROLLERDEVICEREMOVED: input.releasePad(); return true;
    // A negative accelerometer id means there is none, and every sensor update is then left
    // unused.
    case SDL_SENSORUPDATE: {
      // The accelerometer gives m/s^2 in the device's axes; the game wants g.
      if (accelerometer < 0 || event.sensor.which != accelerometer) return false;
      const float* d = event.sensor.data;
      // One bad component drops the whole reading, and the last good tilt stays.
      if (!std::isfinite(d[0]) || !std::isfinite(d[1]) || !std::isfinite(d[2])) return false;
      input.tilt = {d[0] / kStandardGravity, d[1] / kStandardGravity, d[2] / kStandardGravity};
      return true;
    }
    default: return false;
  }
}

// Only pointers that are down are marked released, so an idle one does not report a release that
// never happened.
void releaseAll(InputState& input) {
  for (std::size_t k = 0; k < input.keys.size(); ++k) input.keys[k] = false;
  for (Pointer& p : input.pointers)
    if (p.down) {
      p.down = false;
      p.released = true;
    }
  input.releasePad();
}

}  // namespace engine::window
