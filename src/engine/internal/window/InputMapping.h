#pragma once
// How the window's SDL events become the game's InputState: the mouse acts
// as pointer 0 (one touch), each finger is its own pointer (ids from 1 up,
// in window pixels), the keys the game reads, a game controller (left stick
// x steers, right trigger throttle, left trigger brake, each dead-zoned by
// the player's setting in the InputState; its buttons by position, which the
// bindings give their actions) and the accelerometer as tilt. A press of
// what the screenshot is bound to sets InputState::screenshotPressed.
#include <SDL.h>

#include <cstdint>

#include "engine/input/InputState.h"

namespace engine::window {

// The widest dead zone taken: past it the stick would have too little travel left.
inline constexpr float kMaxDeadZone = 0.9f;

// A raw axis value in -1..1 (or 0..1) with the dead zone cut out and the rest
// stretched back to the full range; a zone outside 0..kMaxDeadZone is held to it.
float applyDeadZone(float value, float deadZone);
// An SDL axis value (-32768..32767) as -1..1.
float axisValue(Sint16 raw);
// The pointer id of a touch finger: never 0, which is the mouse.
std::int64_t fingerPointerId(SDL_FingerID finger);

// Applies one event to the input state. `windowSize` (the pixels the
// interface is laid out in) scales touch positions, which SDL gives as 0..1;
// `pointerScale` turns the mouse's window coordinates into those pixels (2 on
// a screen of double density); sensor events count only from the
// accelerometer the window opened (`accelerometer`, -1 with none). Enter
// pressed with Alt is the window's (fullscreen), not the game's.
// Returns true when the event was one the game reads.
bool applyEvent(const SDL_Event& event, InputState& input, glm::vec2 windowSize, SDL_SensorID accelerometer = -1,
                glm::vec2 pointerScale = {1, 1});

// Whether a key event switches fullscreen on or off: F11, or Alt+Enter (either
// Enter), on the press itself and not on its repeats.
bool togglesFullscreen(const SDL_Event& event);

// Releases every held key, pointer and pad input (the window lost focus).
void releaseAll(InputState& input);

}  // namespace engine::window
