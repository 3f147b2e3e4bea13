// The key catalogue: every name letter for letter with its kind, and the
// look-ups the tools and the garage use.
#include "core/PreferenceKeys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "core/PlayerOptions.h"

namespace {

using platform::PrefKind;

// Pins the key catalogue's names, kinds and order against a list typed by hand, and checks that
// the player's options follow the game's own keys. The look-up tests then require
// findPreferenceKey to return the catalogue's own entry for an exact name and null for a near
// miss. The remaining tests cover the typed key constants, partly at compile time, and
// carUnlockKey, which turns a car number from 2 to 10 into its key and throws for the numbers
// tried outside that range.
TEST(PreferenceCatalogue, ListsEveryKeyWithItsKindInOrder) {
  // Spelled out here on purpose: a typo in a key name would orphan a
  // player's saved progress, so the names are checked against a second copy.
  const std::pair<const char*, PrefKind> expected[] = {
      {"Level", PrefKind::Int},     {"LevelPassed", PrefKind::Int}, {"PlayerCar", PrefKind::Int},
      {"Car2", PrefKind::Int},      {"Car3", PrefKind::Int},        {"Car4", PrefKind::Int},
      {"Car5", PrefKind::Int},      {"Car6", PrefKind::Int},        {"Car7", PrefKind::Int},
      {"Car8", PrefKind::Int},      {"Car9", PrefKind::Int},        {"Car10", PrefKind::Int},
      {"Currency", PrefKind::Int},  {"ThisReward", PrefKind::Int},  {"Chance", PrefKind::Int},
      {"Skip", PrefKind::Int},      {"Rate", PrefKind::Int},        {"Sub", PrefKind::Int},
      {"Pause", PrefKind::Int},     {"ShowControl", PrefKind::Int}, {"ControlSelected", PrefKind::Int},
      {"FirstRun", PrefKind::Int},  {"gMusic", PrefKind::Int},      {"Privacy", PrefKind::Int},
      {"Rewards", PrefKind::Int},   {"EnergyValue", PrefKind::Int}, {"AnalyticsOptOut", PrefKind::Int},
      {"SVolume", PrefKind::Float}, {"FXVolume", PrefKind::Float},  {"GVolume", PrefKind::Float},
      {"R", PrefKind::Float},       {"G", PrefKind::Float},         {"B", PrefKind::Float},
      {"A", PrefKind::Float},       {"Wait", PrefKind::Float},      {"Reward", PrefKind::String},
      {"Time", PrefKind::String},
  };
  const auto catalogue = core::preferenceCatalogue();
  // The player's options follow, from their own table (PlayerOptionsTest).
  const auto options = core::optionTable();
  // Ends the test on a wrong size, since the loops below index the catalogue by these two lengths
  // and could run past its end.
  ASSERT_EQ(catalogue.size(), std::size(expected) + options.size());
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(catalogue[i].name, expected[i].first) << "entry " << i;
    EXPECT_EQ(catalogue[i].kind, expected[i].second) << expected[i].first;
  }
  for (std::size_t i = 0; i < options.size(); ++i) {
    // The list above has 37 keys, so the first option is expected at index 37, and the rest in the
    // order of their own table.
    EXPECT_EQ(catalogue[std::size(expected) + i].name, options[i].name);
    EXPECT_EQ(catalogue[std::size(expected) + i].kind, options[i].storedKind()) << options[i].name;
  }
}

TEST(PreferenceCatalogue, NamesAreUniqueAndEachHasAOneLineMeaning) {
  std::set<std::string_view> names;
  for (const auto& info : core::preferenceCatalogue()) {
    // insert reports false for a name it already holds. A look-up by name could return only one of
    // two such entries.
    EXPECT_TRUE(names.insert(info.name).second) << "duplicate " << info.name;
    EXPECT_FALSE(info.meaning.empty()) << info.name;
    EXPECT_EQ(info.meaning.find('\n'), std::string_view::npos) << info.name;
  }
}

