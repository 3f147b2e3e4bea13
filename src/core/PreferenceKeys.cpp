#include "core/PreferenceKeys.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/PlayerOptions.h"

namespace core {
namespace {

using platform::PrefKind;

// Entries are made from the typed keys, so each name is spelled only once.
constexpr PrefKeyInfo entry(IntKey key, std::string_view meaning) { return {key.name, PrefKind::Int, meaning}; }
constexpr PrefKeyInfo entry(FloatKey key, std::string_view meaning) { return {key.name, PrefKind::Float, meaning}; }
constexpr PrefKeyInfo entry(StringKey key, std::string_view meaning) { return {key.name, PrefKind::String, meaning}; }

constexpr std::array kCatalogue{
    entry(keys::Level, "number of the level being played or about to be played, 1 to 45"),
    entry(keys::LevelPassed, "highest level completed or skipped, 0 to 45"),
    entry(keys::PlayerCar, "index of the chosen car, 0 to 7"),
    entry(keys::Car2, "1: car index 1 unlocked"),
    entry(keys::Car3, "1: car index 2 unlocked"),
    entry(keys::Car4, "1: car index 3 unlocked"),
    entry(keys::Car5, "1: car index 4 unlocked"),
    entry(keys::Car6, "1: car index 5 unlocked"),
    entry(keys::Car7, "1: car index 6 unlocked"),
    entry(keys::Car8, "1: car index 7 unlocked"),
    entry(keys::Car9, "1: bought with the token car9"),
    entry(keys::Car10, "1: bought with the token car10"),
    entry(keys::Currency, "the player's cash"),
    entry(keys::ThisReward, "cash paid for the last completed level, 500 to 999"),
    entry(keys::Chance, "number of chances every level starts with"),
    entry(keys::Skip, "level skips left"),
    entry(keys::Rate, "1: the player went to rate the game"),
    entry(keys::Sub, "1: the subscription gift was taken"),
    entry(keys::Pause, "1 once the current level has been paused"),
    entry(keys::ShowControl, "1: the level opens with the control panel; 0: with the tutorial step"),
    entry(keys::ControlSelected, "control mode: 0 steering wheel, 1 on-screen buttons, 2 tilt"),
    entry(keys::FirstRun, "1 once the audio defaults have been applied"),
    entry(keys::gMusic, "game-music switch: 1 on, 0 off"),
    entry(keys::Privacy, "1: consent to personalised advertising given"),
    entry(keys::Rewards, "1: the starting skips have been given"),
    entry(keys::EnergyValue, "energy level, 12 when full"),
    entry(keys::AnalyticsOptOut, "1: the player keeps their play data to themselves (no analytics kept)"),
    entry(keys::SVolume, "music volume, 0 to 1"),
    entry(keys::FXVolume, "sound-effects volume, 0 to 1"),
    entry(keys::GVolume, "game-music volume, 0 to 1"),
    entry(keys::R, "red channel of the garage colour, 0 to 255 stored as a float"),
    entry(keys::G, "green channel of the garage colour, 0 to 255 stored as a float"),
    entry(keys::B, "blue channel of the garage colour, 0 to 255 stored as a float"),
    entry(keys::A, "alpha channel of the garage colour, 0 to 255 stored as a float"),
    entry(keys::Wait, "ad start-up wait, written 30 when absent"),
    entry(keys::Reward, "token of the reward the rewarded video being shown will pay"),
    entry(keys::Time, "UTC time at which the energy gain began"),
};

constexpr std::array kCarUnlockKeys{keys::Car2, keys::Car3, keys::Car4, keys::Car5, keys::Car6,
                                    keys::Car7, keys::Car8, keys::Car9, keys::Car10};
constexpr int kFirstCarKeyNumber = 2;

}  // namespace

IntKey carUnlockKey(int keyNumber) {
  constexpr int kLastCarKeyNumber = kFirstCarKeyNumber + static_cast<int>(kCarUnlockKeys.size()) - 1;
  if (keyNumber < kFirstCarKeyNumber || keyNumber > kLastCarKeyNumber)
    throw std::out_of_range("there is no car unlock key number " + std::to_string(keyNumber) + "; they run from " +
                            std::string(kCarUnlockKeys.front().name) + " to " +
                            std::string(kCarUnlockKeys.back().name));
  return kCarUnlockKeys[static_cast<std::size_t>(keyNumber - kFirstCarKeyNumber)];
}

// The game's keys, then the player's options (PlayerOptions.cpp), made once.
std::span<const PrefKeyInfo> preferenceCatalogue() {
  static const std::vector<PrefKeyInfo> whole = [] {
    std::vector<PrefKeyInfo> all(kCatalogue.begin(), kCatalogue.end());
    for (const OptionInfo& option : optionTable()) all.push_back({option.name, option.storedKind(), option.meaning});
    return all;
  }();
  return whole;
}

const PrefKeyInfo* findPreferenceKey(std::string_view name) {
  const auto catalogue = preferenceCatalogue();
  auto found =
      std::find_if(catalogue.begin(), catalogue.end(), [name](const PrefKeyInfo& info) { return info.name == name; });
  return found == catalogue.end() ? nullptr : &*found;
}

std::optional<platform::PrefKind> catalogueKind(std::string_view name) {
  if (const PrefKeyInfo* info = findPreferenceKey(name)) return info->kind;
  return std::nullopt;
}

}  // namespace core
