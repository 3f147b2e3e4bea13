#pragma once
// What the three simulated networks share: the screen they show on, the
// record of what they did, the world whose game thread hears their news, and
// a worker of their own (SimulatedAdWorker.h). A network keeps its core in a
// shared_ptr and its ads hold it weakly, so an ad the game still holds after
// its network has gone (or news for an ad the game dropped) does nothing.
#include <cstdint>
#include <memory>
#include <string>

#include "services/AdRecords.h"
#include "services/AdScreen.h"
#include "services/SimulatedAdWorker.h"

namespace engine {
class World;
}

namespace services {

// A full-screen ad's lengths by kind: interstitials and videos 5 s,
// skippable after 3 s; rewarded videos 15 s, skippable after 5 s (a skip
// pays nothing).
FullScreenAd fullScreenAd(const std::string& network, const std::string& ad);

struct SimulatedNetworkCore {
  SimulatedNetworkCore(engine::World& world, AdScreen& screen, AdRecords& records, const SimulatedAdSettings& settings,
                       std::uint32_t networkSeed, AdFailureTexts failures);

  engine::World& world;
  AdScreen& screen;
  AdRecords& records;
  SimulatedAdWorker worker;  // last: it stops and joins first
};

}  // namespace services
