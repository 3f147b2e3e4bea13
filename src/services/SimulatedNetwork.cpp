/*
 * Gives a full-screen ad its lengths by kind and ties a network's worker to the world's
 * main-thread queue.
 */
#include "services/SimulatedNetwork.h"

#include <utility>

#include "engine/World.h"

namespace services {

FullScreenAd fullScreenAd(const std::string& network, const std::string& ad) {
  // An exact match: any other kind, "interstitial", "image" and "video" alike, gets 5 and 3.
  if (ad == "rewarded") return FullScreenAd{network, ad, 15, 5};
  return FullScreenAd{network, ad, 5, 3};
}

SimulatedNetworkCore::SimulatedNetworkCore(engine::World& w, AdScreen& s, AdRecords& r,
                                           const SimulatedAdSettings& settings, std::uint32_t networkSeed,
                                           AdFailureTexts failures)
    : world(w), screen(s), records(r), worker(w.mainThread(), settings, networkSeed, std::move(failures)) {}

}  // namespace services
