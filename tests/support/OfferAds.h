#pragma once
// The scripted ad networks as the game's start-up leaves them, for the tests
// of the offers: the three networks provided to the world, Osprey
// initialised, and an ad starter (kept across scenes) whose `rewardedID`
// names the Osprey rewarded placement and whose `rewardBasedVideo` is
// Kestrel's rewarded video. The test then loads, shows and switches the
// videos the way the networks would.
#include <string>

#include "ads/AdsStarter.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "platform/AdEvents.h"
#include "services/AdRecords.h"
#include "services/ScriptedAds.h"

namespace testing_support {

inline constexpr const char* kRewardedPlacement = "rewardedVideo";

class OfferAds {
  engine::World& world_;  // first: the members below use it

 public:
  explicit OfferAds(engine::World& world) : world_(world) {}

  // The networks and the starter; call before the scene is built. Osprey
  // may be left to initialise later (initialiseOsprey).
  ads::AdsStarter& start(bool ospreyInitialised = true) {
    ads.provideTo(world_);
    if (ospreyInitialised) initialiseOsprey();
    auto& starter = world_.createObject("AdsStarter").addComponent<ads::AdsStarter>();
    starter.rewardedID = kRewardedPlacement;
    starter.rewardBasedVideo = &ads.kestrel().rewardedVideo();
    return starter;
  }

  void initialiseOsprey() { ads.osprey().initialize("osprey-game", true); }
  // Osprey's rewarded placement ready or not, from now on.
  void ospreyReady(bool ready) {
    ads.set("osprey.rewarded", ready ? services::ScriptedState::Ready : services::ScriptedState::None);
  }
  // A Kestrel load that the network answers in the next frame.
  void loadKestrel() {
    ads.set("kestrel.rewarded", services::ScriptedState::Ready);
    ads.kestrel().rewardedVideo().load(platform::AdRequest::buildDefault(), "kestrel-rewarded");
  }
  // The player watches the loaded video: it is no longer loaded.
  void watchKestrel() { ads.kestrel().rewardedVideo().show(); }
  bool kestrelLoaded() { return ads.kestrel().rewardedVideo().isLoaded(); }

  services::AdRecords records{[this] { return world_.time().frame; }};
  services::ScriptedAds ads{world_, records};
};

}  // namespace testing_support
