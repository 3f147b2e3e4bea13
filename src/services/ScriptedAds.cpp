/*
 * Runs three ad networks from a script, so that loads and shows end as the caller has set them. A
 * call that asks a network for something first adds its line to calls in the shared Core, then has
 * Core load or show the ad. Core reads the script, writes the record and posts the answer to the
 * world's main-thread queue, where a callback updates the ad's flags and raises its events. A
 * Kestrel interstitial or rewarded video must have loaded before its show, a Merlin ad must have
 * been fetched, and Osprey must be initialized with its ad ready.
 */
#include "services/ScriptedAds.h"

#include <map>
#include <stdexcept>

#include "engine/World.h"

namespace services {

// What the three scripted networks share: the script, the record, the calls,
// the loads waiting for their ad to be set, and the way to the screen. The
// ads handed out hold it weakly: one that outlives the networks does nothing.
struct ScriptedAds::Core {
  Core(engine::World& w, AdRecords& r, ScreenHooks s, AdScript a)
      : world(w), records(r), screen(std::move(s)), script(std::move(a)) {}

  // Core keeps only references to the world and the records, so both must outlive it.
  engine::World& world;
  AdRecords& records;
  ScreenHooks screen;
  // Looked up when an answer is due, not when the load is asked for, so a change made by the
  // setters also reaches loads already under way.
  AdScript script;
  std::map<std::string, std::vector<std::string>> calls;
  // A load whose answer came due while its ad's state was None. It stays here until set() gives
  // that ad another state.
  struct Waiting {
    std::string ad;
    std::function<void(ScriptedState)> answer;
  };
  std::vector<Waiting> waiting;
  bool ospreyInitialized = false;
  bool ospreyBannerInitialized = false;
  // Empty until setConsent is first called, so "never told" can be distinguished from a refusal.
  std::optional<bool> merlinConsent;
  platform::MerlinConsentData merlinConsentData;
  std::vector<platform::OspreyMetaData> ospreyMetaData;

  // "kestrel.image" -> ("kestrel", "image")
  static std::pair<std::string, std::string> split(const std::string& ad) {
    // Without a dot, find gives npos: the first part is then the whole text, and dot + 1 wraps to
    // 0, so the second part is the whole text too.
    const std::size_t dot = ad.find('.');
    return {ad.substr(0, dot), ad.substr(dot + 1)};
  }
  void call(const std::string& network, std::string line) { calls[network].push_back(std::move(line)); }
  void record(const std::string& ad, const char* action) {
    auto [network, name] = split(ad);
    records.add(std::move(network), std::move(name), action);
  }
  // Hands work to the next frame's posted-work phase, as a network's worker would.
  void post(std::weak_ptr<Core> self, std::function<void()> work) {
    // The weak pointer is tested when the work runs, not when it is posted. This is what lets
    // load, set and show capture a bare this in their work: once Core has gone, the work is
    // skipped.
    world.mainThread().post([self = std::move(self), work = std::move(work)] {
      if (self.lock()) work();
    });
  }

  // A load: requested now, answered in the next frame, or when the ad is set.
  void load(const std::weak_ptr<Core>& self, const std::string& ad, std::function<void(ScriptedState)> answer) {
    record(ad, "requested");
    post(self, [this, ad, answer = std::move(answer)]() mutable { answerLoad(ad, std::move(answer)); });
  }
  void answerLoad(const std::string& ad, std::function<void(ScriptedState)> answer) {
    // The state is read on arrival. An ad that was Ready when load was called but set to Failed
    // before the next frame therefore fails.
    const ScriptedState state = script.state(ad);
    if (state == ScriptedState::None) {
      waiting.push_back({ad, std::move(answer)});
      return;
    }
    // Recorded before the answer is given, so whatever a handler does in response, such as showing
    // the ad, comes later in the records.
    record(ad, state == ScriptedState::Ready ? "loaded" : "failed");
    answer(state);
  }
  void set(const std::weak_ptr<Core>& self, const std::string& ad, ScriptedState state) {
    // Checked before the script is touched, because the next line would otherwise create an entry
    // for a misspelt ad.
    if (!AdScript::knownAd(ad)) throw std::invalid_argument("no scripted ad '" + ad + "'");
    script.states[ad] = state;
    // Setting None answers nobody: loads already waiting go on waiting, and those still on their
    // way will join them.
    if (state == ScriptedState::None) return;
    std::vector<Waiting> still;
    for (Waiting& w : waiting) {
      if (w.ad != ad) {
        still.push_back(std::move(w));
        continue;
      }
      // The answer is posted, not called, so a handler that loads again cannot change waiting
      // during this loop. It also goes back through answerLoad, so if the ad returns to None
      // before the next frame the load simply waits again.
      post(self, [this, ad, answer = std::move(w.answer)]() mutable { answerLoad(ad, std::move(answer)); });
    }
    waiting = std::move(still);
  }

