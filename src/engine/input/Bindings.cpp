/*
 * Holds the default bindings and the two operations that rebind a key or a button. Both first
 * empty the places that hold the new key or button, then write it, so after a bind it sits in one
 * place.
 */
#include "engine/input/Bindings.h"

#include "engine/input/InputState.h"

namespace engine {
namespace {

constexpr Key kNoKey = Key::Count;

// Rows are found by the number of their Action, so they must keep the enum's order.
constexpr std::array<ActionBinding, kActionCount> kDefaults{{
    {{Key::Left, Key::A}, PadButton::DPadLeft},      // SteerLeft
    {{Key::Right, Key::D}, PadButton::DPadRight},    // SteerRight
    {{Key::Up, Key::W}, PadButton::RightShoulder},   // Throttle
    {{Key::Down, Key::S}, PadButton::LeftShoulder},  // Brake
    {{Key::Space, kNoKey}, PadButton::South},        // Handbrake
    {{Key::Escape, kNoKey}, PadButton::Start},       // Pause
    {{Key::C, kNoKey}, PadButton::North},            // CameraView
    {{Key::F12, kNoKey}, PadButton::Count},          // Screenshot
}};

}  // namespace

void Bindings::bindKey(Action action, std::size_t slot, Key key) {
  if (slot >= kKeysPerAction) return;
  // kNoKey may sit in many places at once, so it skips the sweep. The sweep covers `action` too:
  // moving its slot 0 key to slot 1 empties slot 0.
  if (key != kNoKey)
    for (ActionBinding& other : actions)
      for (Key& k : other.keys)
        if (k == key) k = kNoKey;
  of(action).keys[slot] = key;
}

void Bindings::bindButton(Action action, PadButton button) {
  if (button != PadButton::Count)
    for (ActionBinding& other : actions)
      if (other.button == button) other.button = PadButton::Count;
  of(action).button = button;
}

Bindings defaultBindings() { return Bindings{kDefaults}; }

}  // namespace engine
