/*
 * Starts the three ad networks and drives each Kestrel banner or interstitial request from a table
 * row. InitiliazeAds takes the networks in turn; a request finds its row by enum value, creates
 * the ad in the field the row names, binds its handlers and loads it. Events come back through
 * bound to the member handlers, where a closed interstitial or rewarded video asks for the next
 * one and a reward goes on to AdsController. RequestRewardBasedVideo loads nothing until
 * InitiliazeAds has stored the client's video.
 */
#include "ads/AdsStarter.h"

#include "ads/OspreyBannerAd.h"

#include <array>
#include <cstddef>

#include "ads/AdsController.h"
#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/Log.h"
#include "engine/OperationCall.h"
#include "engine/World.h"
#include "platform/MerlinAds.h"
#include "platform/OspreyAds.h"
#include "platform/PreferenceStore.h"

namespace ads {
namespace {

constexpr float kFirstWait = 30.0f;           // `Wait` on a fresh install
constexpr std::int32_t kNoMerlinOptions = 0;  // Merlin starts with no option flags

using Self = AdsStarter;

// The identifier rule, one row per kind of Kestrel call: the game's own
// identifier, and the test one used instead in test mode.
struct IdentifierPair {
  // Pointers to members, not strings: the row names a field, and its text is read at each request,
  // so a changed identifier or test switch counts from the next request on.
  std::string Self::*production;
  std::string Self::*test;
};
// Indexed by KestrelCall, so the rows must stay in the order of that enum. LargeBanner is 3 and
// must find the fourth row; two rows swapped would still compile and send the wrong identifier.
constexpr std::array<IdentifierPair, 7> kIdentifiers{{
    {&Self::kestrelAppID, &Self::kestrelTestAppId},            // App
    {&Self::smallBannerID, &Self::kestrelBannerTestId},        // SmallBanner
    {&Self::mediumBannerID, &Self::kestrelBannerTestId},       // MediumBanner
    {&Self::largeBannerID, &Self::kestrelBannerTestId},        // LargeBanner
    {&Self::imageInterID, &Self::kestrelInterTestId},          // ImageInter
    {&Self::videoInterID, &Self::kestrelInterTestId},          // VideoInter
    {&Self::KestrelRewardedID, &Self::kestrelRewardedTestId},  // Rewarded
}};

// The three banner requests differ only in these.
struct BannerSettings {
  // Names the starter's field that owns the banner; requestBanner assigns the new ad through it.
  std::shared_ptr<platform::KestrelBanner> Self::*slot;
  KestrelCall call;
  std::int32_t Self::*width;
  std::int32_t Self::*height;
  std::int32_t Self::*position;
  // Filled by position, in the order loaded, failedToLoad, opening, closed, leavingApplication.
  // All five have the same type, so the compiler does not notice two in the wrong places.
  Self::FiveHandlers handlers;
  // The small banner is the one on screen: it replaces (and destroys) the
  // last one and shows as soon as it is asked for; the other two wait hidden.
  bool shownAtOnce;
  const char* request;  // its operation, for error lines
};
// Indexed by BannerSize: Small is 0, Medium 1, Large 2. The rows must keep that order, since both
// requestBanner and banner() rely on it.
constexpr std::array<BannerSettings, 3> kBanners{{
    {&Self::smallBanner,
     KestrelCall::SmallBanner,
     &Self::smallBannerWidth,
     &Self::smallBannerHeight,
     &Self::smallBannerPosition,
     {&Self::SmallBannerLoaded, &Self::SmallBannerFailedToLoad, &Self::SmallBannerOpened, &Self::SmallBannerClosed,
      &Self::SmallBannerLeavingApplication},
     true,
     "RequestSmallBanner"},
    {&Self::mediumBanner,
     KestrelCall::MediumBanner,
     &Self::mediumBannerWidth,
     &Self::mediumBannerHeight,
     &Self::mediumBannerPosition,
     {&Self::MediumBannerLoaded, &Self::MediumBannerFailedToLoad, &Self::MediumBannerOpened, &Self::MediumBannerClosed,
      &Self::MediumBannerLeavingApplication},
     false,
     "RequestMediumBanner"},
    {&Self::largeBanner,
     KestrelCall::LargeBanner,
     &Self::largeBannerWidth,
     &Self::largeBannerHeight,
     &Self::largeBannerPosition,
     {&Self::LargeBannerLoaded, &Self::LargeBannerFailedToLoad, &Self::LargeBannerOpened, &Self::LargeBannerClosed,
      &Self::LargeBannerLeavingApplication},
     false,
     "RequestLargeBanner"},
}};

struct InterSettings {
  std::shared_ptr<platform::KestrelInterstitial> Self::*slot;
  KestrelCall call;
  Self::FiveHandlers handlers;
  const char* logLine;  // or null
  const char* request;
};
// Indexed by InterKind, Image at 0 and Video at 1, for both requestInterstitial and
// interstitial().
constexpr std::array<InterSettings, 2> kInters{{
    {&Self::imageInterstitial,
     KestrelCall::ImageInter,
     {&Self::ImageInterLoaded, &Self::ImageInterFailedToLoad, &Self::ImageInterOpened, &Self::ImageInterClosed,
      &Self::ImageInterLeavingApplication},
     "Inter is Requested",
     "RequestImageInterstitial"},
    {&Self::videoInterstitial,
     KestrelCall::VideoInter,
     {&Self::VideoInterLoaded, &Self::VideoInterFailedToLoad, &Self::VideoInterOpened, &Self::VideoInterClosed,
      &Self::VideoInterLeavingApplication},
     nullptr,
     "RequestVideoInterstitial"},
}};

// Turns an enum value into a table index. It does no range check, so an enumerator added without a
// matching row would read past the end of its table.
template <class E>
constexpr std::size_t at(E e) {
  return static_cast<std::size_t>(e);
}

// A handler bound to the starter through a checked reference: an event that
// comes after the starter has gone (the end of a run) does nothing.
template <class Args>
typename platform::AdEvent<Args>::Handler bound(engine::Ref<Self> self,
                                                void (Self::*handler)(const platform::AdObject&, const Args&)) {
  // Args is deduced from the handler, so the same template serves the ordinary events and the
  // rewarded one, which carries an AdReward. The closure holds its own copies of the reference and
  // the member pointer and asks the reference again at each event. The handler itself is not
  // checked for null.
  return [self, handler](const platform::AdObject& sender, const Args& args) {
    if (Self* starter = self.get()) (starter->*handler)(sender, args);
  };
}

// Copies of self go into the five closures, so the caller's reference may be a temporary. Each
// call adds handlers to the given events, so it is meant for a newly created ad.
void attach(platform::KestrelAdEvents& events, const engine::Ref<Self>& self, const Self::FiveHandlers& h) {
  events.loaded.attach(bound(self, h.loaded));
  events.failedToLoad.attach(bound(self, h.failedToLoad));
  events.opening.attach(bound(self, h.opening));
  events.closed.attach(bound(self, h.closed));
  events.leavingApplication.attach(bound(self, h.leavingApplication));
}

}  // namespace

// Fills the test column of kIdentifiers; these values are used only while kestrelTestMode is on.
AdsStarter::AdsStarter()
    : kestrelTestAppId(platform::kKestrelTestAppId),
      kestrelBannerTestId(platform::kKestrelBannerTestId),
      kestrelInterTestId(platform::kKestrelInterTestId),
      kestrelRewardedTestId(platform::kKestrelRewardedTestId) {}

// Lists the settings and three operations. The ad objects, the rewarded video pointer and the
// record of destroyed ads are left out, as they are filled while the game runs.
void AdsStarter::describe(engine::ClassBuilder<AdsStarter>& c) {
  c.name("AdsStarter");
  CURBSIDE_CLASS_WIDE_FIELD(c, Instance);
  CURBSIDE_CLASS_WIDE_FIELD(c, isbannerloaded);
  CURBSIDE_OPERATION(c, InitiliazeAds);
  CURBSIDE_OPERATION(c, RequestImageInterstitial);
  CURBSIDE_OPERATION(c, RequestVideoInterstitial);
  CURBSIDE_FIELD(c, kestrelAppID);
  CURBSIDE_FIELD(c, ospreyAppID);
  CURBSIDE_FIELD(c, merlinID);
  CURBSIDE_FIELD(c, kestrelTestMode);
  CURBSIDE_FIELD(c, merlinTestMode);
  CURBSIDE_FIELD(c, ospreyTestMode);
  CURBSIDE_FIELD(c, usingOspreyBanner);
  CURBSIDE_FIELD(c, smallBannerID);
  CURBSIDE_FIELD(c, mediumBannerID);
  CURBSIDE_FIELD(c, largeBannerID);
  CURBSIDE_FIELD(c, imageInterID);
  CURBSIDE_FIELD(c, videoInterID);
  CURBSIDE_FIELD(c, KestrelRewardedID);
  CURBSIDE_FIELD(c, ospreyBannerID);
  CURBSIDE_FIELD(c, ospreyVideoID);
  CURBSIDE_FIELD(c, rewardedID);
  CURBSIDE_FIELD(c, smallBannerPosition);
  CURBSIDE_FIELD(c, mediumBannerPosition);
  CURBSIDE_FIELD(c, largeBannerPosition);
  CURBSIDE_FIELD(c, smallBannerWidth);
  CURBSIDE_FIELD(c, smallBannerHeight);
  CURBSIDE_FIELD(c, mediumBannerWidth);
  CURBSIDE_FIELD(c, mediumBannerHeight);
  CURBSIDE_FIELD(c, largeBannerWidth);
  CURBSIDE_FIELD(c, largeBannerHeight);
  CURBSIDE_FIELD(c, kestrelTestAppId);
  CURBSIDE_FIELD(c, kestrelBannerTestId);
  CURBSIDE_FIELD(c, kestrelInterTestId);
  CURBSIDE_FIELD(c, kestrelRewardedTestId);
}
CURBSIDE_REGISTER_CLASS(AdsStarter)

void AdsStarter::onCreate() {
  // The return comes before Instance is assigned, so a duplicate never takes the slot from the
  // starter that already holds the ads and the attached handlers.
  if (Instance.get() && Instance.get() != this) {
    object().destroy();
    return;
  }
  Instance = refAs(this);
  world().keepAcrossScenes(object());
}

const std::string& AdsStarter::kestrelIdFor(KestrelCall call) const {
  // With test mode on, ImageInter (4) and VideoInter (5) both give kestrelInterTestId; with it off
  // they give imageInterID and videoInterID. The result refers to the starter's own field, not to
  // a copy.
  const IdentifierPair& pair = kIdentifiers[at(call)];
  return this->*(kestrelTestMode ? pair.test : pair.production);
}

// The service is looked up at each call and not kept, so callers must check the result every time.
platform::KestrelAds* AdsStarter::kestrel(const char* during) const {
  platform::KestrelAds* client = world().findService<platform::KestrelAds>();
  if (!client) engine::Log::error(std::string("AdsStarter.") + during + ": no Kestrel network; its steps are skipped");
  return client;
}

void AdsStarter::InitiliazeAds() {
  // A missing Kestrel skips only the steps under the two client checks; Merlin and Osprey are
  // still started.
  core::Prefs prefs(world().service<platform::PreferenceStore>());
  // A stored 0 counts as not set: 0 becomes 30, while a stored 12.5 stays as it is on every later
  // start.
  if (prefs.get(core::keys::Wait) == 0.0f) prefs.set(core::keys::Wait, kFirstWait);

  platform::KestrelAds* client = kestrel("InitiliazeAds");
  if (client) {
    // Initialised before the first banner and interstitial are requested from the same client.
    client->initialize(kestrelIdFor(KestrelCall::App));
    RequestSmallBanner();
    RequestImageInterstitial();
  }
  startMerlin();
  if (client) {
    // The pointer must be stored before the request, which otherwise only warns and returns. The
    // handlers go on before the load, so they are in place for any event it raises.
    rewardBasedVideo = &client->rewardedVideo();
    attachRewardedHandlers(*rewardBasedVideo);
    RequestRewardBasedVideo();
  }
  if (auto* osprey = world().findService<platform::OspreyAds>())
    osprey->initialize(ospreyAppID, ospreyTestMode);
  else
    engine::Log::error("AdsStarter.InitiliazeAds: no Osprey network; it is not initialised");
  // Comes last, after Osprey has been given its identifier and test switch.
  if (usingOspreyBanner) startOspreyBanner();
}

void AdsStarter::startMerlin() {
  auto* merlin = world().findService<platform::MerlinAds>();
  if (!merlin) {
    engine::Log::error("AdsStarter.InitiliazeAds: no Merlin network; it is not started");
    return;
  }
  merlin->setListener([](const std::string&, const std::string&) {});  // the game needs none of its news
  merlin->setDebugLogs(true);
  merlin->start(merlinID, kNoMerlinOptions);
  engine::Log::info("Merlin initialised");
  // Both fetches follow start, which hands Merlin its identifier. They run at every start-up, as
  // nothing here remembers an earlier one.
  merlin->fetchInterstitial();
  engine::Log::info("Merlin interstitial fetched");
  merlin->fetchVideo();
  engine::Log::info("Merlin video fetched");
}

// The video belongs to the client and lives as long as it does: handlers
// attached at every start-up would pay one rewarded event once per start.
void AdsStarter::attachRewardedHandlers(platform::KestrelRewardedVideo& video) {
  // A second start-up with the same client finds the same address and leaves here. A different
  // video object has another address and gets its own set of handlers.
  if (rewardedHandlersOn_ == &video) return;
  rewardedHandlersOn_ = &video;
  const engine::Ref<Self> self = refAs(this);
  platform::KestrelRewardedEvents& e = video.events();
  e.loaded.attach(bound(self, &Self::HandleRewardBasedVideoLoaded));
  e.failedToLoad.attach(bound(self, &Self::HandleRewardBasedVideoFailedToLoad));
  e.opening.attach(bound(self, &Self::HandleRewardBasedVideoOpened));
  e.started.attach(bound(self, &Self::HandleRewardBasedVideoStarted));
  e.rewarded.attach(bound(self, &Self::HandleRewardBasedVideoRewarded));
  e.closed.attach(bound(self, &Self::HandleRewardBasedVideoClosed));
  e.leavingApplication.attach(bound(self, &Self::HandleRewardBasedVideoLeftApplication));
}

// The Osprey banner behaviour lives in the scene that shows it; a scene that
// switches the banner on without one is told so.
void AdsStarter::startOspreyBanner() {
  OspreyBannerAd* banner = OspreyBannerAd::Instance.get();
  if (!banner) {
    engine::Log::error("AdsStarter.InitiliazeAds: usingOspreyBanner is on but no OspreyBannerAd is in the scene");
    return;
  }
  banner->StartBannerAd();
  banner->ShowOspreyBannerAd();
}

void AdsStarter::RequestSmallBanner() { requestBanner(BannerSize::Small); }
void AdsStarter::RequestMediumBanner() { requestBanner(BannerSize::Medium); }
void AdsStarter::RequestLargeBanner() { requestBanner(BannerSize::Large); }

// Shared path of the three sizes; everything that differs comes from the table row. Without a
// Kestrel client it returns before touching the field, so a banner already held stays there.
void AdsStarter::requestBanner(BannerSize size) {
  const BannerSettings& b = kBanners[at(size)];
  platform::KestrelAds* client = kestrel(b.request);
  if (!client) return;
  // A reference to the field itself, so the assignment below replaces the banner the starter owns.
  std::shared_ptr<platform::KestrelBanner>& slot = this->*b.slot;
  // The old banner is destroyed while the field still holds it; after the assignment it could no
  // longer be reached from here. On the first request the field is null and there is nothing to
  // destroy.
  if (b.shownAtOnce && slot) slot->destroy();
  const platform::AdSize adSize{this->*b.width, this->*b.height};
  slot = client->createBanner(kestrelIdFor(b.call), adSize, this->*b.position);
  // Handlers are attached before load, so an event raised during the load is not missed.
  attach(slot->events(), refAs(this), b.handlers);
  slot->load(platform::AdRequest::buildDefault());
  if (b.shownAtOnce) {
    engine::Log::info("SmallBanner is Requested");
    // Asked to show without waiting for the load; SmallBannerLoaded asks again once the load is
    // done.
    slot->show();
  } else {
    // The medium and large banners load out of sight, and their loaded handlers do nothing, so
    // they need a separate show.
    slot->hide();
  }
}

void AdsStarter::RequestImageInterstitial() { requestInterstitial(InterKind::Image); }
void AdsStarter::RequestVideoInterstitial() { requestInterstitial(InterKind::Video); }

// The interstitial replaced is dropped, not destroyed: its network lets it go
// once nothing holds it.
void AdsStarter::requestInterstitial(InterKind kind) {
  const InterSettings& i = kInters[at(kind)];
  platform::KestrelAds* client = kestrel(i.request);
  if (!client) return;
  // Logged only after the client check, so the line means that a request really follows.
  if (i.logLine) engine::Log::info(i.logLine);
  std::shared_ptr<platform::KestrelInterstitial>& slot = this->*i.slot;
  // The assignment gives up this field's hold on the previous interstitial. The new object has no
  // handlers yet, so the five are attached each time, before its load.
  slot = client->createInterstitial(kestrelIdFor(i.call));
  attach(slot->events(), refAs(this), i.handlers);
  slot->load(platform::AdRequest::buildDefault());
}

// Returns the field itself, not a copy of the pointer. It holds null until the first request for
// that size, so callers must check it, and a later request changes what the reference shows.
std::shared_ptr<platform::KestrelBanner>& AdsStarter::banner(BannerSize size) { return this->*kBanners[at(size)].slot; }
std::shared_ptr<platform::KestrelInterstitial>& AdsStarter::interstitial(InterKind kind) {
  return this->*kInters[at(kind)].slot;
}

void AdsStarter::RequestRewardBasedVideo() {
  // Null until InitiliazeAds has run with a Kestrel client present.
  if (!rewardBasedVideo) {
    engine::Log::warning("AdsStarter.RequestRewardBasedVideo: start-up has not taken the rewarded video yet");
    return;
  }
  // Unlike banners and interstitials, the rewarded video is one object loaded again and again, so
  // its handlers stay attached between loads.
  rewardBasedVideo->load(platform::AdRequest::buildDefault(), kestrelIdFor(KestrelCall::Rewarded));
}

void AdsStarter::noteDestroyed(const std::shared_ptr<platform::AdObject>& ad) {
  // Entries whose ad has been freed are dropped at each call, so the list does not grow with every
  // ad ever destroyed.
  std::erase_if(destroyed_, [](const std::weak_ptr<platform::AdObject>& gone) { return gone.expired(); });
  // A null ad is ignored and an ad noted twice is stored once. Only a weak reference is kept, so
  // the record does not keep the ad alive.
  if (ad && !isDestroyed(ad)) destroyed_.push_back(ad);
}

bool AdsStarter::isDestroyed(const std::shared_ptr<platform::AdObject>& ad) const {
  // Neither pointer ordered before the other means that both share one owner. This compares
  // control blocks, not object addresses, and needs no lock. The weak reference keeps its control
  // block in being, so a new ad that reuses a freed ad's address is not taken for the destroyed
  // one.
  for (const std::weak_ptr<platform::AdObject>& gone : destroyed_)
    if (!gone.owner_before(ad) && !ad.owner_before(gone)) return true;
  return false;
}

// --- The six handlers that act -------------------------------------------

void AdsStarter::HandleRewardBasedVideoFailedToLoad(const Sender&, const Args& args) {
  // Only logs. The next load comes from a closed video or the next InitiliazeAds.
  engine::Log::info("HandleRewardBasedVideoFailedToLoad event received with message: " + args.message);
}

// What is paid is the stored token's business, not the network's reward.
void AdsStarter::HandleRewardBasedVideoRewarded(const Sender&, const platform::AdReward&) {
  if (AdsController* controller = AdsController::Instance.get())
    controller->DispatchKestrelReward();
  else
    engine::Log::error("AdsStarter.HandleRewardBasedVideoRewarded: no AdsController is running; nothing is paid");
}

// A shown video is used up, so closing it loads the next into the same object.
void AdsStarter::HandleRewardBasedVideoClosed(const Sender&, const Args&) { RequestRewardBasedVideo(); }

void AdsStarter::SmallBannerLoaded(const Sender&, const Args&) {
  // Shows the banner the field holds now, not the sender, and does nothing if the field is empty.
  if (smallBanner) smallBanner->show();
}

// Closing one interstitial requests its successor through the same path as start-up, which puts a
// new object with its own handlers into the field.
void AdsStarter::ImageInterClosed(const Sender&, const Args&) { RequestImageInterstitial(); }
void AdsStarter::VideoInterClosed(const Sender&, const Args&) { RequestVideoInterstitial(); }

// --- The handlers the networks call and the game needs nothing from ------

void AdsStarter::HandleRewardBasedVideoLoaded(const Sender&, const Args&) {}
// These bodies are empty but must exist: the tables and attachRewardedHandlers name them, and
// bound calls its handler without a null check, so a null entry in place of one would fail when
// the event arrives.
void AdsStarter::HandleRewardBasedVideoOpened(const Sender&, const Args&) {}
void AdsStarter::HandleRewardBasedVideoStarted(const Sender&, const Args&) {}
void AdsStarter::HandleRewardBasedVideoLeftApplication(const Sender&, const Args&) {}
void AdsStarter::SmallBannerFailedToLoad(const Sender&, const Args&) {}
void AdsStarter::SmallBannerOpened(const Sender&, const Args&) {}
void AdsStarter::SmallBannerClosed(const Sender&, const Args&) {}
void AdsStarter::SmallBannerLeavingApplication(const Sender&, const Args&) {}
void AdsStarter::MediumBannerLoaded(const Sender&, const Args&) {}
void AdsStarter::MediumBannerFailedToLoad(const Sender&, const Args&) {}
void AdsStarter::MediumBannerOpened(const Sender&, const Args&) {}
void AdsStarter::MediumBannerClosed(const Sender&, const Args&) {}
void AdsStarter::MediumBannerLeavingApplication(const Sender&, const Args&) {}
void AdsStarter::LargeBannerLoaded(const Sender&, const Args&) {}
void AdsStarter::LargeBannerFailedToLoad(const Sender&, const Args&) {}
void AdsStarter::LargeBannerOpened(const Sender&, const Args&) {}
void AdsStarter::LargeBannerClosed(const Sender&, const Args&) {}
void AdsStarter::LargeBannerLeavingApplication(const Sender&, const Args&) {}
void AdsStarter::ImageInterLoaded(const Sender&, const Args&) {}
void AdsStarter::ImageInterFailedToLoad(const Sender&, const Args&) {}
void AdsStarter::ImageInterOpened(const Sender&, const Args&) {}
void AdsStarter::ImageInterLeavingApplication(const Sender&, const Args&) {}
void AdsStarter::VideoInterLoaded(const Sender&, const Args&) {}
void AdsStarter::VideoInterFailedToLoad(const Sender&, const Args&) {}
void AdsStarter::VideoInterOpened(const Sender&, const Args&) {}
void AdsStarter::VideoInterLeavingApplication(const Sender&, const Args&) {}

}  // namespace ads
