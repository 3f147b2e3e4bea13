/*
 * Plays out the Kestrel network in process: an ad's load() goes to the network's worker, the
 * outcome comes back on the game's thread through loadEnded() and land(), and show() puts the ad
 * on the AdScreen, whose callback brings the ending. Ads hold the network's core weakly and lock
 * it for each step, so they do nothing once it has gone. Callbacks hold their ad weakly too, which
 * needs ads owned by a shared_ptr, as the factories at the end make them.
 */
#include "services/SimulatedKestrel.h"

#include <utility>

#include "engine/Log.h"

namespace services {
namespace {

using Core = SimulatedNetworkCore;
using platform::AdEventArgs;
using platform::kKestrel;

const AdFailureTexts kKestrelFailures{"No fill", "Network error: timed out"};
// Differs from the other two networks' 2 and 3, so that networks given the same settings do not
// share one series of draws.
constexpr std::uint32_t kKestrelSeed = 1;

// A strip knows just two edges, so the client's seven positions fold into top or not top; Center
// counts as bottom, and so does a code that matches no case, such as 7.
bool atTop(std::int32_t position) {
  using P = platform::BannerPosition;
  switch (static_cast<P>(position)) {
    case P::Top:
    case P::TopLeft:
    case P::TopRight: return true;
    case P::Bottom:
    case P::BottomLeft:
    case P::BottomRight:
    case P::Center: return false;
  }
  engine::Log::warning("kestrel: banner position code " + std::to_string(position) +
                       " is not one of the client's (0 to 6); the banner goes to the bottom edge");
  return false;
}

// A load's news, the same for every Kestrel ad: recorded, taken in by the ad
// (`takeIn` marks it loaded), then raised, so that a handler that shows the
// ad at once finds it loaded.
template <class TakeIn>
void land(Core& core, const std::string& ad, const AdLoadOutcome& outcome, const platform::AdObject& sender,
          const platform::AdEvent<AdEventArgs>& loaded, const platform::AdEvent<AdEventArgs>& failed, TakeIn takeIn) {
  // A failure leaves the ad's loaded mark as it was, since takeIn is not run: an interstitial
  // still unshown from an earlier load stays showable.
  if (!outcome.filled) {
    core.records.add(kKestrel, ad, "failed");
    failed.raise(sender, AdEventArgs{outcome.failure});
    return;
  }
  core.records.add(kKestrel, ad, "loaded");
  // For a banner this may put up the strip, so its records read loaded, shown before a handler of
  // loaded runs.
  takeIn();
  loaded.raise(sender, AdEventArgs{});
}

// load() and show() may come in either order: both end in putUp(), which acts once loaded_ and
// wanted_ are set and destroyed_ is not.
class Banner final : public platform::KestrelBanner, public std::enable_shared_from_this<Banner> {
 public:
  Banner(std::weak_ptr<Core> core, std::string unitId, platform::AdSize size, bool top)
      : core_(std::move(core)), unitId_(std::move(unitId)), size_(size), top_(top) {}
  ~Banner() override { takeDown(); }

  const std::string& unitId() const override { return unitId_; }
  platform::KestrelAdEvents& events() override { return events_; }

  void load(const platform::AdRequest&) override {
    const auto core = core_.lock();
    if (!core || destroyed_) return;
    core->records.add(kKestrel, "banner", "requested");
    core->worker.load([self = weak_from_this()](const AdLoadOutcome& outcome) {
      // The locked pointer keeps the banner alive for the whole call, even if a handler drops the
      // game's last reference to it.
      if (const auto banner = self.lock()) banner->loadEnded(outcome);
    });
  }
  void show() override {
    wanted_ = true;
    putUp();
  }
  void hide() override {
    // Remembered as well as acted on: a load that lands after hide() marks the banner loaded but
    // leaves it off the screen until the next show().
    wanted_ = false;
    takeDown();
  }
  void destroy() override {
    takeDown();
    // Final: from here load(), loadEnded() and putUp() return early, so a load still under way
    // ends without an event.
    destroyed_ = true;
  }

