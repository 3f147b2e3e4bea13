#include "engine/internal/window/Gamepads.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"

namespace engine::window {
namespace {

// Longer than this and a pulse stops being a knock and becomes a buzz.
constexpr float kLongestPulse = 1.0f;  // seconds

}  // namespace

Gamepads::~Gamepads() {
  for (SDL_GameController* c : open_) SDL_GameControllerClose(c);
}

bool Gamepads::handle(const SDL_Event& event) {
  if (event.type == SDL_CONTROLLERDEVICEADDED) {
    open(event.cdevice.which);
    return true;
  }
  if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
    close(event.cdevice.which);
    return true;
  }
  return false;
}

void Gamepads::open(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  // SDL also reports the pads there at the start, which may be open already.
  const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (std::ranges::any_of(open_, [instance](SDL_GameController* c) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == instance;
      }))
    return;
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) {
    Log::warning(std::string("window: cannot open the game controller just connected: ") + SDL_GetError());
    return;
  }
  open_.push_back(c);
  const char* name = SDL_GameControllerName(c);
  Log::info(std::string("window: game controller connected: ") + (name ? name : "?"));
}

void Gamepads::close(SDL_JoystickID instance) {
  const auto found = std::ranges::find_if(open_, [instance](SDL_GameController* c) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == instance;
  });
  if (found == open_.end()) return;
  const char* name = SDL_GameControllerName(*found);
  Log::info(std::string("window: game controller removed: ") + (name ? name : "?"));
  SDL_GameControllerClose(*found);
  open_.erase(found);
}

void Gamepads::pulse(float strength, float seconds) {
  if (!std::isfinite(strength) || !std::isfinite(seconds)) return;
  strength = std::clamp(strength, 0.0f, 1.0f);
  seconds = std::clamp(seconds, 0.0f, kLongestPulse);
  if (strength <= 0 || seconds <= 0) return;
  // The heavy (low) motor carries the knock; the light one adds its edge.
  const auto low = static_cast<Uint16>(std::lround(strength * 0xFFFF));
  const auto high = static_cast<Uint16>(std::lround(strength * 0.5f * 0xFFFF));
  const auto ms = static_cast<Uint32>(std::lround(seconds * 1000));
  // A pad with no motors says so; it is no fault.
  for (SDL_GameController* c : open_) SDL_GameControllerRumble(c, low, high, ms);
}

}  // namespace engine::window
