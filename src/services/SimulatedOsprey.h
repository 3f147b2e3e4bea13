#pragma once
// The Osprey network, simulated. After initialize() it fills each of its
// placements in the background (the network's worker: latency, fill,
// "NO_FILL" or a network error), tries again a while after a failure, and
// fills a placement again after each show. A placement's content is what the
// placement held when asked: showable only if it was filled then. Shown on
// the game's AdScreen: a video 5 s, skippable after 3 s; a rewarded video
// 15 s, skippable after 5 s, Finished only when watched to the end. show with
// a callback reports exactly one result, posted to the game's thread: Failed
// when the content was not showable or the screen refused it.
//
// The banner service loads one banner placement at a time on request and
// shows it as a strip on the bottom edge.
//
// Records: "osprey" with the placement's kind ("video", "rewarded",
// "banner").
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/OspreyAds.h"
#include "services/SimulatedNetwork.h"

namespace services {

// A placement the network knows: its id and the kind of ad it holds.
struct OspreyPlacement {
  std::string id;
  std::string ad;  // "video" or "rewarded"
};
// The placements the game's content names: "video" and "rewardedVideo".
std::vector<OspreyPlacement> defaultOspreyPlacements();

class SimulatedOsprey final : public platform::OspreyAds {
 public:
  SimulatedOsprey(engine::World& world, AdScreen& screen, AdRecords& records, const SimulatedAdSettings& settings,
                  std::vector<OspreyPlacement> placements = defaultOspreyPlacements());
  ~SimulatedOsprey() override;
  SimulatedOsprey(const SimulatedOsprey&) = delete;
  SimulatedOsprey& operator=(const SimulatedOsprey&) = delete;

  void initialize(const std::string& gameId, bool testMode) override;
  bool initialized() const override { return initialized_; }
  bool ready(std::string_view placement) const override;
  std::shared_ptr<platform::OspreyContent> placementContent(std::string_view placementId) override;
  void setMetaData(const platform::OspreyMetaData& record) override;
  const std::vector<platform::OspreyMetaData>& metaData() const { return metaData_; }

  void initializeBanner(const std::string& gameId, bool testMode) override;
  bool bannerReady(std::string_view placement) const override;
  void loadBanner(const std::string& placementId) override;
  void showBanner(std::string_view placement) override;

  // One placement's state; shared with its content and the worker's news.
  struct Placement;

 private:
  struct BannerPlacement {
    bool loading = false;
    bool loaded = false;
    std::uint32_t strip = 0;
  };
  std::shared_ptr<Placement> find(std::string_view id) const;

  std::shared_ptr<SimulatedNetworkCore> core_;
  std::vector<std::shared_ptr<Placement>> placements_;
  std::map<std::string, BannerPlacement, std::less<>> banners_;
  std::shared_ptr<bool> bannerAlive_ = std::make_shared<bool>(true);
  std::vector<platform::OspreyMetaData> metaData_;
  bool initialized_ = false;
  bool bannerInitialized_ = false;
};

}  // namespace services
