/*
 * Turns a write number and the state before it into keys and values, then into store calls and a
 * line of text. performWrite() takes that state from the store and sets the values inside one
 * transaction, while the checker feeds the same writesOf() and applied() from a model. Both sides
 * build their text with lineOf(), so a printed line can be compared with the expected one
 * character by character. Nothing is kept between calls; a restarted writer finds its place with
 * lastWrite().
 */
#include "soak/SoakWrites.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace soak {
namespace {

namespace keys = core::keys;

// Every key the writer touches: the game's keys its four kinds of writes set,
// and the soak's numbers.
constexpr std::array kIntKeys{
    keys::Level,      keys::LevelPassed, keys::Currency, keys::ThisReward, keys::Car6,
    keys::Car7,       keys::Car8,        keys::Car9,     keys::Car10,      keys::ControlSelected,
    CompletionNumber, PurchaseNumber,    RewardNumber,   SettingsNumber};
// A key that a write sets must stand in one of these two lists: readState() reads no others, and
// the checker's lookup of a key missing from the stored state throws.
constexpr std::array kFloatKeys{keys::SVolume};
// The cars sold for cash, bought in turn.
constexpr std::array kCarsForSale{keys::Car6, keys::Car7, keys::Car8, keys::Car9, keys::Car10};

constexpr int kLevels = 45;

std::int32_t intOf(const SoakState& state, core::IntKey key) {
  return std::get<std::int32_t>(state.at(std::string(key.name)));
}

// A completion pays 100 to 499, a reward 50 to 149 and a purchase costs 150 to
// 199: with a completion and a reward before each purchase, the cash always
// covers it, so every purchase lands.
std::vector<KeyWrite> completion(std::int32_t n, const SoakState& before) {
  // Write 1 gives level 2 and a reward of 137. At write 45 the level is back at 1, while
  // LevelPassed keeps the 42 that write 41 left, because of the max below.
  const std::int32_t level = 1 + n % kLevels;
  const std::int32_t reward = 100 + (n * 37) % 400;
  return {IntWrite{keys::Level, level}, IntWrite{keys::LevelPassed, std::max(level, intOf(before, keys::LevelPassed))},
          IntWrite{keys::ThisReward, reward},
          IntWrite{keys::Currency, core::addWithinLimits(intOf(before, keys::Currency), reward)},
          IntWrite{CompletionNumber, n}};
}

std::vector<KeyWrite> purchase(std::int32_t n, const SoakState& before) {
  // The price is tied to the same n as the payments before it. The completion at n - 2 pays at
  // least 101 and the reward at n - 1 pays 49 + n % 100, together at least 150 + n % 100, which is
  // never below this price. From a fresh state, writes 1 and 2 bring 137 + 52 = 189, and write 3
  // spends 153 of it.
  const std::int32_t price = 150 + n % 50;
  const std::int32_t cash = intOf(before, keys::Currency);
  // As the menu: cash short of the price buys nothing.
  if (cash < price) return {IntWrite{PurchaseNumber, n}};
  // Purchases are every fourth write, so n / 4 counts them from 0: write 3 takes the first car,
  // write 7 the second, and write 23 comes round to the first again, whose key simply stays 1.
  const core::IntKey car = kCarsForSale[static_cast<std::size_t>(n / 4) % kCarsForSale.size()];
  return {IntWrite{keys::Currency, cash - price}, IntWrite{car, 1}, IntWrite{PurchaseNumber, n}};
}

std::vector<KeyWrite> reward(std::int32_t n, const SoakState& before) {
  return {IntWrite{keys::Currency, core::addWithinLimits(intOf(before, keys::Currency), 50 + n % 100)},
          IntWrite{RewardNumber, n}};
}

// Uses nothing from the state before. The volume steps through 0 to 1 in twentieths: write 4 sets
// 0.2 and write 20 sets 1.
std::vector<KeyWrite> settings(std::int32_t n, const SoakState&) {
  return {FloatWrite{keys::SVolume, static_cast<float>(n % 21) / 20.0f}, IntWrite{keys::ControlSelected, n % 3},
          IntWrite{SettingsNumber, n}};
}

std::string_view nameOf(const KeyWrite& write) {
  return std::visit([](const auto& w) { return w.key.name; }, write);
}

// Keeps the kind of the value, int or float, since two variants holding different kinds never
// compare equal.
platform::PrefValue valueOf(const KeyWrite& write) {
  return std::visit([](const auto& w) { return platform::PrefValue(w.value); }, write);
}

}  // namespace

