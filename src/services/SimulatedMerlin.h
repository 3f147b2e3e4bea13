#pragma once
// The Merlin network, simulated: an interstitial and a video fetched ahead of
// showing on the network's worker (latency, fill, a failure in Merlin's
// words), each available once its fetch has landed and no longer after it
// has been shown, until the next fetch lands. Shown on the game's AdScreen
// for 5 s, skippable after 3 s. The listener hears each step on the game's
// thread as ("Merlin", callback): didCacheInterstitial,
// didFailToLoadInterstitial, didDisplayInterstitial, didDismissInterstitial,
// and the same for Video. Records: "merlin" with "interstitial" or "video".
#include <memory>
#include <string>

#include "platform/MerlinAds.h"
#include "services/SimulatedNetwork.h"

namespace services {

class SimulatedMerlin final : public platform::MerlinAds {
 public:
  SimulatedMerlin(engine::World& world, AdScreen& screen, AdRecords& records, const SimulatedAdSettings& settings);
  ~SimulatedMerlin() override;
  SimulatedMerlin(const SimulatedMerlin&) = delete;
  SimulatedMerlin& operator=(const SimulatedMerlin&) = delete;

  void setListener(platform::MerlinListener listener) override { listener_ = std::move(listener); }
  void setDebugLogs(bool on) override { debugLogs_ = on; }
  void start(const std::string& publisherId, std::int32_t optionFlags) override;
  bool started() const { return started_; }
  void fetchInterstitial() override { fetch(interstitial_); }
  void fetchVideo() override { fetch(video_); }
  bool isInterstitialAvailable() const override { return interstitial_.available; }
  bool isVideoAvailable() const override { return video_.available; }
  void showInterstitial() override { show(interstitial_); }
  void showVideo() override { show(video_); }
  void setConsent(bool given) override { consent_ = given; }
  void setConsentData(const platform::MerlinConsentData& data) override { consentData_ = data; }
  void clearConsentData() override { consentData_.clear(); }

  bool consent() const { return consent_; }
  const platform::MerlinConsentData& consentData() const { return consentData_; }

 private:
  struct Kind {
    const char* ad;    // "interstitial", "video"
    const char* name;  // "Interstitial", "Video": in the listener's callback names
    bool available = false;
  };
  void fetch(Kind& kind);
  void show(Kind& kind);
  void tell(const Kind& kind, const char* step) const;

  std::shared_ptr<SimulatedNetworkCore> core_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // for the news of this client's fetches
  platform::MerlinListener listener_;
  Kind interstitial_{"interstitial", "Interstitial"};
  Kind video_{"video", "Video"};
  platform::MerlinConsentData consentData_;
  bool consent_ = false;
  bool debugLogs_ = false;
  bool started_ = false;
};

}  // namespace services