  // A show: on the screen for the ad's length, then its result, in the frame after it ends.
  void show(const std::weak_ptr<Core>& self, const std::string& ad, std::function<void(ScriptedResult)> ended) {
    // Recorded before the screen is asked, so a show that the screen refuses reads "shown" and
    // then "failed".
    record(ad, "shown");
    // Good for one call only, since it moves ended out into the posted work. Each path below calls
    // one copy of it once, and the caller's callback never runs inside show itself.
    auto finish = [this, self, ad, ended = std::move(ended)](ScriptedResult result) mutable {
      post(self, [ended = std::move(ended), result] { ended(result); });
    };
    // With no screen the ad's length plays no part, and the result is fixed now, not when the
    // callback arrives.
    if (!screen.show) {
      finish(script.result(ad));
      return;
    }
    auto [network, name] = split(ad);
    const double length = script.length(ad);
    // The scripted result is looked up when the ad ends, so setResult still counts while the ad is
    // playing. A skip reported by the screen overrides the script.
    auto onEnd = [this, ad, finish](AdEnding how) mutable {
      finish(how == AdEnding::Skipped ? ScriptedResult::Skipped : script.result(ad));
    };
    // onEnd took its own copy of finish, so this one still holds the callback and can report the
    // refusal.
    if (!screen.show(FullScreenAd{network, name, length, length}, onEnd)) finish(ScriptedResult::Failed);
  }
  // The record of a show's end: a rewarded ad watched to the end is "rewarded", then "closed".
  void recordEnd(const std::string& ad, ScriptedResult result, bool rewarded) {
    switch (result) {
      case ScriptedResult::Watched:
        if (rewarded) record(ad, "rewarded");
        record(ad, "closed");
        break;
      case ScriptedResult::Skipped: record(ad, "skipped"); break;
      case ScriptedResult::Failed: record(ad, "failed"); break;
    }
  }
};

namespace {

using Core = ScriptedAds::Core;

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

const platform::AdEventArgs kNoArgs{};
const platform::AdEventArgs kScriptedFailure{"Scripted failure"};

// A load's answer as an interstitial or the rewarded video takes it: loaded
// (marked first, so a loaded handler may show it at once) or failed.
template <class Events>
void raiseLoadAnswer(const platform::AdObject& ad, Events& events, bool& loaded, ScriptedState state) {
  // A failed answer also clears the flag left by an earlier successful load, so that ad can no
  // longer be shown.
  loaded = state == ScriptedState::Ready;
  if (loaded)
    events.loaded.raise(ad, kNoArgs);
  else
    events.failedToLoad.raise(ad, kScriptedFailure);
}

// --- Kestrel ---------------------------------------------------------------

class ScriptedBanner final : public platform::KestrelBanner, public std::enable_shared_from_this<ScriptedBanner> {
 public:
  ScriptedBanner(std::weak_ptr<Core> core, std::string unit) : core_(std::move(core)), unit_(std::move(unit)) {}
  const std::string& unitId() const override { return unit_; }
  platform::KestrelAdEvents& events() override { return events_; }