// Completions and rewards come before each purchase (see completion()).
WriteKind kindOf(std::int32_t n) {
  // Indexed by n % 4, so n must not be negative. Numbering starts at 1 with a completion; 0 stands
  // for the fresh state, and Settings first comes up at write 4.
  constexpr std::array kOrder{WriteKind::Settings, WriteKind::Completion, WriteKind::Reward, WriteKind::Purchase};
  return kOrder[static_cast<std::size_t>(n % 4)];
}

std::string_view kindName(WriteKind kind) {
  switch (kind) {
    case WriteKind::Completion: return "completion";
    case WriteKind::Purchase: return "purchase";
    case WriteKind::Reward: return "reward";
    case WriteKind::Settings: return "settings";
  }
  return "unknown";
}

SoakState freshState() {
  SoakState state;
  // The zeros are typed so that each key gets the same kind of value that readState() gives it.
  for (const core::IntKey key : kIntKeys) state.emplace(key.name, std::int32_t{0});
  for (const core::FloatKey key : kFloatKeys) state.emplace(key.name, 0.0f);
  return state;
}

std::vector<KeyWrite> writesOf(std::int32_t n, const SoakState& before) {
  switch (kindOf(n)) {
    case WriteKind::Completion: return completion(n, before);
    case WriteKind::Purchase: return purchase(n, before);
    case WriteKind::Reward: return reward(n, before);
    case WriteKind::Settings: return settings(n, before);
  }
  return {};
}

SoakState applied(const SoakState& before, const std::vector<KeyWrite>& writes) {
  SoakState after = before;
  for (const KeyWrite& write : writes) after.insert_or_assign(std::string(nameOf(write)), valueOf(write));
  return after;
}

SoakState readState(const core::Prefs& prefs) {
  SoakState state;
  for (const core::IntKey key : kIntKeys) state.emplace(key.name, prefs.get(key));
  for (const core::FloatKey key : kFloatKeys) state.emplace(key.name, prefs.get(key));
  return state;
}

std::int32_t lastWrite(const SoakState& state) {
  std::int32_t last = 0;
  // Each kind records only its own number, so the newest write is the largest of the four: after
  // write 6 they hold 5, 3, 6 and 4.
  for (const core::IntKey key : {CompletionNumber, PurchaseNumber, RewardNumber, SettingsNumber})
    last = std::max(last, intOf(state, key));
  return last;
}

std::string performWrite(core::Prefs& prefs, std::int32_t n) {
  // Held until the function returns, so the read and all the sets belong to one operation. The
  // line is built before it ends and cannot tell whether the write was saved; the writer asks the
  // store about that afterwards.
  auto operation = prefs.transaction();
  const std::vector<KeyWrite> writes = writesOf(n, readState(prefs));
  for (const KeyWrite& write : writes) std::visit([&](const auto& w) { prefs.set(w.key, w.value); }, write);
  return lineOf(n, writes);
}

std::string describe(const platform::PrefValue& value) {
  if (const auto* f = std::get_if<float>(&value)) {
    std::array<char, 32> text{};
    // With no format given, to_chars writes the shortest text that reads back to the same float,
    // which fits well within 32 characters.
    const auto end = std::to_chars(text.data(), text.data() + text.size(), *f).ptr;
    return std::string(text.data(), end);
  }
  if (const auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
  return "\"" + std::get<std::string>(value) + "\"";
}

std::string lineOf(std::int32_t n, const std::vector<KeyWrite>& writes) {
  std::string line = "write " + std::to_string(n) + " " + std::string(kindName(kindOf(n)));
  // The pairs follow the order of the list, so reordering a kind's writes changes its line as
  // well.
  for (const KeyWrite& write : writes) line += " " + std::string(nameOf(write)) + "=" + describe(valueOf(write));
  return line;
}

std::string unsavedLineOf(std::int32_t n, std::string_view problem) {
  return "unsaved " + std::to_string(n) + " " + std::string(problem);
}

}  // namespace soak
