/*
 * Keeps the Osprey placements stocked: fill() sends a load to the worker, loadEnded() marks the
 * placement filled or tries again later, and a Content's show() empties it, the next fill()
 * starting when that ad ends. initialize() sets this going. Banners go a separate way, from
 * initializeBanner() through loadBanner() to showBanner(); they load on request and are not
 * retried. Placements and contents hold the core weakly, while the banner callback holds the
 * network by bare pointer and checks bannerAlive_ first.
 */
#include "services/SimulatedOsprey.h"

#include <utility>

#include "engine/Log.h"
#include "engine/World.h"
#include "platform/AdEvents.h"

namespace services {

using platform::kOsprey;
using platform::OspreyShowResult;
using Core = SimulatedNetworkCore;

namespace {
const AdFailureTexts kOspreyFailures{"NO_FILL: no ad is available for this placement",
                                     "NETWORK_ERROR: the request timed out"};
constexpr std::uint32_t kOspreySeed = 2;
}  // namespace

std::vector<OspreyPlacement> defaultOspreyPlacements() { return {{"video", "video"}, {"rewardedVideo", "rewarded"}}; }

// A placement fills itself: a load is in flight or it is filled, until a show
// empties it and it starts again.
struct SimulatedOsprey::Placement : std::enable_shared_from_this<Placement> {
  Placement(std::weak_ptr<Core> c, OspreyPlacement p) : core(std::move(c)), id(std::move(p.id)), ad(std::move(p.ad)) {}

  void fill(double delay) {
    const auto c = core.lock();
    if (!c || loading || filled) return;
    loading = true;
    c->records.add(kOsprey, ad, "requested");
    c->worker.load(
        [self = weak_from_this()](const AdLoadOutcome& outcome) {
          if (const auto p = self.lock()) p->loadEnded(outcome);
        },
        delay);
  }
  void loadEnded(const AdLoadOutcome& outcome) {
    const auto c = core.lock();
    if (!c) return;
    // Has to be cleared before the fill() below, whose guard would otherwise turn the retry away
    // and leave the placement empty for good.
    loading = false;
    if (outcome.filled) {
      filled = true;
      c->records.add(kOsprey, ad, "loaded");
      return;
    }
    c->records.add(kOsprey, ad, "failed");
    engine::Log::info("osprey: placement '" + id + "' did not fill: " + outcome.failure);
    // With the default settings the next outcome is due about 5.5 to 7 s from now: 5 s of delay
    // plus a latency of 0.5 to 2 s.
    fill(refillDelay);
  }

  std::weak_ptr<Core> core;
  std::string id;
  std::string ad;
  double refillDelay = 0;
  bool loading = false;
  bool filled = false;
};

namespace {

// A snapshot of a placement: showable_ keeps what was true when the content was asked for, and one
// show() uses it up, whether or not the screen takes the ad.
class Content final : public platform::OspreyContent {
 public:
  Content(std::weak_ptr<Core> core, std::weak_ptr<SimulatedOsprey::Placement> placement, bool showable)
      : core_(std::move(core)), placement_(std::move(placement)), showable_(showable) {}

  bool isShowableAd() const override { return showable_; }
  void show() override { show(nullptr); }
  void show(std::function<void(OspreyShowResult)> finished) override {
    const auto core = core_.lock();
    if (!core) return;
    const auto placement = placement_.lock();
    // Shown once: what it held has gone to the screen (or was never there).
    const bool showable = showable_ && placement && placement->filled;
    // The placement's own filled was checked again just above: two contents may both have been
    // taken while it was filled, and the second, shown while the first plays, fails.
    showable_ = false;
    const std::string ad = placement ? placement->ad : "video";
    // Shared, as finished can be moved from just once but is needed by both callbacks below; it is
    // empty for the plain show().
    auto report = std::make_shared<std::function<void(OspreyShowResult)>>(std::move(finished));
    if (showable && core->screen.show(fullScreenAd(kOsprey, ad),
                                      [weakCore = core_, weakPlacement = placement_, ad, report](AdEnding how) {
                                        const auto c = weakCore.lock();
                                        if (!c) return;
                                        const bool watched = how == AdEnding::Watched;
                                        if (watched && ad == "rewarded") c->records.add(kOsprey, ad, "rewarded");
                                        if (!watched) c->records.add(kOsprey, ad, "skipped");
                                        c->records.add(kOsprey, ad, "closed");
                                        // The refill is asked for before the result is reported,
                                        // so a watched rewarded ad is recorded as rewarded,
                                        // closed, requested, and then Finished goes out.
                                        if (const auto p = weakPlacement.lock()) p->fill(0);
                                        if (*report)
                                          (*report)(watched ? OspreyShowResult::Finished : OspreyShowResult::Skipped);
                                      })) {
      // Emptied only after the screen has accepted, so a refusal leaves the placement filled for a
      // content asked for later.
      placement->filled = false;
      core->records.add(kOsprey, ad, "shown");
      return;
    }
    engine::Log::warning("osprey: placement '" + (placement ? placement->id : std::string("?")) +
                         "' could not show: " + (showable ? "another ad holds the screen" : "it holds no ad"));
    // Failed, as the client reports every result: on the game's thread, later.
    if (*report)
      core->world.mainThread().post([weakCore = core_, report] {
        if (!weakCore.expired()) (*report)(OspreyShowResult::Failed);
      });
  }

