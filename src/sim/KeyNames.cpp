#include "sim/KeyNames.h"

#include <algorithm>
#include <cctype>
#include <utility>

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
  return std::nullopt;
}

std::string keyNames() {
  std::string out;
  for (const auto& [keyName, key] : kKeys) {
    if (!out.empty()) out += ", ";
    out += keyName;
  }
  return out;
}

}  // namespace sim