  void load(const platform::AdRequest&) override {
    auto core = core_.lock();
    if (!core || destroyed_) return;
    core->call(platform::kKestrel, "banner.load " + unit_);
    // The answer may sit in Core's waiting list for a long time. Holding the banner weakly lets
    // the game drop it meanwhile, and the answer then does nothing.
    core->load(core_, "kestrel.banner", [self = weak_from_this()](ScriptedState state) {
      if (auto banner = self.lock()) banner->answered(state);
    });
  }
  void show() override { setVisible(true, "banner.show "); }
  void hide() override { setVisible(false, "banner.hide "); }
  void destroy() override {
    auto core = core_.lock();
    if (core) core->call(platform::kKestrel, "banner.destroy " + unit_);
    // Set before updateStrip, which then finds the banner unwanted and takes down its strip. Later
    // loads, shows, hides and answers are ignored.
    destroyed_ = true;
    updateStrip();
  }

 private:
  void answered(ScriptedState state) {
    if (destroyed_) return;
    if (state == ScriptedState::Ready) {
      // Set before the event, so a loaded handler that calls show() puts the strip up at once. The
      // updateStrip below then finds it already there. A handler that calls hide() instead keeps
      // the strip from appearing.
      loaded_ = true;
      events_.loaded.raise(*this, kNoArgs);
      updateStrip();
    } else {
      // loaded_ is left as it was, so a banner already on screen stays there when a later load
      // fails.
      events_.failedToLoad.raise(*this, kScriptedFailure);
    }
  }
  void setVisible(bool visible, const char* call) {
    auto core = core_.lock();
    if (!core || destroyed_) return;
    core->call(platform::kKestrel, call + unit_);
    // Remembered even when nothing has loaded yet: show() followed by a load brings the strip up
    // as soon as the answer is Ready.
    visible_ = visible;
    updateStrip();
  }
  // On screen while loaded, shown and not destroyed.
  void updateStrip() {
    auto core = core_.lock();
    if (!core) return;
    const bool wanted = loaded_ && visible_ && !destroyed_;
    // strip_ being set means the banner is already up, so repeated shows neither record "shown"
    // again nor add a second strip.
    if (wanted && !strip_) {
      core->record("kestrel.banner", "shown");
      // Without a showBanner hook the id is 0, but strip_ still holds a value, so the banner
      // counts as shown.
      strip_ = core->screen.showBanner ? core->screen.showBanner(BannerStrip{0, platform::kKestrel, {320, 50}, false})
                                       : std::uint32_t{0};
      onScreen_ = true;
    } else if (!wanted && onScreen_) {
      if (core->screen.hideBanner && strip_) core->screen.hideBanner(*strip_);
      strip_.reset();
      onScreen_ = false;
    }
  }

