#pragma once
// Whether a rewarded video can be watched right now, network by network, as
// every offer of the game asks it: the menu's offer panels, the menu
// controller's Osprey watch, the level's cash offer and its offer buttons.
//
//  - Kestrel: the rewarded video the ad starter holds (`rewardBasedVideo`)
//    reports itself loaded.
//  - Osprey: the world's Osprey network reports the starter's rewarded
//    placement (`rewardedID`) ready.
// No starter, no video or no network is simply "not ready". Both are plain
// queries, cheap enough to ask every frame: nothing is allocated or looked up
// by name.
namespace engine {
class World;
}

namespace menu {

enum class OfferNetwork { Kestrel, Osprey };

bool kestrelRewardedReady();
bool ospreyRewardedReady(const engine::World& world);
bool rewardedReady(OfferNetwork network, const engine::World& world);

}  // namespace menu
