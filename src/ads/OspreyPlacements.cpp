#include "ads/OspreyPlacements.h"

namespace ads {

// The placement as the game's Osprey dashboard names it.
std::string_view ospreyRewardedPlacement() { return "rewardedVideo"; }

}  // namespace ads