  std::weak_ptr<Core> core_;
  std::string unit_;
  platform::KestrelAdEvents events_;
  bool loaded_ = false, visible_ = false, destroyed_ = false, onScreen_ = false;
  std::optional<std::uint32_t> strip_;
};

// An interstitial that is good for one show per load. Its unit identifier decides once, at
// construction, which scripted ad it follows, and that ad's state and result are shared by other
// interstitials mapped to the same name.
class ScriptedInterstitial final : public platform::KestrelInterstitial,
                                   public std::enable_shared_from_this<ScriptedInterstitial> {
 public:
  ScriptedInterstitial(std::weak_ptr<Core> core, std::string unit)
      : core_(std::move(core)), unit_(std::move(unit)), ad_(std::string("kestrel.") + kestrelInterstitialAd(unit_)) {}
  const std::string& unitId() const override { return unit_; }
  platform::KestrelAdEvents& events() override { return events_; }
  bool isLoaded() const override { return loaded_; }

  void load(const platform::AdRequest&) override {
    auto core = core_.lock();
    if (!core || destroyed_) return;
    core->call(platform::kKestrel, "interstitial.load " + unit_);
    core->load(core_, ad_, [self = weak_from_this()](ScriptedState state) {
      auto inter = self.lock();
      // destroy() may have been called between the load and its answer. Without this check the
      // answer would mark a destroyed ad as loaded and raise its events.
      if (inter && !inter->destroyed_) raiseLoadAnswer(*inter, inter->events_, inter->loaded_, state);
    });
  }
  void show() override {
    auto core = core_.lock();
    if (!core || destroyed_ || !loaded_) return;
    core->call(platform::kKestrel, "interstitial.show " + unit_);
    // Cleared at once, not when the ad closes, so a second show() before the next load does
    // nothing, not even add a call line.
    loaded_ = false;
    std::weak_ptr<ScriptedInterstitial> self = weak_from_this();
    // Posted before the show is started, so opening is queued ahead of closed even when there is
    // no screen and the show ends immediately.
    core->post(core_, [self] {
      if (auto inter = self.lock()) inter->events_.opening.raise(*inter, kNoArgs);
    });
    // If the game drops the interstitial while it plays, its end is neither recorded nor raised.
    core->show(core_, ad_, [self, core = core_](ScriptedResult result) {
      auto inter = self.lock();
      auto c = core.lock();
      if (!inter || !c) return;
      c->recordEnd(inter->ad_, result, false);
      // Raised for each result, including a skipped or failed show, so the game can rely on closed
      // to carry on.
      inter->events_.closed.raise(*inter, kNoArgs);
    });
  }
  void destroy() override {
    if (auto core = core_.lock()) core->call(platform::kKestrel, "interstitial.destroy " + unit_);
    destroyed_ = true;
    loaded_ = false;
  }

 private:
  std::weak_ptr<Core> core_;
  // Must stay declared before ad_, because the constructor builds ad_ from unit_ and members are
  // initialized in declaration order.
  std::string unit_;
  std::string ad_;
  platform::KestrelAdEvents events_;
  bool loaded_ = false, destroyed_ = false;
};

// The single rewarded video that Kestrel hands out. It is reused for load after load, so handlers
// attached to its events stay attached between shows.
class ScriptedRewarded final : public platform::KestrelRewardedVideo,
                               public std::enable_shared_from_this<ScriptedRewarded> {
 public:
  explicit ScriptedRewarded(std::weak_ptr<Core> core) : core_(std::move(core)) {}
  const std::string& unitId() const override { return unit_; }
  platform::KestrelRewardedEvents& events() override { return events_; }
  bool isLoaded() const override { return loaded_; }

  void load(const platform::AdRequest&, const std::string& unitId) override {
    auto core = core_.lock();
    if (!core) return;
    // The unit comes with each load, so unitId() and the "rewarded.show" line name the latest one
    // requested, even if its answer is still to come.
    unit_ = unitId;
    core->call(platform::kKestrel, "rewarded.load " + unitId);
    core->load(core_, "kestrel.rewarded", [self = weak_from_this()](ScriptedState state) {
      if (auto video = self.lock()) raiseLoadAnswer(*video, video->events_, video->loaded_, state);
    });
  }
  void show() override {
    auto core = core_.lock();
    if (!core || !loaded_) return;
    core->call(platform::kKestrel, "rewarded.show " + unit_);
    loaded_ = false;
    std::weak_ptr<ScriptedRewarded> self = weak_from_this();
    core->post(core_, [self] {
      if (auto video = self.lock()) {
        video->events_.opening.raise(*video, kNoArgs);
        video->events_.started.raise(*video, kNoArgs);
      }
    });
    core->show(core_, "kestrel.rewarded", [self, core = core_](ScriptedResult result) {
      auto video = self.lock();
      auto c = core.lock();
      if (!video || !c) return;
      c->recordEnd("kestrel.rewarded", result, true);
      // Only a show watched to the end pays. The reward is raised before closed, so a handler for
      // closed can already count on it.
      if (result == ScriptedResult::Watched) video->events_.rewarded.raise(*video, platform::AdReward{"coins", 1});
      video->events_.closed.raise(*video, kNoArgs);
    });
  }

 private:
  std::weak_ptr<Core> core_;
  std::string unit_;
  platform::KestrelRewardedEvents events_;
  bool loaded_ = false;
};

// --- Osprey ----------------------------------------------------------------

std::string ospreyAd(std::string_view placement) {
  const std::string p(placement);
  // Tested before "banner", so a placement called "rewarded_banner" is the rewarded ad. The match
  // is case-sensitive: "Rewarded" contains neither word and falls through to the video.
  if (contains(p, "rewarded")) return "osprey.rewarded";
  if (contains(p, "banner")) return "osprey.banner";
  return "osprey.video";
}

// The ad of one Osprey placement. It keeps no state of its own: whether it can be shown is worked
// out from Core at each question, so content fetched before the ad was ready becomes showable once
// it is.
class ScriptedContent final : public platform::OspreyContent {
 public:
  ScriptedContent(std::weak_ptr<Core> core, std::string ad) : core_(std::move(core)), ad_(std::move(ad)) {}
  bool isShowableAd() const override {
    auto core = core_.lock();
    return core && core->ospreyInitialized && core->script.state(ad_) == ScriptedState::Ready;
  }
  void show() override { show(nullptr); }
  void show(std::function<void(platform::OspreyShowResult)> finished) override {
    auto core = core_.lock();
    if (!core) return;
    core->call(platform::kOsprey, "show " + ad_.substr(ad_.find('.') + 1));
    // A show that cannot start records "failed" with no "shown" before it. The callback is still
    // posted, so the caller hears of the failure in a later frame as with any other ending.
    if (!isShowableAd()) {
      core->record(ad_, "failed");
      if (finished) core->post(core_, [finished] { finished(platform::OspreyShowResult::Failed); });
      return;
    }
    const bool rewarded = ad_ == "osprey.rewarded";
    // Takes the ad's name by value and no pointer to this content, so the result is recorded and
    // reported even if the caller drops the content during the show.
    core->show(core_, ad_, [core = core_, ad = ad_, rewarded, finished](ScriptedResult result) {
      auto c = core.lock();
      if (!c) return;
      c->recordEnd(ad, result, rewarded);
      if (!finished) return;
      finished(result == ScriptedResult::Watched   ? platform::OspreyShowResult::Finished
               : result == ScriptedResult::Skipped ? platform::OspreyShowResult::Skipped
                                                   : platform::OspreyShowResult::Failed);
    });
  }

