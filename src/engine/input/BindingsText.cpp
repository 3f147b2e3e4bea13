/*
 * Turns bindings into text and back, with one writer and one reader shared by keyboard and
 * gamepad; a Device table supplies what differs. Reading first binds each action to its default,
 * then splits the text at ';' and parses each entry into a pending binding, which is bound only
 * once the whole entry has read. Entries apply in text order, so when two actions name the same
 * key, the later entry gets it.
 */
#include "engine/input/BindingsText.h"

#include <array>
#include <bitset>
#include <optional>

#include "engine/input/InputNames.h"

namespace engine {
namespace {

constexpr char kEntryEnd = ';', kIs = '=', kNext = ',';

// Returns a view into `s`, so the text behind it must outlive the result. For "  A " first and
// last are both 2, which gives one character; all blanks give an empty view.
std::string_view trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

// What differs between the two devices: how many places an action has, and
// how a place is named, read and bound.
struct Device {
  std::string_view thing;  // "key" or "button", for the messages
  std::size_t places;
  // Reads `name` into place `slot` of a pending binding; false when it names nothing.
  bool (*read)(std::string_view name, std::size_t slot, ActionBinding& into);
  // Goes through bindKey or bindButton, so that other actions lose what this one takes.
  void (*bind)(Bindings& bindings, Action action, const ActionBinding& from);
  // Place `slot` of `binding`, named.
  std::string_view (*nameOf)(const ActionBinding& binding, std::size_t slot);
};

constexpr Device kKeyboard{
    "key",
    kKeysPerAction,
    [](std::string_view name, std::size_t slot, ActionBinding& into) {
      const std::optional<Key> key = keyNamed(name);
      if (key) into.keys[slot] = *key;
      return key.has_value();
    },
    [](Bindings& bindings, Action action, const ActionBinding& from) {
      for (std::size_t slot = 0; slot < kKeysPerAction; ++slot) bindings.bindKey(action, slot, Key::Count);
      // A key given twice, as in "A,A", ends up in slot 1 alone, since binding it there empties
      // slot 0.
      for (std::size_t slot = 0; slot < kKeysPerAction; ++slot) bindings.bindKey(action, slot, from.keys[slot]);
    },
    [](const ActionBinding& binding, std::size_t slot) { return keyName(binding.keys[slot]); },
};

// An action has a single button, so the slot is ignored here.
constexpr Device kPad{
    "button",
    1,
    [](std::string_view name, std::size_t, ActionBinding& into) {
      const std::optional<PadButton> button = padButtonNamed(name);
      if (button) into.button = *button;
      return button.has_value();
    },
    [](Bindings& bindings, Action action, const ActionBinding& from) { bindings.bindButton(action, from.button); },
    [](const ActionBinding& binding, std::size_t) { return padButtonName(binding.button); },
};

std::string written(const Device& device, const Bindings& bindings) {
  std::string out;
  for (std::size_t a = 0; a < kActionCount; ++a) {
    if (!out.empty()) out += kEntryEnd;
    out += actionName(static_cast<Action>(a));
    out += kIs;
    // Empty places are written too: the default handbrake gives "Handbrake=Space,None".
    for (std::size_t slot = 0; slot < device.places; ++slot) {
      if (slot > 0) out += kNext;
      out += device.nameOf(bindings.actions[a], slot);
    }
  }
  return out;
}

// Reads one entry; the problem with it, empty when it was taken.
std::string readEntry(const Device& device, std::string_view entry, std::bitset<kActionCount>& seen,
                      Bindings& bindings) {
  // Each problem is worded as the end of a sentence that read() begins with the store key and the
  // entry.
  const auto is = entry.find(kIs);
  if (is == std::string_view::npos) return "has no '='";
  const std::string_view name = trimmed(entry.substr(0, is));
  const std::optional<Action> action = actionNamed(name);
  if (!action) return "names no action the game has ('" + std::string(name) + "')";
  const std::string keeps = "; " + std::string(actionName(*action)) + " keeps its default";
  const auto index = static_cast<std::size_t>(*action);
  if (seen[index]) return "gives " + std::string(actionName(*action)) + " a second time; the first is kept";
  seen[index] = true;

  ActionBinding pending = defaultBindings().of(*action);
  // Empties the default places first, so that "Throttle=E" means E alone; otherwise the default W
  // would stay in slot 1.
  for (std::size_t slot = 0; slot < device.places; ++slot) device.read("None", slot, pending);
  std::string_view rest = entry.substr(is + 1);
  for (std::size_t slot = 0;; ++slot) {
    const auto next = rest.find(kNext);
    const std::string_view place = trimmed(rest.substr(0, next));
    // Must come before device.read, which would index past the end of `keys`: "Left,A,D" stops
    // here at slot 2.
    if (slot >= device.places)
      return "has more than " + std::to_string(device.places) + " " + std::string(device.thing) + "(s)" + keeps;
    // An empty place matches no name, so "SteerLeft=" and "SteerLeft=Left," are both refused; an
    // empty place has to be spelled "None".
    if (!device.read(place, slot, pending))
      return "names no " + std::string(device.thing) + " the game knows ('" + std::string(place) + "')" + keeps;
    if (next == std::string_view::npos) break;
    rest = rest.substr(next + 1);
  }
  device.bind(bindings, *action, pending);
  return {};
}

std::vector<std::string> read(const Device& device, std::string_view text, std::string_view storeKey,
                              Bindings& bindings) {
  const Bindings defaults = defaultBindings();
  // Binds action by action instead of assigning the defaults whole, which would reset the other
  // device as well.
  for (std::size_t a = 0; a < kActionCount; ++a) device.bind(bindings, static_cast<Action>(a), defaults.actions[a]);
  std::vector<std::string> problems;
  std::bitset<kActionCount> seen;
  while (!text.empty()) {
    const auto end = text.find(kEntryEnd);
    // Without a further ';' `end` is npos, and substr then takes all that remains as the last
    // entry.
    const std::string_view entry = trimmed(text.substr(0, end));
    // Blank entries, from a trailing ';' or a doubled one, are passed over without a message.
    if (!entry.empty()) {
      const std::string problem = readEntry(device, entry, seen, bindings);
      if (!problem.empty())
        problems.push_back(std::string(storeKey) + ": the entry '" + std::string(entry) + "' " + problem);
    }
    if (end == std::string_view::npos) break;
    text = text.substr(end + 1);
  }
  return problems;
}

}  // namespace

std::string keyBindingsText(const Bindings& bindings) { return written(kKeyboard, bindings); }
std::string padBindingsText(const Bindings& bindings) { return written(kPad, bindings); }

std::vector<std::string> readKeyBindings(std::string_view text, std::string_view storeKey, Bindings& bindings) {
  return read(kKeyboard, text, storeKey, bindings);
}
std::vector<std::string> readPadBindings(std::string_view text, std::string_view storeKey, Bindings& bindings) {
  return read(kPad, text, storeKey, bindings);
}

}  // namespace engine
