#pragma once
// The names of actions, keys and gamepad buttons: one name each, used in the
// stored bindings (BindingsText.h) and shown on the remap list. Reading a
// name back ignores case, so a hand-edited store still reads.
#include <optional>
#include <string_view>

#include "engine/input/InputState.h"

namespace engine {

std::string_view actionName(Action action);        // "SteerLeft": the stored name
std::string_view actionLabel(Action action);       // "Steer left": the player's words
std::string_view keyName(Key key);                 // "Up", "W", "Left Shift"; "None" for Key::Count
std::string_view padButtonName(PadButton button);  // "South", "DPadLeft"; "None" for PadButton::Count

std::optional<Action> actionNamed(std::string_view name);
// "None" reads as Key::Count (and PadButton::Count): an empty place.
std::optional<Key> keyNamed(std::string_view name);
std::optional<PadButton> padButtonNamed(std::string_view name);

}  // namespace engine