 private:
  std::weak_ptr<Core> core_;
  std::string ad_;
};

}  // namespace

class ScriptedAds::Kestrel final : public platform::KestrelAds {
 public:
  explicit Kestrel(const std::shared_ptr<Core>& core)
      : core_(core), rewarded_(std::make_shared<ScriptedRewarded>(core)) {}
  void initialize(const std::string& appId) override { core_->call(platform::kKestrel, "initialize " + appId); }
  std::shared_ptr<platform::KestrelBanner> createBanner(const std::string& unitId, platform::AdSize size,
                                                        std::int32_t position) override {
    // The size and position go into the call line only: a 320 by 50 banner at position 1 gives
    // "banner.create unit-1 320x50 @1". The strip itself has a fixed size.
    core_->call(platform::kKestrel, "banner.create " + unitId + " " + std::to_string(size.width) + "x" +
                                        std::to_string(size.height) + " @" + std::to_string(position));
    return std::make_shared<ScriptedBanner>(core_, unitId);
  }
  std::shared_ptr<platform::KestrelInterstitial> createInterstitial(const std::string& unitId) override {
    core_->call(platform::kKestrel, "interstitial.create " + unitId);
    return std::make_shared<ScriptedInterstitial>(core_, unitId);
  }
  // Returns the same object each time, owned by this network, so the reference is good only while
  // the network lives.
  platform::KestrelRewardedVideo& rewardedVideo() override { return *rewarded_; }