 private:
  std::weak_ptr<Core> core_;
  std::weak_ptr<SimulatedOsprey::Placement> placement_;
  bool showable_;
};

}  // namespace

SimulatedOsprey::SimulatedOsprey(engine::World& world, AdScreen& screen, AdRecords& records,
                                 const SimulatedAdSettings& settings, std::vector<OspreyPlacement> placements)
    : core_(std::make_shared<Core>(world, screen, records, settings, kOspreySeed, kOspreyFailures)) {
  for (OspreyPlacement& p : placements) {
    placements_.push_back(std::make_shared<Placement>(core_, std::move(p)));
    placements_.back()->refillDelay = settings.refillDelay;
  }
}

SimulatedOsprey::~SimulatedOsprey() {
  // The strips are the network's to take down, as the game gets no banner object for them. core_
  // is still there in this body, since members are destroyed after it.
  for (auto& [id, banner] : banners_)
    if (banner.strip) core_->screen.hideBanner(banner.strip);
}

void SimulatedOsprey::initialize(const std::string&, bool) {
  if (initialized_) return;  // a second start-up finds it filling already
  initialized_ = true;
  // The order of the placements is the order in which the worker draws for them, so rearranging
  // them can change the outcomes of a given seed.
  for (const auto& p : placements_) p->fill(0);
}

std::shared_ptr<SimulatedOsprey::Placement> SimulatedOsprey::find(std::string_view id) const {
  for (const auto& p : placements_)
    if (p->id == id) return p;
  return nullptr;
}

bool SimulatedOsprey::ready(std::string_view placement) const {
  const auto p = find(placement);
  return initialized_ && p && p->filled;
}

std::shared_ptr<platform::OspreyContent> SimulatedOsprey::placementContent(std::string_view placementId) {
  const auto p = find(placementId);
  if (!p) return nullptr;
  // Not null for a known placement: before initialize() or while it is empty, the caller gets a
  // content that reports itself not showable.
  return std::make_shared<Content>(core_, p, initialized_ && p->filled);
}

void SimulatedOsprey::setMetaData(const platform::OspreyMetaData& record) { metaData_.push_back(record); }

void SimulatedOsprey::initializeBanner(const std::string&, bool) { bannerInitialized_ = true; }

bool SimulatedOsprey::bannerReady(std::string_view placement) const {
  const auto b = banners_.find(placement);
  return b != banners_.end() && b->second.loaded;
}

void SimulatedOsprey::loadBanner(const std::string& placementId) {
  if (!bannerInitialized_) {
    engine::Log::warning("osprey: banner '" + placementId + "' asked to load before the banner service started");
    return;
  }
  BannerPlacement& banner = banners_[placementId];
  // Nothing clears loaded again, so once a banner has loaded, later requests do nothing; after a
  // failure a new request loads again.
  if (banner.loading || banner.loaded) return;
  banner.loading = true;
  core_->records.add(kOsprey, "banner", "requested");
  core_->worker.load([this, alive = std::weak_ptr<bool>(bannerAlive_), placementId](const AdLoadOutcome& outcome) {
    if (alive.expired()) return;
    BannerPlacement& b = banners_[placementId];
    b.loading = false;
    b.loaded = outcome.filled;
    core_->records.add(kOsprey, "banner", outcome.filled ? "loaded" : "failed");
  });
}

void SimulatedOsprey::showBanner(std::string_view placement) {
  const auto b = banners_.find(placement);
  // strip is not reset to 0 once set, so a placement's strip goes up once and stays until the
  // destructor hides it.
  if (b == banners_.end() || !b->second.loaded || b->second.strip) return;
  b->second.strip = core_->screen.showBanner(BannerStrip{0, kOsprey, {320, 50}, false});
  core_->records.add(kOsprey, "banner", "shown");
}

}  // namespace services
