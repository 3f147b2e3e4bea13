#pragma once
// The player's own choices that sit beside the game's rules: the camera view,
// the guides and sensors, the controls, the desktop window and the interface
// scale. Each is kept in the store under a key of its own, and one table
// describes them all: the options card draws a row for each entry, and every
// read and write goes through readOption/writeOption, which hold a value to
// its entry's range and give the default for a key never written.
//
// Add an option by adding its entry to the table in PlayerOptions.cpp (in its
// section), and a typed key for it in namespace core::options below if the
// game reads it by name. The table is also part of the key catalogue
// (preferenceCatalogue()).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/PreferenceKeys.h"
#include "platform/PreferenceStore.h"

namespace core {

// How a row is shown and stored: a toggle (int 0/1), a choice among labels
// (int 0..n-1) or a slider (float, min..max in steps). A text (a string, such
// as the key bindings) is never a row of the card: its own control keeps it
// and checks it, and it is read and written with readText/writeText only.
enum class OptionKind : std::uint8_t { Toggle, Choice, Slider, Text };

// Where a row sits on the options card, in this order.
enum class OptionSection : std::uint8_t { View, Guides, Controls, Desktop };

struct OptionInfo {
  std::string_view name;  // the store key, letter for letter
  OptionKind kind = OptionKind::Toggle;
  OptionSection section = OptionSection::View;
  std::string_view label;    // the row's words on the card
  std::string_view meaning;  // one line, for the key catalogue
  float defaultValue = 0;
  float min = 0, max = 1, step = 1;           // sliders; toggles 0..1; choices 0..n-1
  std::span<const std::string_view> choices;  // Choice only: the label of each value
  // False for a value kept by its own control rather than a row of the card
  // (the tilt's neutral, for one): still catalogued, held and defaulted.
  bool onCard = true;

  platform::PrefKind storedKind() const {
    if (kind == OptionKind::Text) return platform::PrefKind::String;
    return kind == OptionKind::Slider ? platform::PrefKind::Float : platform::PrefKind::Int;
  }
};

// Every option, in the card's order.
std::span<const OptionInfo> optionTable();
// The entry named exactly `name`, or nullptr.
const OptionInfo* findOption(std::string_view name);

// `value` held to the entry's range and rounded to its step (a toggle to 0 or
// 1, a choice to a whole index); a value that is not a number gives the default.
float clampOption(const OptionInfo& option, float value);
// The stored value, held to the range; the default when the key was never
// written or holds another kind (which is logged once by the store).
float readOption(platform::PreferenceStore& store, const OptionInfo& option);
// Writes `value` held to the range, and returns what was written. A text
// entry is refused (std::invalid_argument naming it): it holds no number.
float writeOption(platform::PreferenceStore& store, const OptionInfo& option, float value);

// The typed names the game reads options by. Each must have an entry in the
// table (a test checks that every one does, with the matching kind).
namespace options {

inline constexpr IntKey CameraView{"CameraView"};
inline constexpr FloatKey InterfaceScale{"InterfaceScale"};
// Guides
inline constexpr IntKey GuideLines{"GuideLines"};
inline constexpr IntKey ParkingSensors{"ParkingSensors"};
inline constexpr FloatKey SensorVolume{"SensorVolume"};

// Controls: the on-screen driving controls and tilt.
inline constexpr FloatKey ControlSize{"ControlSize"};
inline constexpr IntKey MirroredControls{"MirroredControls"};
inline constexpr FloatKey TiltSensitivity{"TiltSensitivity"};
inline constexpr FloatKey TiltDeadZone{"TiltDeadZone"};
inline constexpr FloatKey TiltNeutralX{"TiltNeutralX"};
inline constexpr FloatKey TiltNeutralY{"TiltNeutralY"};
inline constexpr FloatKey TiltNeutralZ{"TiltNeutralZ"};

// Desktop
inline constexpr IntKey Fullscreen{"Fullscreen"};
inline constexpr IntKey PauseOnFocusLoss{"PauseOnFocusLoss"};

// Controls: the gamepad and the bindings of keys and buttons.
inline constexpr FloatKey PadStickDeadZone{"PadStickDeadZone"};
inline constexpr FloatKey PadTriggerDeadZone{"PadTriggerDeadZone"};
inline constexpr IntKey PadRumble{"PadRumble"};
inline constexpr StringKey KeyBindings{"KeyBindings"};
inline constexpr StringKey PadBindings{"PadBindings"};

}  // namespace options

// Reads and writes by typed key: the table entry is found by the key's name.
// Throws std::out_of_range naming the key if the table has no such entry.
bool readToggle(platform::PreferenceStore& store, IntKey key);
int readChoice(platform::PreferenceStore& store, IntKey key);
float readSlider(platform::PreferenceStore& store, FloatKey key);
void writeToggle(platform::PreferenceStore& store, IntKey key, bool on);
void writeChoice(platform::PreferenceStore& store, IntKey key, int index);
void writeSlider(platform::PreferenceStore& store, FloatKey key, float value);
// A text option as stored; "" when never written or stored as another kind.
// What the text means, and whether it reads, is its reader's to check.
std::string readText(platform::PreferenceStore& store, StringKey key);
void writeText(platform::PreferenceStore& store, StringKey key, std::string_view text);

}  // namespace core
