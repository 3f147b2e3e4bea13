#pragma once
// What the player does this frame, gathered in the input phase: pointers
// (the mouse acts as one touch; several touches at once work), keys, the
// gamepad and the device's tilt. The window fills it from its events; the
// simulator and tests fill it directly. The interface and the car read it.
//
// Coordinates: drawable pixels (the window scales its mouse and touches into
// them), origin at the top left, y down.
#include <array>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/input/Bindings.h"

namespace engine {

// Rows of keys read better than a key a line.
// clang-format off
enum class Key : std::uint8_t { Left, Right, Up, Down, W, A, S, D, Space, Escape, Enter, F11,
  // More keys the player may bind an action to (Bindings.h).
  B, C, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, T, U, V, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F12,
  Tab, Backspace, LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  Count };

// A gamepad's buttons by position (south is the bottom face button).
enum class PadButton : std::uint8_t { South, East, West, North, Back, Start, LeftShoulder, RightShoulder,
  LeftStick, RightStick, DPadUp, DPadDown, DPadLeft, DPadRight, Count };
// clang-format on

struct Pointer {
  std::int64_t id = 0;  // 0 the mouse; touches have their own ids
  glm::vec2 position{0, 0};
  bool down = false;      // held now
  bool pressed = false;   // went down this frame
  bool released = false;  // went up this frame (still listed for this frame, with down false)
};

struct InputState {
  glm::vec2 windowSize{1280, 720};  // pixels
  // The display's density in dots per inch, as the system reports it for the
  // screen the window is on; 0 when it does not say (and headless).
  float dpi = 0;
  std::vector<Pointer> pointers;
  std::array<bool, static_cast<std::size_t>(Key::Count)> keys{};         // held now
  std::array<bool, static_cast<std::size_t>(Key::Count)> keysPressed{};  // went down this frame
  // Gamepad, already dead-zoned: steer -1 (left) .. 1 (right), throttle 0..1, brake 0..1.
  float padSteer = 0, padThrottle = 0, padBrake = 0;
  std::array<bool, static_cast<std::size_t>(PadButton::Count)> padButtons{};         // held now
  std::array<bool, static_cast<std::size_t>(PadButton::Count)> padButtonsPressed{};  // went down this frame
  bool padBackPressed = false;  // the gamepad's back button went down this frame (it closes an ad)
  // Accelerometer: the direction of gravity in the device's axes, in g (0,0,0 with none).
  glm::vec3 tilt{0, 0, 0};
  bool quitRequested = false;  // the window's close button
  // The window's own news of this frame: it lost the keyboard focus; a key
  // or button bound to Action::Screenshot went down (F12 unless rebound; the
  // window reads this frame back as a screenshot).
  bool focusLost = false;
  bool screenshotPressed = false;

  // The player's settings the input is read with, set from the store when a
  // scene starts or the player changes them (core/InputOptions.h): which
  // keys and buttons drive, and the pad's dead zones (0..1 of the travel).
  Bindings bindings = defaultBindings();
  float padStickDeadZone = 0.15f, padTriggerDeadZone = 0.05f;

  bool key(Key k) const { return keys[static_cast<std::size_t>(k)]; }
  bool keyPressed(Key k) const { return keysPressed[static_cast<std::size_t>(k)]; }
  bool padButton(PadButton b) const { return padButtons[static_cast<std::size_t>(b)]; }
  bool padButtonPressed(PadButton b) const { return padButtonsPressed[static_cast<std::size_t>(b)]; }
  // An action through the bindings: held by any of its keys or its button.
  bool action(Action a) const {
    const ActionBinding& b = bindings.of(a);
    for (const Key k : b.keys)
      if (k != Key::Count && key(k)) return true;
    return b.button != PadButton::Count && padButton(b.button);
  }
  bool actionPressed(Action a) const {
    const ActionBinding& b = bindings.of(a);
    for (const Key k : b.keys)
      if (k != Key::Count && keyPressed(k)) return true;
    return b.button != PadButton::Count && padButtonPressed(b.button);
  }

  // Called at the start of the input phase, before this frame's events:
  // drops pointers released last frame and clears the this-frame flags.
  void beginFrame() {
    std::erase_if(pointers, [](const Pointer& p) { return p.released; });
    for (Pointer& p : pointers) p.pressed = false;
    keysPressed.fill(false);
    padButtonsPressed.fill(false);
    padBackPressed = false;
    focusLost = false;
    screenshotPressed = false;
  }
  Pointer* find(std::int64_t id) {
    for (Pointer& p : pointers)
      if (p.id == id) return &p;
    return nullptr;
  }
  // The event helpers the window (and tests) use.
  void pointerDown(std::int64_t id, glm::vec2 at) {
    Pointer* p = find(id);
    if (!p) {
      pointers.push_back(Pointer{id, at, false, false, false});
      p = &pointers.back();
    }
    p->position = at;
    p->down = true;
    p->pressed = true;
    p->released = false;
  }
  void pointerMove(std::int64_t id, glm::vec2 at) {
    if (Pointer* p = find(id)) p->position = at;
  }
  void pointerUp(std::int64_t id, glm::vec2 at) {
    if (Pointer* p = find(id)) {
      p->position = at;
      p->down = false;
      p->released = true;
    }
  }
  void keyDown(Key k) {
    if (!key(k)) keysPressed[static_cast<std::size_t>(k)] = true;
    keys[static_cast<std::size_t>(k)] = true;
  }
  void keyUp(Key k) { keys[static_cast<std::size_t>(k)] = false; }
  void padButtonDown(PadButton b) {
    if (!padButton(b)) padButtonsPressed[static_cast<std::size_t>(b)] = true;
    padButtons[static_cast<std::size_t>(b)] = true;
  }
  void padButtonUp(PadButton b) { padButtons[static_cast<std::size_t>(b)] = false; }
  // The pad went away: nothing of it is held any more.
  void releasePad() {
    padSteer = padThrottle = padBrake = 0;
    padButtons.fill(false);
  }
};

}  // namespace engine
