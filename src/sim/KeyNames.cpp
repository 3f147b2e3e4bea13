#include "sim/KeyNames.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/input/InputNames.h"

namespace sim {
namespace {

// Both Enter keys press the game's Enter, as they do in the window.
constexpr std::pair<std::string_view, engine::Key> kKeys[] = {
    {"Left", engine::Key::Left},     {"Right", engine::Key::Right},  {"Up", engine::Key::Up},
    {"Down", engine::Key::Down},     {"W", engine::Key::W},          {"A", engine::Key::A},
    {"S", engine::Key::S},           {"D", engine::Key::D},          {"Space", engine::Key::Space},
    {"Escape", engine::Key::Escape}, {"Return", engine::Key::Enter}, {"Keypad Enter", engine::Key::Enter},
    {"F11", engine::Key::F11},       {"C", engine::Key::C},
};

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

std::optional<engine::Key> keyNamed(std::string_view name) {
  for (const auto& [keyName, key] : kKeys)
    if (sameIgnoringCase(keyName, name)) return key;
  // The keys a player may bind an action to go by the same names as SDL's ("I", "Left Shift").
  if (const auto key = engine::keyNamed(name); key && *key != engine::Key::Count) return key;
  return std::nullopt;
}

std::string keyNames() {
  std::string out;
  for (const auto& [keyName, key] : kKeys) {
    if (!out.empty()) out += ", ";
    out += keyName;
  }
  // Then the keys an action may be bound to that the list above has not named.
  for (std::size_t k = 0; k < static_cast<std::size_t>(engine::Key::Count); ++k) {
    const std::string_view name = engine::keyName(static_cast<engine::Key>(k));
    if (std::ranges::none_of(kKeys, [name](const auto& row) { return row.first == name; })) {
      out += ", ";
      out += name;
    }
  }
  return out;
}

}  // namespace sim
