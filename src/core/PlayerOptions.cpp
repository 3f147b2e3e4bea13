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

constexpr std::array<std::string_view, 3> kCameraViews{"Chase", "Top-down", "Bumper"};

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
    // Controls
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

const OptionInfo& entryFor(std::string_view name, OptionKind kind) {
  const OptionInfo* option = findOption(name);
  if (!option) throw std::out_of_range("there is no option '" + std::string(name) + "'");
  if ((option->kind == OptionKind::Slider) != (kind == OptionKind::Slider))
    throw std::out_of_range("option '" + std::string(name) + "' is not read that way");
  return *option;
}

}  // namespace

std::span<const OptionInfo> optionTable() { return kOptions; }

const OptionInfo* findOption(std::string_view name) {
  auto found = std::find_if(kOptions.begin(), kOptions.end(), [name](const OptionInfo& o) { return o.name == name; });
  return found == kOptions.end() ? nullptr : &*found;
}

float clampOption(const OptionInfo& option, float value) {
  if (!std::isfinite(value)) return option.defaultValue;
  const float held = std::clamp(value, option.min, option.max);
  if (option.kind != OptionKind::Slider) return std::round(held);
  if (option.step <= 0) return held;
  const float stepped = option.min + std::round((held - option.min) / option.step) * option.step;
  return std::clamp(stepped, option.min, option.max);
}

float readOption(platform::PreferenceStore& store, const OptionInfo& option) {
  const std::optional<platform::PrefValue> stored = store.stored(option.name);
  if (!stored) return option.defaultValue;
  if (const auto* whole = std::get_if<std::int32_t>(&*stored); whole && option.storedKind() == PrefKind::Int)
    return clampOption(option, static_cast<float>(*whole));
  if (const auto* real = std::get_if<float>(&*stored); real && option.storedKind() == PrefKind::Float)
    return clampOption(option, *real);
  return option.defaultValue;
}

float writeOption(platform::PreferenceStore& store, const OptionInfo& option, float value) {
  const float held = clampOption(option, value);
  if (option.storedKind() == PrefKind::Float)
    store.setFloat(option.name, held);
  else
    store.setInt(option.name, static_cast<std::int32_t>(held));
  return held;
}

bool readToggle(platform::PreferenceStore& store, IntKey key) {
  return readOption(store, entryFor(key.name, OptionKind::Toggle)) != 0;
}
int readChoice(platform::PreferenceStore& store, IntKey key) {
  return static_cast<int>(readOption(store, entryFor(key.name, OptionKind::Choice)));
}
float readSlider(platform::PreferenceStore& store, FloatKey key) {
  return readOption(store, entryFor(key.name, OptionKind::Slider));
}
void writeToggle(platform::PreferenceStore& store, IntKey key, bool on) {
  writeOption(store, entryFor(key.name, OptionKind::Toggle), on ? 1.0f : 0.0f);
}
void writeChoice(platform::PreferenceStore& store, IntKey key, int index) {
  writeOption(store, entryFor(key.name, OptionKind::Choice), static_cast<float>(index));
}
void writeSlider(platform::PreferenceStore& store, FloatKey key, float value) {
  writeOption(store, entryFor(key.name, OptionKind::Slider), value);
}

}  // namespace core
