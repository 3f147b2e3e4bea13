#pragma once
// The Kestrel network, simulated: banners, interstitials and the shared
// rewarded video load on the network's worker (latency, fill, "No fill" or a
// network error) and report on the game's thread; they show on the game's
// AdScreen. Interstitials show for 5 s, skippable after 3 s; the rewarded
// video for 15 s, skippable after 5 s, and it pays (rewarded, then closed)
// only when watched to the end. After a show an interstitial or the rewarded
// video is no longer loaded. Every request, load, failure, show, skip, reward
// and close goes into the AdRecords as "kestrel" with the ad's kind.
//
// An interstitial whose unit identifier contains "video" is the video
// interstitial ("video" in the records), any other the image one ("image"),
// as the scripted networks tell them apart.
//
// The game owns the banners and interstitials it creates: one it drops (an
// interstitial replaced without destroy) is simply not told of its load.
#include <memory>
#include <string>

#include "platform/KestrelAds.h"
#include "services/SimulatedNetwork.h"

namespace services {

class SimulatedKestrel final : public platform::KestrelAds {
 public:
  SimulatedKestrel(engine::World& world, AdScreen& screen, AdRecords& records, const SimulatedAdSettings& settings);
  ~SimulatedKestrel() override;
  SimulatedKestrel(const SimulatedKestrel&) = delete;
  SimulatedKestrel& operator=(const SimulatedKestrel&) = delete;

  void initialize(const std::string& appId) override;
  bool initialized() const { return initialized_; }
  std::shared_ptr<platform::KestrelBanner> createBanner(const std::string& unitId, platform::AdSize size,
                                                        std::int32_t position) override;
  std::shared_ptr<platform::KestrelInterstitial> createInterstitial(const std::string& unitId) override;
  platform::KestrelRewardedVideo& rewardedVideo() override;

 private:
  std::shared_ptr<SimulatedNetworkCore> core_;
  std::shared_ptr<platform::KestrelRewardedVideo> rewarded_;
  bool initialized_ = false;
};

}  // namespace services
