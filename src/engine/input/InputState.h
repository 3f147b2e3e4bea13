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

namespace engine {

enum class Key : std::uint8_t { Left, Right, Up, Down, W, A, S, D, Space, Escape, Enter, F11, C, Count };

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
  bool padHandbrake = false;
  bool padBackPressed = false;  // the gamepad's back button went down this frame (it closes an ad)
  bool padViewPressed = false;  // the north face button (Y) went down this frame: the next camera view
  // Accelerometer: the direction of gravity in the device's axes, in g (0,0,0 with none).
  glm::vec3 tilt{0, 0, 0};
  bool quitRequested = false;  // the window's close button
  // The window's own news of this frame: it lost the keyboard focus; F12
  // went down (the window reads this frame back as a screenshot).
  bool focusLost = false;
  bool screenshotPressed = false;

  bool key(Key k) const { return keys[static_cast<std::size_t>(k)]; }
  bool keyPressed(Key k) const { return keysPressed[static_cast<std::size_t>(k)]; }

  // Called at the start of the input phase, before this frame's events:
  // drops pointers released last frame and clears the this-frame flags.
  void beginFrame() {
    std::erase_if(pointers, [](const Pointer& p) { return p.released; });
    for (Pointer& p : pointers) p.pressed = false;
    keysPressed.fill(false);
    padBackPressed = false;
    padViewPressed = false;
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
};

}  // namespace engine
