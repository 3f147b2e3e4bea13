#include "engine/internal/window/InputMapping.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine::window {
namespace {

constexpr float kStandardGravity = 9.80665f;  // m/s^2 in one g

std::optional<Key> keyOf(SDL_Scancode code) {
  // By position on the keyboard, so WASD is where it is on every layout.
  switch (code) {
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_W: return Key::W;
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_S: return Key::S;
    case SDL_SCANCODE_D: return Key::D;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_F11: return Key::F11;
    case SDL_SCANCODE_C: return Key::C;
    default: return std::nullopt;
  }
}

glm::vec2 touchPosition(float x, float y, glm::vec2 windowSize) {
  return {std::clamp(x, 0.0f, 1.0f) * windowSize.x, std::clamp(y, 0.0f, 1.0f) * windowSize.y};
}

}  // namespace

float applyDeadZone(float value, float deadZone) {
  if (!std::isfinite(value)) return 0;
  const float magnitude = std::min(std::abs(value), 1.0f);
  if (magnitude <= deadZone) return 0;
  const float scaled = (magnitude - deadZone) / (1.0f - deadZone);
  return value < 0 ? -scaled : scaled;
}

float axisValue(Sint16 raw) {
  return raw < 0 ? static_cast<float>(raw) / 32768.0f : static_cast<float>(raw) / 32767.0f;
}

std::int64_t fingerPointerId(SDL_FingerID finger) {
  // SDL's finger ids start at 0 on some devices; the mouse has 0.
  return finger >= 0 ? static_cast<std::int64_t>(finger) + 1 : static_cast<std::int64_t>(finger);
}

bool togglesFullscreen(const SDL_Event& event) {
  if (event.type != SDL_KEYDOWN || event.key.repeat) return false;
  const SDL_Scancode code = event.key.keysym.scancode;
  if (code == SDL_SCANCODE_F11) return true;
  return (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT);
}

bool applyEvent(const SDL_Event& event, InputState& input, glm::vec2 windowSize, SDL_SensorID accelerometer,
                glm::vec2 pointerScale) {
  switch (event.type) {
    case SDL_QUIT: input.quitRequested = true; return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const auto key = keyOf(event.key.keysym.scancode);
      if (!key) return false;
      if (*key == Key::Enter && event.type == SDL_KEYDOWN && (event.key.keysym.mod & KMOD_ALT)) return false;
      if (event.type == SDL_KEYDOWN)
        input.keyDown(*key);
      else
        input.keyUp(*key);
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
        case SDL_CONTROLLER_AXIS_LEFTX: input.padSteer = applyDeadZone(v, kStickDeadZone); return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
          input.padThrottle = applyDeadZone(std::max(v, 0.0f), kTriggerDeadZone);
          return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
          input.padBrake = applyDeadZone(std::max(v, 0.0f), kTriggerDeadZone);
          return true;
        default: return false;
      }
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (event.cbutton.button == SDL_CONTROLLER_BUTTON_BACK) {
        if (event.type == SDL_CONTROLLERBUTTONDOWN) input.padBackPressed = true;
        return true;
      }
      if (event.cbutton.button == SDL_CONTROLLER_BUTTON_Y) {
        if (event.type == SDL_CONTROLLERBUTTONDOWN) input.padViewPressed = true;
        return true;
      }
      if (event.cbutton.button != SDL_CONTROLLER_BUTTON_A) return false;
      input.padHandbrake = event.type == SDL_CONTROLLERBUTTONDOWN;
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      input.padSteer = input.padThrottle = input.padBrake = 0;
      input.padHandbrake = false;
      return true;
    case SDL_SENSORUPDATE: {
      // The accelerometer gives m/s^2 in the device's axes; the game wants g.
      if (accelerometer < 0 || event.sensor.which != accelerometer) return false;
      const float* d = event.sensor.data;
      if (!std::isfinite(d[0]) || !std::isfinite(d[1]) || !std::isfinite(d[2])) return false;
      input.tilt = {d[0] / kStandardGravity, d[1] / kStandardGravity, d[2] / kStandardGravity};
      return true;
    }
    default: return false;
  }
}

void releaseAll(InputState& input) {
  for (std::size_t k = 0; k < input.keys.size(); ++k) input.keys[k] = false;
  for (Pointer& p : input.pointers)
    if (p.down) {
      p.down = false;
      p.released = true;
    }
  input.padSteer = input.padThrottle = input.padBrake = 0;
  input.padHandbrake = false;
}

}  // namespace engine::window
