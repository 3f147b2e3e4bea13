#pragma once
// What the ad networks did, in order, for the simulator's report and the
// tests: each request, load, failure, show, close, reward and skip, with the
// game's frame. Both the simulated and the scripted networks write here, on
// the game's thread only (a worker's news is recorded when it arrives there).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace services {

struct AdRecord {
  std::int64_t frame = 0;
  std::string network;  // kestrel, osprey, merlin
  std::string ad;       // banner, image, video, rewarded, interstitial
  std::string action;   // requested, loaded, failed, shown, closed, rewarded, skipped
};

// Which of Kestrel's two interstitials a unit is, as both kinds of network
// record it: the game names its video unit with "video" in it; any other
// unit is the image interstitial.
inline const char* kestrelInterstitialAd(std::string_view unitId) {
  return unitId.find("video") != std::string_view::npos ? "video" : "image";
}

class AdRecords {
 public:
  explicit AdRecords(std::function<std::int64_t()> frameNow) : frameNow_(std::move(frameNow)) {}
  void add(std::string network, std::string ad, std::string action) {
    records_.push_back({frameNow_(), std::move(network), std::move(ad), std::move(action)});
  }
  const std::vector<AdRecord>& all() const { return records_; }
  // The records of one network's ad, as "action" strings in order: handy in tests.
  std::vector<std::string> actionsOf(const std::string& network, const std::string& ad) const {
    std::vector<std::string> out;
    for (const AdRecord& r : records_)
      if (r.network == network && r.ad == ad) out.push_back(r.action);
    return out;
  }

 private:
  std::function<std::int64_t()> frameNow_;
  std::vector<AdRecord> records_;
};

}  // namespace services
