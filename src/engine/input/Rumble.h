#pragma once
// Shaking the player's gamepads: a world service the window provides while
// it has pads (engine/window/Gamepads.h); headless runs have none, and the
// game asks through this interface so that its logic stays clear of SDL.
namespace engine {

class Rumble {
 public:
  virtual ~Rumble() = default;
  // One pulse on every connected pad: `strength` 0..1 (held to it), for
  // `seconds`. A pulse asked for while one runs replaces it.
  virtual void pulse(float strength, float seconds) = 0;
};

}  // namespace engine
