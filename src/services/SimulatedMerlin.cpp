/*
 * Runs Merlin's two ad kinds through one path: fetch() sends a Kind to the worker, a filled
 * outcome sets its available flag, show() spends it, and tell() names each step to the listener.
 * The callbacks hold this client and the Kind by bare pointer and reference, so each first checks
 * that alive_, which ends with the client, is still there.
 */
#include "services/SimulatedMerlin.h"

#include <utility>

#include "engine/Log.h"
#include "platform/AdEvents.h"

namespace services {
namespace {

using platform::kMerlin;

const AdFailureTexts kMerlinFailures{"Merlin: no ad found", "Merlin: internet unavailable (request timed out)"};
constexpr std::uint32_t kMerlinSeed = 3;

}  // namespace

SimulatedMerlin::SimulatedMerlin(engine::World& world, AdScreen& screen, AdRecords& records,
                                 const SimulatedAdSettings& settings)
    : core_(std::make_shared<SimulatedNetworkCore>(world, screen, records, settings, kMerlinSeed, kMerlinFailures)) {}

SimulatedMerlin::~SimulatedMerlin() = default;

void SimulatedMerlin::start(const std::string& publisherId, std::int32_t) {
  started_ = true;
  if (debugLogs_) engine::Log::info("merlin: started for publisher '" + publisherId + "'");
}

// Step and kind together make the callback's name: "didCache" and "Interstitial" give
// "didCacheInterstitial". With no listener set, nothing is told.
void SimulatedMerlin::tell(const Kind& kind, const char* step) const {
  if (listener_) listener_("Merlin", std::string(step) + kind.name);
}

void SimulatedMerlin::fetch(Kind& kind) {
  core_->records.add(kMerlin, kind.ad, "requested");
  core_->worker.load([this, alive = std::weak_ptr<bool>(alive_), &kind](const AdLoadOutcome& outcome) {
    if (alive.expired()) return;
    // A failed fetch leaves available alone, so an ad fetched earlier and not yet shown can still
    // be shown.
    if (!outcome.filled) {
      core_->records.add(kMerlin, kind.ad, "failed");
      if (debugLogs_) engine::Log::info("merlin: " + std::string(kind.ad) + " fetch failed: " + outcome.failure);
      tell(kind, "didFailToLoad");
      return;
    }
    kind.available = true;
    core_->records.add(kMerlin, kind.ad, "loaded");
    tell(kind, "didCache");
  });
}

void SimulatedMerlin::show(Kind& kind) {
  if (!kind.available) {
    tell(kind, "didFailToDisplay");
    return;
  }
  const bool shown = core_->screen.show(fullScreenAd(kMerlin, kind.ad),
                                        [this, alive = std::weak_ptr<bool>(alive_), &kind](AdEnding how) {
                                          if (alive.expired()) return;
                                          if (how == AdEnding::Skipped) core_->records.add(kMerlin, kind.ad, "skipped");
                                          core_->records.add(kMerlin, kind.ad, "closed");
                                          tell(kind, "didDismiss");
                                        });
  if (!shown) {
    engine::Log::warning(std::string("merlin: the ") + kind.ad + " was not shown: another ad holds the screen");
    tell(kind, "didFailToDisplay");
    return;
  }
  // Spent only once the screen has taken it, so a refused ad stays available; cleared before
  // didDisplay, so a listener that asks then hears false.
  kind.available = false;
  core_->records.add(kMerlin, kind.ad, "shown");
  tell(kind, "didDisplay");
}

}  // namespace services
