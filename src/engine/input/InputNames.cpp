/*
 * Maps actions, keys and gamepad buttons to their names and back through tables indexed by enum
 * value. Finding a name is an array lookup guarded against values past the table; reading one is a
 * linear search whose index is cast to the enum. Keys and buttons share two templates in which the
 * table's size doubles as the enum's Count, so an empty place survives being written and read.
 */
#include "engine/input/InputNames.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace engine {
namespace {

// `name` is what the stored text is matched against, so changing one makes entries with the old
// name unreadable. `label` is never read back.
struct ActionNames {
  std::string_view name, label;
};
// In the order of engine::Action.
constexpr std::array<ActionNames, kActionCount> kActions{{
    {"SteerLeft", "Steer left"},
    {"SteerRight", "Steer right"},
    {"Throttle", "Throttle"},
    {"Brake", "Brake / reverse"},
    {"Handbrake", "Handbrake"},
    {"Pause", "Pause"},
    {"CameraView", "Camera view"},
    {"Screenshot", "Screenshot"},
}};

// In the order of engine::Key.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeys{
    "Left",   "Right", "Up",        "Down",       "W",           "A",         "S",          "D",        "Space",
    "Escape", "Enter", "F11",       "B",          "C",           "E",         "F",          "G",        "H",
    "I",      "J",     "K",         "L",          "M",           "N",         "O",          "P",        "Q",
    "R",      "T",     "U",         "V",          "X",           "Y",         "Z",          "0",        "1",
    "2",      "3",     "4",         "5",          "6",           "7",         "8",          "9",        "F1",
    "F2",     "F3",    "F4",        "F5",         "F6",          "F7",        "F8",         "F9",       "F10",
    "F12",    "Tab",   "Backspace", "Left Shift", "Right Shift", "Left Ctrl", "Right Ctrl", "Left Alt", "Right Alt",
};

// In the order of engine::PadButton.
constexpr std::array<std::string_view, static_cast<std::size_t>(PadButton::Count)> kButtons{
    "South",         "East",      "West",       "North",  "Back",     "Start",    "LeftShoulder",
    "RightShoulder", "LeftStick", "RightStick", "DPadUp", "DPadDown", "DPadLeft", "DPadRight",
};

constexpr std::string_view kNone = "None";

// Texts of different length are never equal, so "Left" does not match "Left Shift". The parameters
// are unsigned char because std::tolower is undefined for negative values other than EOF, which a
// plain char may hold.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// The index of `name` in `names`, or `none` for "None", or nothing.
template <typename E, std::size_t N>
std::optional<E> named(const std::array<std::string_view, N>& names, std::string_view name) {
  // N is Count because the tables are sized by it: with 14 buttons "none" gives 14,
  // PadButton::Count.
  if (sameIgnoringCase(name, kNone)) return static_cast<E>(N);
  for (std::size_t i = 0; i < N; ++i)
    if (sameIgnoringCase(names[i], name)) return static_cast<E>(i);
  return std::nullopt;
}

template <std::size_t N>
std::string_view nameAt(const std::array<std::string_view, N>& names, std::size_t index) {
  // Count equals N, so it fails this test and gives "None", as does any larger value.
  return index < N ? names[index] : kNone;
}

}  // namespace

std::string_view actionName(Action action) {
  const auto i = static_cast<std::size_t>(action);
  return i < kActionCount ? kActions[i].name : kNone;
}
std::string_view actionLabel(Action action) {
  const auto i = static_cast<std::size_t>(action);
  return i < kActionCount ? kActions[i].label : kNone;
}
std::string_view keyName(Key key) { return nameAt(kKeys, static_cast<std::size_t>(key)); }
std::string_view padButtonName(PadButton button) { return nameAt(kButtons, static_cast<std::size_t>(button)); }

// Unlike keys and buttons, "None" is no action here and gives nullopt, although actionName writes
// it for Action::Count.
std::optional<Action> actionNamed(std::string_view name) {
  for (std::size_t i = 0; i < kActionCount; ++i)
    if (sameIgnoringCase(kActions[i].name, name)) return static_cast<Action>(i);
  return std::nullopt;
}
std::optional<Key> keyNamed(std::string_view name) { return named<Key>(kKeys, name); }
std::optional<PadButton> padButtonNamed(std::string_view name) { return named<PadButton>(kButtons, name); }

}  // namespace engine
