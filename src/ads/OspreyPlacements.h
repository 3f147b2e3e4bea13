#pragma once
// The Osprey placement identifiers the game's offers watch. They are settings
// of the build that the ad start-up behaviour holds (its `rewardedID`); until
// that behaviour exists, the menu reads them here.
#include <string_view>

namespace ads {

// The rewarded-video placement: the menu's and the level's cash offers wait for it.
std::string_view ospreyRewardedPlacement();

}  // namespace ads