 private:
  void loadEnded(const AdLoadOutcome& outcome) {
    const auto core = core_.lock();
    if (!core || destroyed_) return;
    land(*core, "banner", outcome, *this, events_.loaded, events_.failedToLoad, [this] {
      loaded_ = true;
      putUp();
    });
  }
  // On the screen once it is both loaded and asked for.
  void putUp() {
    const auto core = core_.lock();
    // A non-zero strip_ means one is up already, so a repeated show() or a second load landing
    // adds no second strip.
    if (!core || destroyed_ || !loaded_ || !wanted_ || strip_) return;
    strip_ = core->screen.showBanner(
        BannerStrip{0, kKestrel, {static_cast<float>(size_.width), static_cast<float>(size_.height)}, top_});
    core->records.add(kKestrel, "banner", "shown");
  }
  void takeDown() {
    const auto core = core_.lock();
    if (core && strip_) core->screen.hideBanner(strip_);
    strip_ = 0;
  }

  std::weak_ptr<Core> core_;
  std::string unitId_;
  platform::AdSize size_;
  bool top_;
  platform::KestrelAdEvents events_;
  bool loaded_ = false, wanted_ = false, destroyed_ = false;
  std::uint32_t strip_ = 0;
};

// One filled load allows one show: loaded_ goes true when a load fills and false when the screen
// takes the ad. ad_ is the kind used in the records, fixed at creation.
class Interstitial final : public platform::KestrelInterstitial, public std::enable_shared_from_this<Interstitial> {
 public:
  Interstitial(std::weak_ptr<Core> core, std::string unitId, std::string ad)
      : core_(std::move(core)), unitId_(std::move(unitId)), ad_(std::move(ad)) {}

  const std::string& unitId() const override { return unitId_; }
  platform::KestrelAdEvents& events() override { return events_; }
  bool isLoaded() const override { return loaded_ && !destroyed_; }

  void load(const platform::AdRequest&) override {
    const auto core = core_.lock();
    if (!core || destroyed_) return;
    core->records.add(kKestrel, ad_, "requested");
    core->worker.load([self = weak_from_this()](const AdLoadOutcome& outcome) {
      if (const auto ad = self.lock()) ad->loadEnded(outcome);
    });
  }
  void show() override {
    const auto core = core_.lock();
    if (!core || !isLoaded()) return;
    // The callback carries its own copy of the kind and a weak core, so the ending is still
    // recorded when the game has dropped the interstitial; just the closed event needs the object.
    const bool shown = core->screen.show(fullScreenAd(kKestrel, ad_),
                                         [self = weak_from_this(), weakCore = core_, ad = ad_](AdEnding how) {
                                           const auto c = weakCore.lock();
                                           if (!c) return;
                                           if (how == AdEnding::Skipped) c->records.add(kKestrel, ad, "skipped");
                                           c->records.add(kKestrel, ad, "closed");
                                           if (const auto me = self.lock())
                                             me->events_.closed.raise(*me, AdEventArgs{});
                                         });
    if (!shown) {
      engine::Log::warning("kestrel: the " + ad_ + " interstitial was not shown: another ad holds the screen");
      return;
    }
    // Cleared only once the screen has taken the ad, so a refused one stays loaded for another
    // try, and before opening is raised, so a handler sees isLoaded() false.
    loaded_ = false;
    core->records.add(kKestrel, ad_, "shown");
    events_.opening.raise(*this, AdEventArgs{});
  }
  void destroy() override {
    destroyed_ = true;
    loaded_ = false;
  }

 private:
  void loadEnded(const AdLoadOutcome& outcome) {
    const auto core = core_.lock();
    if (!core || destroyed_) return;
    land(*core, ad_, outcome, *this, events_.loaded, events_.failedToLoad, [this] { loaded_ = true; });
  }

