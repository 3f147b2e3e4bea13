#pragma once
// The three ad networks as a script says, for tests and the simulator: no
// threads, no chance. Whatever a network would report comes through the
// world's main-thread queue as the simulated networks' news does, so it
// arrives in the posted-work phase of the next frame, never inside the call.
//
//  - A load (Kestrel banner, interstitial, rewarded video; a Merlin fetch)
//    looks at its ad's state when it arrives: ready loads, failed fails with
//    "Scripted failure", none waits until a test sets the ad ready or failed.
//  - An Osprey placement holds an ad while its state is ready (and Osprey has
//    been initialised); its content is showable then.
//  - A show plays for the ad's length in real time on the ad screen, when the
//    world has one (the game beneath holds; see AdScreen.h), and then ends as
//    its result says: watched (a rewarded ad pays, recorded "rewarded" and
//    then "closed"), skipped, or failed. Its skip time is its length, so the
//    player cannot close it early; a script that wants a skip says so. Without an ad screen it ends in the
//    next frame. After a show a Kestrel interstitial or rewarded video is no
//    longer loaded and a Merlin ad no longer available until the next load;
//    an Osprey placement keeps its state.
//  - Which of a network's ads a call is about comes from its unit or
//    placement identifier: a Kestrel interstitial whose identifier contains
//    "video" is the video interstitial, any other the image one; an Osprey
//    placement containing "rewarded" is the rewarded one, "banner" the banner,
//    any other the video placement.
//
// Every call is kept as a line in `calls` ("initialize ca-app-1",
// "banner.create unit-1 320x50 @1"...), so a test can check what the game
// asked for and with which identifiers; what the networks did goes into the
// world's AdRecords.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/KestrelAds.h"
#include "platform/MerlinAds.h"
#include "platform/OspreyAds.h"
#include "services/AdRecords.h"
#include "services/AdScreen.h"
#include "services/AdScript.h"

namespace engine {
class World;
}

namespace services {

// The ways to the game's screen: AdScreen's show (false when refused) and
// its banner strips. Any of them may be empty: a show then ends in the next
// frame, and banners are only recorded.
struct ScreenHooks {
  std::function<bool(FullScreenAd, std::function<void(AdEnding)>)> show;
  std::function<std::uint32_t(BannerStrip)> showBanner;
  std::function<void(std::uint32_t)> hideBanner;

  static ScreenHooks of(AdScreen& screen) {
    return {[&screen](FullScreenAd ad, std::function<void(AdEnding)> ended) {
              return screen.show(std::move(ad), std::move(ended));
            },
            [&screen](BannerStrip strip) { return screen.showBanner(std::move(strip)); },
            [&screen](std::uint32_t id) { screen.hideBanner(id); }};
  }
};

class ScriptedAds {
 public:
  ScriptedAds(engine::World& world, AdRecords& records, ScreenHooks screen = {}, AdScript script = {});
  ~ScriptedAds();
  ScriptedAds(const ScriptedAds&) = delete;
  ScriptedAds& operator=(const ScriptedAds&) = delete;

  platform::KestrelAds& kestrel();
  platform::OspreyAds& osprey();
  platform::MerlinAds& merlin();
  // Provides the three to the world as its ad networks.
  void provideTo(engine::World& world);

  // Changes an ad's state ("osprey.rewarded", ScriptedState::Ready): loads
  // waiting on it answer in the next frame. Throws for an unknown ad.
  void set(const std::string& ad, ScriptedState state);
  void setResult(const std::string& ad, ScriptedResult result);
  void setLength(const std::string& ad, double seconds);
  const AdScript& script() const;

  // Every call the game made, in order, network by network.
  const std::vector<std::string>& calls(const std::string& network) const;
  // What Merlin was told of the player's consent, and Osprey's metadata.
  std::optional<bool> merlinConsent() const;
  const platform::MerlinConsentData& merlinConsentData() const;
  const std::vector<platform::OspreyMetaData>& ospreyMetaData() const;

  struct Core;  // shared with the ads it hands out, which may outlive a call

 private:
  std::shared_ptr<Core> core_;
  class Kestrel;
  class Osprey;
  class Merlin;
  std::unique_ptr<Kestrel> kestrel_;
  std::unique_ptr<Osprey> osprey_;
  std::unique_ptr<Merlin> merlin_;
};

}  // namespace services
