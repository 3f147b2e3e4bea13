#pragma once
// Which keys and gamepad buttons do each of the player's actions: the
// driving ones, pausing, the camera view and the screenshot. The car, the
// level's keys and the interface read actions (InputState::action), never a
// key that drives, so the player can rebind them all; the menus' own keys
// (Escape to go back, Enter for OK, F11 for fullscreen) stay where they are.
//
// Each action has up to two keys (the arrows and WASD both drive) and one
// gamepad button. A key or a button does one thing: binding it to an action
// takes it from whichever action had it (that one is left with its other
// key, or none until the player binds one or restores the defaults).
#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

enum class Key : std::uint8_t;        // InputState.h; Key::Count is "no key"
enum class PadButton : std::uint8_t;  // InputState.h; PadButton::Count is "no button"

// A new action goes before Count, with its names in InputNames.cpp and its
// defaults in Bindings.cpp; the stored text names actions, so order is free.
enum class Action : std::uint8_t {
  SteerLeft,
  SteerRight,
  Throttle,
  Brake,
  Handbrake,
  Pause,
  CameraView,
  Screenshot,
  Count
};

inline constexpr std::size_t kActionCount = static_cast<std::size_t>(Action::Count);
inline constexpr std::size_t kKeysPerAction = 2;

struct ActionBinding {
  std::array<Key, kKeysPerAction> keys{};
  PadButton button{};

  bool operator==(const ActionBinding&) const = default;
};

struct Bindings {
  std::array<ActionBinding, kActionCount> actions{};

  const ActionBinding& of(Action a) const { return actions[static_cast<std::size_t>(a)]; }
  ActionBinding& of(Action a) { return actions[static_cast<std::size_t>(a)]; }

  // Puts `key` in place `slot` (0 or 1) of `action`; whichever place held
  // it before is emptied. Key::Count empties the place.
  void bindKey(Action action, std::size_t slot, Key key);
  // Gives `action` the button, taking it from any other; PadButton::Count unbinds.
  void bindButton(Action action, PadButton button);

  bool operator==(const Bindings&) const = default;
};

// The game's own: arrows and WASD drive, Space the handbrake, Escape pauses,
// C changes the view, F12 takes a screenshot; on the pad the D-pad steers,
// the shoulders are throttle and brake beside the triggers, south is the
// handbrake, Start pauses, north changes the view.
Bindings defaultBindings();

}  // namespace engine
