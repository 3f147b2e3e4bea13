/*
 * Answers whether a network has a rewarded video ready by asking the ad starter and the network
 * afresh on each call, with nothing remembered in between.
 */
#include "menu/RewardedReadiness.h"

#include "ads/AdsStarter.h"
#include "engine/World.h"
#include "platform/OspreyAds.h"

namespace menu {

bool kestrelRewardedReady() {
  const ads::AdsStarter* starter = ads::AdsStarter::Instance.get();
  return starter && starter->rewardBasedVideo && starter->rewardBasedVideo->isLoaded();
}

bool ospreyRewardedReady(const engine::World& world) {
  const ads::AdsStarter* starter = ads::AdsStarter::Instance.get();
  const auto* osprey = world.findService<platform::OspreyAds>();
  // The order matters: both pointers are tested before the placement id is read through `starter`.
  return starter && osprey && osprey->ready(starter->rewardedID);
}

bool rewardedReady(OfferNetwork network, const engine::World& world) {
  return network == OfferNetwork::Kestrel ? kestrelRewardedReady() : ospreyRewardedReady(world);
}

}  // namespace menu