TEST(PreferenceCatalogue, MeaningsDescribeTheirKeys) {
  // Only a telling phrase is checked, so the wording around it may change. The car index runs one
  // behind the number in the key: Car2 is index 1 and Car8 is index 7.
  const std::pair<const char*, const char*> samples[] = {
      {"Level", "1 to 45"},          {"Currency", "cash"},
      {"Car2", "car index 1"},       {"Car8", "car index 7"},
      {"Car9", "token car9"},        {"Car10", "token car10"},
      {"ControlSelected", "2 tilt"}, {"EnergyValue", "12 when full"},
      {"Wait", "30 when absent"},    {"R", "0 to 255"},
      {"Reward", "rewarded video"},  {"Rewards", "starting skips"},
  };
  for (const auto& [name, phrase] : samples) {
    const core::PrefKeyInfo* info = core::findPreferenceKey(name);
    ASSERT_NE(info, nullptr) << name;
    EXPECT_THAT(std::string(info->meaning), testing::HasSubstr(phrase)) << name;
  }
}

TEST(PreferenceCatalogue, FindsExactNamesOnly) {
  for (const auto& info : core::preferenceCatalogue()) {
    // Compares addresses, so the look-up must point into the catalogue and not at a copy, and
    // every call of preferenceCatalogue must give the same storage.
    EXPECT_EQ(core::findPreferenceKey(info.name), &info) << info.name;
    EXPECT_EQ(core::findPreferenceKey(std::string(info.name)), &info) << "found by content, not by address";
  }
  // Each miss is close to a real key: "car2" and "LEVEL" differ in case, "Reward " and " Level" by
  // a space, and "Car1" and "Car11" lie just outside the car keys. A comparison that ignored case
  // or trimmed spaces would accept some of them.
  for (const char* miss :
       {"car2", "car6", "level", "LEVEL", "GMusic", "gmusic", "Car1", "Car11", "Reward ", " Level", "Rewardss", ""}) {
    EXPECT_EQ(core::findPreferenceKey(miss), nullptr) << "'" << miss << "'";
  }
}

TEST(PreferenceKeys, TypedConstantsCarryTheirNames) {
  EXPECT_EQ(core::keys::gMusic.name, "gMusic");
  EXPECT_EQ(core::keys::Reward.name, "Reward");
  EXPECT_EQ(core::keys::Rewards.name, "Rewards");
  // Reward and Rewards differ by one letter but hold a string and an int, so a mix-up of their
  // types is made to stop the build.
  static_assert(std::is_same_v<decltype(core::keys::Reward), const core::StringKey>);
  static_assert(std::is_same_v<decltype(core::keys::Rewards), const core::IntKey>);
  static_assert(std::is_same_v<decltype(core::keys::Wait), const core::FloatKey>);
}

TEST(PreferenceKeys, CarUnlockKeysRunFromCar2ToCar10) {
  const core::IntKey expected[] = {core::keys::Car2, core::keys::Car3, core::keys::Car4,
                                   core::keys::Car5, core::keys::Car6, core::keys::Car7,
                                   core::keys::Car8, core::keys::Car9, core::keys::Car10};
  // The array starts at Car2, hence the offset: number 10 reads index 8, the last of nine.
  for (int number = 2; number <= 10; ++number)
    EXPECT_EQ(core::carUnlockKey(number).name, expected[number - 2].name) << number;

  // 1 and 11 lie just outside the range. The lowest int catches a subtraction made before the
  // range check, since taking 2 from it would overflow.
  for (int number : {1, 0, -1, 11, 100, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
    try {
      core::carUnlockKey(number);
      // ADD_FAILURE lets the loop go on to the other numbers, where FAIL would leave the test at
      // the first one.
      ADD_FAILURE() << "no throw for " << number;
    } catch (const std::out_of_range& error) {
      EXPECT_THAT(error.what(), testing::HasSubstr(std::to_string(number)));
    }
  }
}

}  // namespace
