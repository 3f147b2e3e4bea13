#pragma once
// Every name the game saves under, in one place, each typed by the kind it
// holds so that the compiler keeps reads and writes to that kind (see Prefs).
// Add a key here and to the catalogue in PreferenceKeys.cpp (the player's
// options have their own table, core/PlayerOptions.h); nowhere else
// spells a key's name.
#include <optional>
#include <span>
#include <string_view>

#include "platform/PreferenceStore.h"

namespace core {

struct IntKey {
  std::string_view name;
};
struct FloatKey {
  std::string_view name;
};
struct StringKey {
  std::string_view name;
};

namespace keys {

// Meanings are in the catalogue (PreferenceKeys.cpp).
inline constexpr IntKey Level{"Level"};
inline constexpr IntKey LevelPassed{"LevelPassed"};
inline constexpr IntKey PlayerCar{"PlayerCar"};
inline constexpr IntKey Car2{"Car2"};
inline constexpr IntKey Car3{"Car3"};
inline constexpr IntKey Car4{"Car4"};
inline constexpr IntKey Car5{"Car5"};
inline constexpr IntKey Car6{"Car6"};
inline constexpr IntKey Car7{"Car7"};
inline constexpr IntKey Car8{"Car8"};
inline constexpr IntKey Car9{"Car9"};
inline constexpr IntKey Car10{"Car10"};
inline constexpr IntKey Currency{"Currency"};
inline constexpr IntKey ThisReward{"ThisReward"};
inline constexpr IntKey Chance{"Chance"};
inline constexpr IntKey Skip{"Skip"};
inline constexpr IntKey Rate{"Rate"};
inline constexpr IntKey Sub{"Sub"};
inline constexpr IntKey Pause{"Pause"};
inline constexpr IntKey ShowControl{"ShowControl"};
inline constexpr IntKey ControlSelected{"ControlSelected"};
inline constexpr IntKey FirstRun{"FirstRun"};
inline constexpr IntKey gMusic{"gMusic"};
inline constexpr IntKey Privacy{"Privacy"};
inline constexpr IntKey Rewards{"Rewards"};
inline constexpr IntKey EnergyValue{"EnergyValue"};
inline constexpr IntKey AnalyticsOptOut{"AnalyticsOptOut"};
inline constexpr FloatKey SVolume{"SVolume"};
inline constexpr FloatKey FXVolume{"FXVolume"};
inline constexpr FloatKey GVolume{"GVolume"};
inline constexpr FloatKey R{"R"};
inline constexpr FloatKey G{"G"};
inline constexpr FloatKey B{"B"};
inline constexpr FloatKey A{"A"};
inline constexpr FloatKey Wait{"Wait"};
inline constexpr StringKey Reward{"Reward"};
inline constexpr StringKey Time{"Time"};

}  // namespace keys

// The unlock flag of a car that has one: keyNumber 2 to 10 gives Car2 to
// Car10. Throws std::out_of_range naming the number for any other.
IntKey carUnlockKey(int keyNumber);

struct PrefKeyInfo {
  std::string_view name;
  platform::PrefKind kind;
  std::string_view meaning;  // one line, for tools and the simulator's report
};

// Every key, in the order they are declared above, then the player's
// options in the order of their table (core/PlayerOptions.h).
std::span<const PrefKeyInfo> preferenceCatalogue();
// The entry named exactly `name` (case-sensitive), or nullptr.
const PrefKeyInfo* findPreferenceKey(std::string_view name);
// The catalogue's kind of `name`, or nothing: what the front ends hand the
// store (a platform::PrefKindLookup), so a row stored with another kind is
// read as this one.
std::optional<platform::PrefKind> catalogueKind(std::string_view name);

}  // namespace core