  std::weak_ptr<Core> core_;
  std::string unitId_;
  std::string ad_;
  platform::KestrelAdEvents events_;
  bool loaded_ = false, destroyed_ = false;
};

// The network's one rewarded video, used again for show after show, with each load() naming its
// unit. After shown, the records read rewarded, closed when it was watched and skipped, closed
// when it was not.
class RewardedVideo final : public platform::KestrelRewardedVideo, public std::enable_shared_from_this<RewardedVideo> {
 public:
  explicit RewardedVideo(std::weak_ptr<Core> core) : core_(std::move(core)) {}

  const std::string& unitId() const override { return unitId_; }
  platform::KestrelRewardedEvents& events() override { return events_; }
  bool isLoaded() const override { return loaded_; }

  void load(const platform::AdRequest&, const std::string& unitId) override {
    const auto core = core_.lock();
    if (!core) return;
    unitId_ = unitId;
    core->records.add(kKestrel, "rewarded", "requested");
    core->worker.load([self = weak_from_this()](const AdLoadOutcome& outcome) {
      if (const auto video = self.lock()) video->loadEnded(outcome);
    });
  }
  void show() override {
    const auto core = core_.lock();
    if (!core || !loaded_) return;
    const bool shown = core->screen.show(fullScreenAd(kKestrel, "rewarded"), [self = weak_from_this()](AdEnding how) {
      if (const auto me = self.lock()) me->ended(how);
    });
    if (!shown) {
      engine::Log::warning("kestrel: the rewarded video was not shown: another ad holds the screen");
      return;
    }
    loaded_ = false;
    core->records.add(kKestrel, "rewarded", "shown");
    events_.opening.raise(*this, AdEventArgs{});
    events_.started.raise(*this, AdEventArgs{});
  }

 private:
  void loadEnded(const AdLoadOutcome& outcome) {
    const auto core = core_.lock();
    if (!core) return;
    land(*core, "rewarded", outcome, *this, events_.loaded, events_.failedToLoad, [this] { loaded_ = true; });
  }
  void ended(AdEnding how) {
    const auto core = core_.lock();
    if (!core) return;
    // The reward is raised before the close, so a handler of closed already knows whether this
    // show paid.
    if (how == AdEnding::Watched) {
      core->records.add(kKestrel, "rewarded", "rewarded");
      events_.rewarded.raise(*this, platform::AdReward{"coins", 1});
    } else {
      core->records.add(kKestrel, "rewarded", "skipped");
    }
    core->records.add(kKestrel, "rewarded", "closed");
    events_.closed.raise(*this, AdEventArgs{});
  }

  std::weak_ptr<Core> core_;
  std::string unitId_;
  platform::KestrelRewardedEvents events_;
  bool loaded_ = false;
};

}  // namespace

// core_ is declared ahead of rewarded_ in the class, so it is ready when the video takes its weak
// pointer.
SimulatedKestrel::SimulatedKestrel(engine::World& world, AdScreen& screen, AdRecords& records,
                                   const SimulatedAdSettings& settings)
    : core_(std::make_shared<Core>(world, screen, records, settings, kKestrelSeed, kKestrelFailures)),
      rewarded_(std::make_shared<RewardedVideo>(core_)) {}

SimulatedKestrel::~SimulatedKestrel() = default;

// Only marks the start; the loads and shows above do not look at it.
void SimulatedKestrel::initialize(const std::string&) { initialized_ = true; }

std::shared_ptr<platform::KestrelBanner> SimulatedKestrel::createBanner(const std::string& unitId,
                                                                        platform::AdSize size, std::int32_t position) {
  return std::make_shared<Banner>(core_, unitId, size, atTop(position));
}

std::shared_ptr<platform::KestrelInterstitial> SimulatedKestrel::createInterstitial(const std::string& unitId) {
  return std::make_shared<Interstitial>(core_, unitId, kestrelInterstitialAd(unitId));
}

platform::KestrelRewardedVideo& SimulatedKestrel::rewardedVideo() { return *rewarded_; }

}  // namespace services
