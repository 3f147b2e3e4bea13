#pragma once
// The gamepads the game has open, picked up and let go as they come and go:
// SDL tells of a pad connected (also for each one already there when the
// game controller subsystem starts) and of one removed, and the window hands
// those events here. It is the game's Rumble: a pulse shakes every open pad.
#include <SDL.h>

#include <vector>

#include "engine/input/Rumble.h"

namespace engine::window {

class Gamepads : public Rumble {
 public:
  Gamepads() = default;
  ~Gamepads() override;
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Opens a pad on SDL_CONTROLLERDEVICEADDED and closes it on
  // SDL_CONTROLLERDEVICEREMOVED; true when the event was one of those.
  bool handle(const SDL_Event& event);
  std::size_t count() const { return open_.size(); }

  void pulse(float strength, float seconds) override;

 private:
  void open(int deviceIndex);
  void close(SDL_JoystickID instance);

  std::vector<SDL_GameController*> open_;
};

}  // namespace engine::window
