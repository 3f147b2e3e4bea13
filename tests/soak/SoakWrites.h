#pragma once
// The soak writer's writes, shared by the writer that makes them and the
// tests that check what a kill or a full disk left of them: the game's kinds
// of writes (a level completion, a purchase, a reward, a settings change), the
// values write n gives its keys, and the line the writer prints once a write
// has returned.
//
// Write n's values depend only on n and on what the writes before it left, so
// a model replaying writes 1 to n knows exactly what the store must hold after
// them. Each kind of write also records its number under a key of its own,
// inside the same operation, so the store says which write it holds last.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/Prefs.h"
#include "platform/PreferenceStore.h"

namespace soak {

// The soak's own keys: not the game's, so kept out of its catalogue; each
// holds the number of the last write of its kind.
inline constexpr core::IntKey CompletionNumber{"SoakCompletionNumber"};
inline constexpr core::IntKey PurchaseNumber{"SoakPurchaseNumber"};
inline constexpr core::IntKey RewardNumber{"SoakRewardNumber"};
inline constexpr core::IntKey SettingsNumber{"SoakSettingsNumber"};

enum class WriteKind { Completion, Purchase, Reward, Settings };
WriteKind kindOf(std::int32_t n);
std::string_view kindName(WriteKind kind);

// One key's new value, by the key's kind, so the writer sets it through
// core::Prefs exactly as the game does.
struct IntWrite {
  core::IntKey key;
  std::int32_t value;
};
struct FloatWrite {
  core::FloatKey key;
  float value;
};
using KeyWrite = std::variant<IntWrite, FloatWrite>;

// What every key the writer touches holds, by name; a key never written holds
// the zero of its kind, as a fresh store reads.
using SoakState = std::map<std::string, platform::PrefValue, std::less<>>;

SoakState freshState();
// The keys write n sets, with their values, after the writes that left `before`.
std::vector<KeyWrite> writesOf(std::int32_t n, const SoakState& before);
SoakState applied(const SoakState& before, const std::vector<KeyWrite>& writes);
// What the store holds of every key the writer touches.
SoakState readState(const core::Prefs& prefs);
// The number of the last write the state holds (0 for a fresh one).
std::int32_t lastWrite(const SoakState& state);

// Write n as one operation through the game's preferences: reads what it
// builds on, sets its keys together, and gives the line that describes it.
std::string performWrite(core::Prefs& prefs, std::int32_t n);
// "write <n> <kind> <key>=<value> ...": the line printed once write n returned
// saved. Floats print as the shortest text that reads back to the same float.
std::string lineOf(std::int32_t n, const std::vector<KeyWrite>& writes);
// "unsaved <n> <why>": write n returned, but the store could not save it.
std::string unsavedLineOf(std::int32_t n, std::string_view problem);
std::string describe(const platform::PrefValue& value);

}  // namespace soak
