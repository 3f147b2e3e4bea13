/*
 * Holds the table of player options and the one path by which numbers pass between it and the
 * store. The typed readers and writers look up their entry by key name, check how it is stored,
 * then hand over to readOption or writeOption, and both of these pass a number through
 * clampOption. Texts take a separate path that checks the entry but leaves the content alone. The
 * table is constant and the store is passed in on each call, so nothing is cached here and a read
 * sees the latest write.
 */
#include "core/PlayerOptions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <variant>

namespace core {
namespace {

using platform::PrefKind;

// The position of a label is the number kept in the store, so reordering these would change what a
// saved choice means. The entry's max comes from the count: three labels give 0 to 2.
constexpr std::array<std::string_view, 3> kCameraViews{"Chase", "Top-down", "Bumper"};

// Builds one axis entry; the three axes differ only in name and meaning, so their range stays the
// same.
constexpr OptionInfo tiltNeutralAxis(std::string_view name, std::string_view meaning) {
  // Step 0 makes clampOption skip its rounding, so a reading of 0.437 is kept as it is, while 2.6
  // is held to 2.
  return OptionInfo{.name = name,
                    .kind = OptionKind::Slider,
                    .section = OptionSection::Controls,
                    .label = "Tilt neutral",
                    .meaning = meaning,
                    .defaultValue = 0,
                    .min = -2,
                    .max = 2,
                    .step = 0,  // a reading, kept as read
                    .choices = {},
                    .onCard = false};
}

// One section after another, in the card's order. Keep each section's rows
// together: the card puts a heading over each run of rows.
constexpr std::array kOptions{
    // View
    OptionInfo{.name = options::CameraView.name,
               .kind = OptionKind::Choice,
               .section = OptionSection::View,
               .label = "Camera view",
               .meaning = "camera view in a level: 0 chase, 1 top-down, 2 bumper",
               .defaultValue = 0,
               .min = 0,
               .max = static_cast<float>(kCameraViews.size() - 1),
               .choices = kCameraViews},
    OptionInfo{.name = options::InterfaceScale.name,
               .kind = OptionKind::Slider,
               .section = OptionSection::View,
               .label = "Interface size",
               .meaning = "size of the on-screen interface, 0.8 to 1.5 (1 as designed)",
               .defaultValue = 1,
               .min = 0.8f,
               .max = 1.5f,
               .step = 0.05f,
               .choices = {}},
    // Guides
    OptionInfo{.name = options::GuideLines.name,
               .kind = OptionKind::Toggle,
               .section = OptionSection::Guides,
               .label = "Guide lines",
               .meaning = "guide lines on the ground that bend with the steering: 1 shown, 0 hidden",
               .defaultValue = 1,
               .choices = {}},
    OptionInfo{.name = options::ParkingSensors.name,
               .kind = OptionKind::Toggle,
               .section = OptionSection::Guides,
               .label = "Parking sensors",
               .meaning = "parking sensors' beep and distance bar: 1 on, 0 off",
               .defaultValue = 1,
               .choices = {}},
    OptionInfo{.name = options::SensorVolume.name,
               .kind = OptionKind::Slider,
               .section = OptionSection::Guides,
               .label = "Sensor volume",
               .meaning = "volume of the parking sensors' beep, 0 to 1",
               .defaultValue = 0.8f,
               .min = 0,
               .max = 1,
               .step = 0.05f,
               .choices = {}},
    // Controls
    OptionInfo{.name = options::ControlSize.name,
               .kind = OptionKind::Slider,
               .section = OptionSection::Controls,
               .label = "Control size",
               .meaning = "size of the on-screen driving controls, 0.75 to 1.5 (1 as designed)",
               .defaultValue = 1,
               .min = 0.75f,
               .max = 1.5f,
               .step = 0.05f,
               .choices = {}},
    OptionInfo{.name = options::MirroredControls.name,
               .kind = OptionKind::Toggle,
               .section = OptionSection::Controls,
               .label = "Left-handed layout",
               .meaning = "1 swaps the on-screen driving controls left for right",
               .defaultValue = 0,
               .min = 0,
               .max = 1,
               .step = 1,
               .choices = {}},
    OptionInfo{.name = options::TiltSensitivity.name,
               .kind = OptionKind::Slider,
               .section = OptionSection::Controls,
               .label = "Tilt sensitivity",
               .meaning = "how far tilt steers, 0.5 to 2 (1: full lock at 30 degrees of lean)",
               .defaultValue = 1,
               .min = 0.5f,
               .max = 2,
               .step = 0.05f,
               .choices = {}},
    OptionInfo{.name = options::TiltDeadZone.name,
               .kind = OptionKind::Slider,
               .section = OptionSection::Controls,
               .label = "Tilt dead zone",
               .meaning = "degrees of lean either side of neutral that do not steer, 0 to 10",
               .defaultValue = 2,
               .min = 0,
               .max = 10,
               .step = 0.5f,
               .choices = {}},
    // The neutral is set by its own button ("Set neutral"), not a row: the
    // accelerometer's reading, in g, when the player pressed it; 0, 0, 0 for none.
    tiltNeutralAxis(options::TiltNeutralX.name, "tilt neutral: gravity along the device's x axis, in g (0: none set)"),
    tiltNeutralAxis(options::TiltNeutralY.name, "tilt neutral: gravity along the device's y axis, in g (0: none set)"),
    tiltNeutralAxis(options::TiltNeutralZ.name, "tilt neutral: gravity along the device's z axis, in g (0: none set)"),
    OptionInfo{.name = options::PadStickDeadZone.name,
               .kind = OptionKind::Slider,
               .section = OptionSection::Controls,
               .label = "Gamepad stick dead zone",
               .meaning = "how far the gamepad's stick moves before it steers, 0 to 0.5 of its travel",
               .defaultValue = 0.15f,
               .min = 0,
               .max = 0.5f,
               .step = 0.05f,
               .choices = {}},
    OptionInfo{.name = options::PadTriggerDeadZone.name,
               .kind = OptionKind::Slider,
               .section = OptionSection::Controls,
               .label = "Gamepad trigger dead zone",
               .meaning = "how far a gamepad trigger moves before it drives or brakes, 0 to 0.5 of its travel",
               .defaultValue = 0.05f,
               .min = 0,
               .max = 0.5f,
               .step = 0.05f,
               .choices = {}},
    OptionInfo{.name = options::PadRumble.name,
               .kind = OptionKind::Toggle,
               .section = OptionSection::Controls,
               .label = "Gamepad rumble on a hit",
               .meaning = "1 shakes the gamepad when the car hits something, 0 never",
               .defaultValue = 1,
               .min = 0,
               .max = 1,
               .step = 1,
               .choices = {}},
    OptionInfo{.name = options::KeyBindings.name,
               .kind = OptionKind::Text,
               .section = OptionSection::Controls,
               .label = "Keys",
               .meaning = "the keys of each action, e.g. \"Throttle=Up,W;Handbrake=Space\" (empty: the game's own)",
               .choices = {},
               .onCard = false},
    OptionInfo{.name = options::PadBindings.name,
               .kind = OptionKind::Text,
               .section = OptionSection::Controls,
               .label = "Gamepad buttons",
               .meaning =
                   "the gamepad button of each action, e.g. \"Handbrake=South;Pause=Start\" (empty: the game's own)",
               .choices = {},
               .onCard = false},
    // Desktop
    // F11 is its control (and --fullscreen / --windowed override it for one
    // run): a row would change the window only at the next start.
    OptionInfo{.name = options::Fullscreen.name,
               .kind = OptionKind::Toggle,
               .section = OptionSection::Desktop,
               .label = "Fullscreen",
               .meaning = "1 when the game starts fullscreen, as F11 last left it",
               .defaultValue = 0,
               .choices = {},
               .onCard = false},
    OptionInfo{.name = options::PauseOnFocusLoss.name,
               .kind = OptionKind::Toggle,
               .section = OptionSection::Desktop,
               .label = "Pause when the window loses focus",
               .meaning = "1 when a level in play pauses as the game's window loses the focus",
               .defaultValue = 1,
               .choices = {}},
};

// Finds the entry behind a typed key and checks it before use. Both failures throw, so a key
// missing from the table or used with the wrong kind of reader is not mistaken for a default
// value. The reference points into the constant table and stays valid for the whole run.
const OptionInfo& entryFor(std::string_view name, OptionKind kind) {
  const OptionInfo* option = findOption(name);
  if (!option) throw std::out_of_range("there is no option '" + std::string(name) + "'");
  // A blank entry of the asked kind, made only to get its stored kind from the same rule the table
  // entries use.
  OptionInfo asked;
  asked.kind = kind;
  // Compares how values are stored, not the option kinds themselves. Toggle and Choice are both
  // ints, so either passes for the other here; a Slider or a Text passes only for its own kind.
  if (option->storedKind() != asked.storedKind())
    throw std::out_of_range("option '" + std::string(name) + "' is not read that way");
  return *option;
}

}  // namespace

std::span<const OptionInfo> optionTable() { return kOptions; }

// Compares names one by one, case included, and gives the first match. The pointer is into the
// constant table, so callers may keep it.
const OptionInfo* findOption(std::string_view name) {
  auto found = std::find_if(kOptions.begin(), kOptions.end(), [name](const OptionInfo& o) { return o.name == name; });
  return found == kOptions.end() ? nullptr : &*found;
}

// Makes any float fit the entry: first the range, then whole numbers or steps. Both reads and
// writes use it, so a stored number outside the range is corrected on the way in as well as on the
// way out.
float clampOption(const OptionInfo& option, float value) {
  // Checked first because NaN would pass through std::clamp unchanged. Infinities also give the
  // default, not the nearer end of the range.
  if (!std::isfinite(value)) return option.defaultValue;
  const float held = std::clamp(value, option.min, option.max);
  // Toggles and choices round to the nearest whole number, halves away from zero: a toggle of 0.5
  // becomes 1, and a camera view of 7 is first held to 2. Their ends are whole numbers, so
  // rounding cannot leave the range.
  if (option.kind != OptionKind::Slider) return std::round(held);
  // Also keeps the division below from dividing by zero.
  if (option.step <= 0) return held;
  // Steps are counted from min, not from zero. For the interface size, 1.02 lies 4.4 steps of 0.05
  // above 0.8, which rounds to 4 steps and gives 1.0.
  const float stepped = option.min + std::round((held - option.min) / option.step) * option.step;
  // Held again because the rounded step can land just past max, through float error or where the
  // range is not a whole number of steps.
  return std::clamp(stepped, option.min, option.max);
}

// Only reads: a value corrected by clampOption, or a default given for a missing key, is not
// written back to the store.
float readOption(platform::PreferenceStore& store, const OptionInfo& option) {
  const std::optional<platform::PrefValue> stored = store.stored(option.name);
  if (!stored) return option.defaultValue;
  // The stored type must match the entry's own. An int found under a slider's key is not converted
  // but falls through to the default at the end, as does a float under a toggle's key.
  if (const auto* whole = std::get_if<std::int32_t>(&*stored); whole && option.storedKind() == PrefKind::Int)
    return clampOption(option, static_cast<float>(*whole));
  // A Text entry matches neither branch, so asking for its number gives its defaultValue, 0 for
  // the entries in this table.
  if (const auto* real = std::get_if<float>(&*stored); real && option.storedKind() == PrefKind::Float)
    return clampOption(option, *real);
  return option.defaultValue;
}

// Returns the value after clamping and rounding, which may differ from the one passed in. A caller
// showing the setting can use the result: a tilt dead zone of 3.3 is stored and returned as 3.5.
float writeOption(platform::PreferenceStore& store, const OptionInfo& option, float value) {
  if (option.kind == OptionKind::Text)
    throw std::invalid_argument("option '" + std::string(option.name) + "' holds a text, not a number");
  // Done before the store is touched, so NaN or an infinity is written as the default.
  const float held = clampOption(option, value);
  if (option.storedKind() == PrefKind::Float)
    store.setFloat(option.name, held);
  else
    store.setInt(option.name, static_cast<std::int32_t>(held));
  // For toggles and choices clampOption has already rounded this, so the int cast above dropped no
  // fraction.
  return held;
}

// The stored int has been held to 0 or 1 by the time it is compared, so a stored 5 reads as on and
// a stored -3 as off.
bool readToggle(platform::PreferenceStore& store, IntKey key) {
  return readOption(store, entryFor(key.name, OptionKind::Toggle)) != 0;
}
// The result is a whole number within the entry's range, so for the camera view it can index the
// labels without a further check.
int readChoice(platform::PreferenceStore& store, IntKey key) {
  return static_cast<int>(readOption(store, entryFor(key.name, OptionKind::Choice)));
}
// A slider's key may be missing from the store, but not from the table: the first gives the
// default, the second throws.
float readSlider(platform::PreferenceStore& store, FloatKey key) {
  return readOption(store, entryFor(key.name, OptionKind::Slider));
}
// Stored as the int 1 or 0, the same form readToggle expects.
void writeToggle(platform::PreferenceStore& store, IntKey key, bool on) {
  writeOption(store, entryFor(key.name, OptionKind::Toggle), on ? 1.0f : 0.0f);
}
// An index outside the choices is held to the nearest end rather than refused: -1 is stored as 0.
void writeChoice(platform::PreferenceStore& store, IntKey key, int index) {
  writeOption(store, entryFor(key.name, OptionKind::Choice), static_cast<float>(index));
}
// The held value is dropped here; call writeOption directly when the value really stored is
// needed.
void writeSlider(platform::PreferenceStore& store, FloatKey key, float value) {
  writeOption(store, entryFor(key.name, OptionKind::Slider), value);
}

// Does not use readOption, which deals only in numbers.
std::string readText(platform::PreferenceStore& store, StringKey key) {
  // Called only for its check; the entry itself is not needed. It throws for a key with no Text
  // entry before the store is asked.
  entryFor(key.name, OptionKind::Text);
  const std::optional<platform::PrefValue> stored = store.stored(key.name);
  // The pointer looks into the local `stored`, so the text is copied out on return. A missing key
  // and a value of another type both end in the empty text, which a caller cannot tell from a
  // stored empty one.
  if (const auto* text = stored ? std::get_if<std::string>(&*stored) : nullptr) return *text;
  return {};
}
// The text is stored as given, with no limit or parsing, so a malformed binding shows up only when
// its reader parses it. The kind check comes first, so a refused key leaves the store unchanged.
void writeText(platform::PreferenceStore& store, StringKey key, std::string_view text) {
  entryFor(key.name, OptionKind::Text);
  store.setString(key.name, text);
}

}  // namespace core