 private:
  std::shared_ptr<Core> core_;
  std::shared_ptr<ScriptedRewarded> rewarded_;
};

// Osprey through its placements. Ordinary ads and banners have separate initialized flags, so
// initialize() alone does not make a banner ready, nor does initializeBanner() make a video ready.
class ScriptedAds::Osprey final : public platform::OspreyAds {
 public:
  explicit Osprey(const std::shared_ptr<Core>& core) : core_(core) {}
  void initialize(const std::string& gameId, bool testMode) override {
    core_->call(platform::kOsprey, "initialize " + gameId + (testMode ? " test" : ""));
    core_->ospreyInitialized = true;
  }
  bool initialized() const override { return core_->ospreyInitialized; }
  bool ready(std::string_view placement) const override {
    return core_->ospreyInitialized && core_->script.state(ospreyAd(placement)) == ScriptedState::Ready;
  }
  std::shared_ptr<platform::OspreyContent> placementContent(std::string_view placementId) override {
    return std::make_shared<ScriptedContent>(core_, ospreyAd(placementId));
  }
  void setMetaData(const platform::OspreyMetaData& record) override {
    std::string line = "metadata " + record.category;
    // Category "gdpr" with the entry consent = true becomes "metadata gdpr consent=true".
    for (const auto& [key, value] : record.entries) line.append(" ").append(key).append("=").append(value);
    core_->call(platform::kOsprey, std::move(line));
    core_->ospreyMetaData.push_back(record);
  }
  void initializeBanner(const std::string& gameId, bool testMode) override {
    core_->call(platform::kOsprey, "banner.initialize " + gameId + (testMode ? " test" : ""));
    core_->ospreyBannerInitialized = true;
  }
  bool bannerReady(std::string_view placement) const override {
    return core_->ospreyBannerInitialized && core_->script.state(ospreyAd(placement)) == ScriptedState::Ready;
  }
  void loadBanner(const std::string& placementId) override {
    core_->call(platform::kOsprey, "banner.load " + placementId);
    // No answer follows: readiness comes from the script's state, which bannerReady looks up
    // directly.
    core_->record("osprey.banner", "requested");
  }
  void showBanner(std::string_view placement) override {
    core_->call(platform::kOsprey, "banner.show " + std::string(placement));
    // The call is noted above even when nothing is shown. strip_ is never reset in this class, so
    // after the first successful show further calls only add their line.
    if (!bannerReady(placement) || strip_) return;
    core_->record("osprey.banner", "shown");
    strip_ = core_->screen.showBanner ? core_->screen.showBanner(BannerStrip{0, platform::kOsprey, {320, 50}, false})
                                      : std::uint32_t{0};
  }

 private:
  std::shared_ptr<Core> core_;
  std::optional<std::uint32_t> strip_;
};

// Merlin's two ads, fetched and shown through one slot each, and the consent values the game
// passed in, kept for tests to read back.
class ScriptedAds::Merlin final : public platform::MerlinAds {
 public:
  explicit Merlin(const std::shared_ptr<Core>& core) : core_(core) {}
  void setListener(platform::MerlinListener listener) override {
    core_->call(platform::kMerlin, "listener");
    listener_ = std::move(listener);
  }
  void setDebugLogs(bool on) override { core_->call(platform::kMerlin, std::string("debug ") + (on ? "on" : "off")); }
  void start(const std::string& publisherId, std::int32_t optionFlags) override {
    core_->call(platform::kMerlin, "start " + publisherId + " " + std::to_string(optionFlags));
  }
  void fetchInterstitial() override { fetch(interstitial_, "merlin.interstitial"); }
  void fetchVideo() override { fetch(video_, "merlin.video"); }
  bool isInterstitialAvailable() const override { return interstitial_->available; }
  bool isVideoAvailable() const override { return video_->available; }
  void showInterstitial() override { showAd(interstitial_, "merlin.interstitial"); }
  void showVideo() override { showAd(video_, "merlin.video"); }
  void setConsent(bool given) override {
    core_->call(platform::kMerlin, std::string("consent ") + (given ? "true" : "false"));
    core_->merlinConsent = given;
  }
  void setConsentData(const platform::MerlinConsentData& data) override {
    // Only the number of entries goes into the line; the entries themselves are read through
    // merlinConsentData().
    core_->call(platform::kMerlin, "consent.data " + std::to_string(data.size()));
    core_->merlinConsentData = data;
  }
  void clearConsentData() override {
    core_->call(platform::kMerlin, "consent.clear");
    // Drops the data but leaves the yes or no given to setConsent as it was.
    core_->merlinConsentData.clear();
  }

 private:
  // Whether a fetched ad is waiting to be shown. It is held by shared_ptr so that an answer
  // arriving after Merlin has gone can tell, and does nothing.
  struct Slot {
    bool available = false;
  };
  void fetch(const std::shared_ptr<Slot>& slot, const std::string& ad) {
    // "merlin.video" gives the line "fetch video".
    core_->call(platform::kMerlin, "fetch " + ad.substr(ad.find('.') + 1));
    core_->load(core_, ad, [weak = std::weak_ptr<Slot>(slot)](ScriptedState state) {
      // A failed fetch clears the slot even if an earlier fetch had filled it.
      if (auto s = weak.lock()) s->available = state == ScriptedState::Ready;
    });
  }
  void showAd(const std::shared_ptr<Slot>& slot, const std::string& ad) {
    core_->call(platform::kMerlin, "show " + ad.substr(ad.find('.') + 1));
    if (!slot->available) return;
    // Spent as soon as the show starts, whatever its result, so the game must fetch again before
    // the next one.
    slot->available = false;
    // The screen may keep this callback for the whole ad, so it holds Core weakly and does not
    // keep it alive after the networks have gone.
    core_->show(core_, ad, [core = std::weak_ptr<Core>(core_), ad](ScriptedResult result) {
      if (auto c = core.lock()) c->recordEnd(ad, result, false);
    });
  }

  std::shared_ptr<Core> core_;
  platform::MerlinListener listener_;
  std::shared_ptr<Slot> interstitial_ = std::make_shared<Slot>();
  std::shared_ptr<Slot> video_ = std::make_shared<Slot>();
};

// core_ is declared before the three networks in the class, so it exists when they are built from
// it.
ScriptedAds::ScriptedAds(engine::World& world, AdRecords& records, ScreenHooks screen, AdScript script)
    : core_(std::make_shared<Core>(world, records, std::move(screen), std::move(script))),
      kestrel_(std::make_unique<Kestrel>(core_)),
      osprey_(std::make_unique<Osprey>(core_)),
      merlin_(std::make_unique<Merlin>(core_)) {}

// Defined here because destroying the unique_ptrs needs the complete network classes, which the
// header only declares.
ScriptedAds::~ScriptedAds() = default;

platform::KestrelAds& ScriptedAds::kestrel() { return *kestrel_; }
platform::OspreyAds& ScriptedAds::osprey() { return *osprey_; }
platform::MerlinAds& ScriptedAds::merlin() { return *merlin_; }

// The world gets plain pointers and this object keeps ownership, so it must live for as long as
// the world uses the networks.
void ScriptedAds::provideTo(engine::World& world) {
  world.provide<platform::KestrelAds>(kestrel_.get());
  world.provide<platform::OspreyAds>(osprey_.get());
  world.provide<platform::MerlinAds>(merlin_.get());
}

void ScriptedAds::set(const std::string& ad, ScriptedState state) { core_->set(core_, ad, state); }
// With a screen, this still affects an ad that is playing, since the result is read at its end.
void ScriptedAds::setResult(const std::string& ad, ScriptedResult result) {
  if (!AdScript::knownAd(ad)) throw std::invalid_argument("no scripted ad '" + ad + "'");
  core_->script.results[ad] = result;
}
// Read when a show starts, so an ad already playing keeps its old length.
void ScriptedAds::setLength(const std::string& ad, double seconds) {
  if (!AdScript::knownAd(ad)) throw std::invalid_argument("no scripted ad '" + ad + "'");
  core_->script.lengths[ad] = seconds;
}
const AdScript& ScriptedAds::script() const { return core_->script; }

const std::vector<std::string>& ScriptedAds::calls(const std::string& network) const {
  // Returned for a network with no calls yet, so asking adds no entry to the map. This list stays
  // empty, so a caller must ask again after the first call; a reference to a real list does see
  // later lines.
  static const std::vector<std::string> kNone;
  const auto it = core_->calls.find(network);
  return it == core_->calls.end() ? kNone : it->second;
}
std::optional<bool> ScriptedAds::merlinConsent() const { return core_->merlinConsent; }
const platform::MerlinConsentData& ScriptedAds::merlinConsentData() const { return core_->merlinConsentData; }
const std::vector<platform::OspreyMetaData>& ScriptedAds::ospreyMetaData() const { return core_->ospreyMetaData; }

}  // namespace services
