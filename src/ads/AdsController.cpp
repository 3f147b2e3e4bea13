/*
 * Carries out the game's ad requests against three networks, Kestrel, Osprey and Merlin, and
 * passes finished rewarded videos on to whichever manager runs the active scene. Kestrel's ads
 * belong to AdsStarter and are borrowed for each call, while the Osprey and Merlin clients are
 * looked up in the world each time. A request that finds its ad or network absent ends in a log
 * line or in silence, so callers get no result. Every path that shows a full-screen ad records the
 * frame number, and the cascades read it to avoid a second ad in that frame.
 */
#include "ads/AdsController.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "ads/ConsentCalls.h"
#include "core/GameShape.h"
#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "level/GameManager.h"
#include "menu/UIManager.h"
#include "platform/MerlinAds.h"
#include "platform/PreferenceStore.h"
#include "presentation/PanelTransition.h"
#include "presentation/UIAnimator.h"

namespace ads {
namespace {

// Turns an enumerator into a table index without a bounds check. The tables below therefore depend
// on the enumerators' values: reordering an enum means reordering its table.
template <class E>
constexpr std::size_t at(E e) {
  return static_cast<std::size_t>(e);
}

// The plain operations by ad and by what they do: the names are the ones
// buttons call, and what the warnings say.
constexpr std::array<const char*, 3> kBannerNames{"small banner", "medium banner", "large banner"};
// Read as [size][operation], with the operations in the order show, hide, destroy; medium and hide
// give "HideMediumBanner". These strings go into log lines, while the call itself is chosen by the
// enum.
constexpr std::array<std::array<const char*, 3>, 3> kBannerOperations{{
    {"ShowSmallBanner", "HideSmallBanner", "DestroySmallBanner"},
    {"ShowMediumBanner", "HideMediumBanner", "DestroyMediumBanner"},
    {"ShowLargeBanner", "HideLargeBanner", "DestroyLargeBanner"},
}};
constexpr std::array<const char*, 2> kInterNames{"image interstitial", "video interstitial"};
// Read as [kind][operation], in the order load, show, destroy. The spelling is that of the methods
// registered in describe, so a log line can be matched to the name a button calls.
constexpr std::array<std::array<const char*, 3>, 2> kInterOperations{{
    {"LoadImageInter", "ShowImageInter", "DestoryImageInter"},
    {"LoadVideoInter", "ShowVideoInter", "DestoryVideoInter"},
}};

// The cascades: which network each tries first, second and third.
enum class Source { KestrelImage, OspreyVideo, MerlinVideo };
// One row per cascade: the name used in error lines, the line logged at the start, and the
// networks in the order they are tried.
struct CascadeOrder {
  const char* operation;
  const char* logLine;
  std::array<Source, 3> order;
};
// Indexed by the Cascade enumerator, so the rows must stay in the order complete, pause, fail.
constexpr std::array<CascadeOrder, 3> kCascades{{
    {"CompleteAd_Kestrel_Osprey_Merlin",
     "CompleteAdStarted",
     {Source::KestrelImage, Source::OspreyVideo, Source::MerlinVideo}},
    {"PuaseAd_Osprey_Kestrel_Merlin",
     "PauseAdStarted",
     {Source::OspreyVideo, Source::KestrelImage, Source::MerlinVideo}},
    {"FailAd_Merlin_Osprey_Kestrel", "FailAdStarted", {Source::MerlinVideo, Source::OspreyVideo, Source::KestrelImage}},
}};

// Compared exactly with the stored reward preference when an Osprey video finishes in a level.
constexpr const char* kCashToken = "cash";

// Builds lines such as "AdsController.HideSmallBanner: the small banner was never requested;
// nothing done".
void warnNothingDone(const char* operation, const char* ad, const char* why) {
  engine::Log::warning(std::string("AdsController.") + operation + ": the " + ad + " " + why + "; nothing done");
}

// The world's network of type T, or null after an error line naming it and the operation.
template <class T>
T* network(const engine::World& world, const char* operation, const char* name) {
  // Looked up on each call and not cached, so a network that is added or removed is noticed by the
  // next operation.
  T* client = world.findService<T>();
  if (!client)
    engine::Log::error(std::string("AdsController.") + operation + ": no " + name + " network; it is not asked");
  return client;
}

// An ad the starter holds and has not seen destroyed; else a warning.
template <class Ad>
Ad* usable(const AdsStarter& starter, const std::shared_ptr<Ad>& ad, const char* operation, const char* name) {
  // The two refusals are told apart because a destroyed ad can still be held: a null test by
  // itself would let it through. The pointer returned owns nothing and is good only while the
  // starter's shared pointer keeps the ad alive.
  if (!ad) {
    warnNothingDone(operation, name, "was never requested");
    return nullptr;
  }
  if (starter.isDestroyed(ad)) {
    warnNothingDone(operation, name, "has been destroyed");
    return nullptr;
  }
  return ad.get();
}

}  // namespace

// Registers the operations that can be called by name. The reward handlers and the Merlin consent
// methods are not listed, so they are reached from C++ code.
void AdsController::describe(engine::ClassBuilder<AdsController>& c) {
  c.name("AdsController");
  CURBSIDE_CLASS_WIDE_FIELD(c, Instance);
  CURBSIDE_OPERATION(c, ShowKestrelRewarded);
  CURBSIDE_OPERATION(c, ShowSmallBanner);
  CURBSIDE_OPERATION(c, HideSmallBanner);
  CURBSIDE_OPERATION(c, DestroySmallBanner);
  CURBSIDE_OPERATION(c, ShowMediumBanner);
  CURBSIDE_OPERATION(c, HideMediumBanner);
  CURBSIDE_OPERATION(c, DestroyMediumBanner);
  CURBSIDE_OPERATION(c, ShowLargeBanner);
  CURBSIDE_OPERATION(c, HideLargeBanner);
  CURBSIDE_OPERATION(c, DestroyLargeBanner);
  CURBSIDE_OPERATION(c, LoadImageInter);
  CURBSIDE_OPERATION(c, ShowImageInter);
  CURBSIDE_OPERATION(c, DestoryImageInter);
  CURBSIDE_OPERATION(c, LoadVideoInter);
  CURBSIDE_OPERATION(c, ShowVideoInter);
  CURBSIDE_OPERATION(c, DestoryVideoInter);
  CURBSIDE_OPERATION(c, ShowOspreyVideo);
  CURBSIDE_OPERATION(c, ShowOspreyRewardedVideo);
  CURBSIDE_OPERATION(c, FetchMerlinInter);
  CURBSIDE_OPERATION(c, FetchMerlinVideo);
  CURBSIDE_OPERATION(c, ShowMerlinInter);
  CURBSIDE_OPERATION(c, ShowMerlinVideo);
  CURBSIDE_OPERATION(c, CompleteAd_Kestrel_Osprey_Merlin);
  CURBSIDE_OPERATION(c, PuaseAd_Osprey_Kestrel_Merlin);
  CURBSIDE_OPERATION(c, FailAd_Merlin_Osprey_Kestrel);
  CURBSIDE_OPERATION(c, ConsentWithDrawn);
}
CURBSIDE_REGISTER_CLASS(AdsController)

AdsController& AdsController::ensure(engine::World& world) {
  // Reuses the running controller if there is one; otherwise a new object is made, and its
  // onCreate claims Instance.
  if (AdsController* live = Instance.get()) return *live;
  return world.createObject("AdsController").addComponent<AdsController>();
}

void AdsController::onCreate() {
  // A second controller, for instance from a scene loaded again, destroys its own object and
  // leaves the first in charge. The early return keeps it from taking over Instance or being kept
  // across scenes.
  if (Instance.get() && Instance.get() != this) {
    object().destroy();
    return;
  }
  Instance = refAs(this);
  // Surviving scene changes lets the controller receive the result of a video that ends after the
  // scene has changed.
  world().keepAcrossScenes(object());
}

AdsStarter* AdsController::starter(const char* during) const {
  // The error is logged here under the caller's name, so callers just return on null.
  AdsStarter* s = AdsStarter::Instance.get();
  if (!s) engine::Log::error(std::string("AdsController.") + during + ": no AdsStarter is running; nothing done");
  return s;
}

// Storing the frame number instead of a flag means nothing has to be reset: the mark lapses when
// the world moves on to its next frame.
void AdsController::noteFullScreenShown() { fullScreenFrame_ = world().time().frame; }
bool AdsController::fullScreenShownThisFrame() const { return fullScreenFrame_ == world().time().frame; }

// --- Kestrel ----------------------------------------------------------------

void AdsController::ShowKestrelRewarded() {
  AdsStarter* s = starter("ShowKestrelRewarded");
  if (!s) return;
  // This ad is tested for null alone and does not go through usable, so no destroyed state is
  // considered.
  if (!s->rewardBasedVideo) {
    warnNothingDone("ShowKestrelRewarded", "rewarded video", "was never requested");
    return;
  }
  // A video still loading is passed over without a log line, and no new request is made here.
  if (!s->rewardBasedVideo->isLoaded()) return;
  s->rewardBasedVideo->show();
  noteFullScreenShown();
}

// All nine banner methods come through here. The name is looked up first, so that the starter
// check and the warnings can both say which operation was asked for.
void AdsController::onBanner(BannerSize size, BannerOperation operation) {
  const char* name = kBannerOperations[at(size)][at(operation)];
  AdsStarter* s = starter(name);
  if (!s) return;
  // A reference to the starter's own pointer, because noteDestroyed below must be given that same
  // ad.
  std::shared_ptr<platform::KestrelBanner>& held = s->banner(size);
  platform::KestrelBanner* banner = usable(*s, held, name, kBannerNames[at(size)]);
  if (!banner) return;
  switch (operation) {
    case BannerOperation::Show: banner->show(); break;
    case BannerOperation::Hide: banner->hide(); break;
    case BannerOperation::Destroy:
      banner->destroy();
      // This record is what makes usable refuse the banner afterwards, until the starter holds a
      // different one.
      s->noteDestroyed(held);
      break;
  }
}

// Serves both kinds of interstitial. Loading branches off before the held ad is examined, so it
// works when nothing was requested yet or the last one was destroyed.
void AdsController::onInterstitial(InterKind kind, InterOperation operation) {
  const char* name = kInterOperations[at(kind)][at(operation)];
  AdsStarter* s = starter(name);
  if (!s) return;
  if (operation == InterOperation::Load) {  // a new one replaces whatever was held
    s->requestInterstitial(kind);
    return;
  }
  std::shared_ptr<platform::KestrelInterstitial>& held = s->interstitial(kind);
  platform::KestrelInterstitial* inter = usable(*s, held, name, kInterNames[at(kind)]);
  if (!inter) return;
  if (operation == InterOperation::Show) {
    // An ad that is not ready leaves the frame unmarked, so a cascade started in the same frame
    // may still show something.
    if (!inter->isLoaded()) return;
    inter->show();
    noteFullScreenShown();
    return;
  }
  // What remains here is the destroy operation, as load and show have both returned.
  inter->destroy();
  s->noteDestroyed(held);
}

void AdsController::ShowSmallBanner() { onBanner(BannerSize::Small, BannerOperation::Show); }
void AdsController::HideSmallBanner() { onBanner(BannerSize::Small, BannerOperation::Hide); }
void AdsController::DestroySmallBanner() { onBanner(BannerSize::Small, BannerOperation::Destroy); }
void AdsController::ShowMediumBanner() { onBanner(BannerSize::Medium, BannerOperation::Show); }
void AdsController::HideMediumBanner() { onBanner(BannerSize::Medium, BannerOperation::Hide); }
void AdsController::DestroyMediumBanner() { onBanner(BannerSize::Medium, BannerOperation::Destroy); }
void AdsController::ShowLargeBanner() { onBanner(BannerSize::Large, BannerOperation::Show); }
void AdsController::HideLargeBanner() { onBanner(BannerSize::Large, BannerOperation::Hide); }
void AdsController::DestroyLargeBanner() { onBanner(BannerSize::Large, BannerOperation::Destroy); }
void AdsController::LoadImageInter() { onInterstitial(InterKind::Image, InterOperation::Load); }
void AdsController::ShowImageInter() { onInterstitial(InterKind::Image, InterOperation::Show); }
void AdsController::DestoryImageInter() { onInterstitial(InterKind::Image, InterOperation::Destroy); }
void AdsController::LoadVideoInter() { onInterstitial(InterKind::Video, InterOperation::Load); }
void AdsController::ShowVideoInter() { onInterstitial(InterKind::Video, InterOperation::Show); }
void AdsController::DestoryVideoInter() { onInterstitial(InterKind::Video, InterOperation::Destroy); }

// --- Osprey -----------------------------------------------------------------

void AdsController::ShowOspreyVideo() {
  AdsStarter* s = starter("ShowOspreyVideo");
  // Without a starter the network is not looked up, so one missing piece produces one error line
  // and not two.
  auto* osprey = s ? network<platform::OspreyAds>(world(), "ShowOspreyVideo", "Osprey") : nullptr;
  if (!osprey) return;
  auto content = osprey->placementContent(s->ospreyVideoID);
  // A null placement and one with nothing to show are treated alike: the call ends quietly.
  if (!content || !content->isShowableAd()) return;
  content->show();
  noteFullScreenShown();
}

void AdsController::ShowOspreyRewardedVideo() {
  AdsStarter* s = starter("ShowOspreyRewardedVideo");
  auto* osprey = s ? network<platform::OspreyAds>(world(), "ShowOspreyRewardedVideo", "Osprey") : nullptr;
  if (!osprey) return;
  // The rewarded placement has its own identifier, apart from the plain video's, and is the one
  // shown with a result callback.
  auto content = osprey->placementContent(s->rewardedID);
  if (!content || !content->isShowableAd()) return;
  // The video may end after this controller has gone (the run's end): then nothing is paid.
  content->show([self = refAs(this)](platform::OspreyShowResult result) {
    if (AdsController* controller = self.get()) controller->HandleShowResult(result);
  });
  noteFullScreenShown();
}

// Pays for a finished Osprey video. Failed and Skipped leave early with a log line, and any other
// result counts as watched to the end.
void AdsController::HandleShowResult(platform::OspreyShowResult result) {
  if (result == platform::OspreyShowResult::Failed) {
    engine::Log::error("Video failed to show");
    return;
  }
  if (result == platform::OspreyShowResult::Skipped) {
    engine::Log::warning("The player skipped the video - DO NOT REWARD!");
    return;
  }
  // The scene is read when the video ends, not when it began, so the reward goes to the manager of
  // the scene active by then. In a scene that is neither menu nor level nothing is paid or logged.
  const int scene = world().activeScene();
  if (scene == core::kMenuScene) {
    // In the menu a finished Osprey video always pays the menu's cash offer, whatever the token.
    if (menu::UIManager* manager = menu::UIManager::Instance.get()) {
      manager->RewardedCashOsprey();
      manager->OspreyRewardedChecker();
    } else {
      engine::Log::error("AdsController.HandleShowResult: the menu has no UIManager; nothing is paid");
    }
    if (presentation::UIAnimator* animator = presentation::UIAnimator::Instance.get())
      animator->AmazingCash(presentation::kOut);
    else
      engine::Log::error("AdsController.HandleShowResult: the menu has no UIAnimator");
  } else if (scene == core::kLevelScene) {
    level::GameManager* manager = level::GameManager::Instance.get();
    if (!manager) {
      engine::Log::error("AdsController.HandleShowResult: the level has no GameManager; nothing is paid");
      return;
    }
    const core::Prefs prefs(world().service<platform::PreferenceStore>());
    // With "cash" stored, the level pays through the Osprey cash method; any other value goes to
    // the general one.
    if (prefs.get(core::keys::Reward) == kCashToken)
      manager->RewardedCashOsprey();
    else
      manager->Rewarded();  // it applies the token itself
  }
}

// Routes a Kestrel reward by scene as HandleShowResult does for Osprey, but calls Rewarded in both
// scenes and does not read the reward token itself.
void AdsController::DispatchKestrelReward() {
  const int scene = world().activeScene();
  if (scene == core::kMenuScene) {
    if (menu::UIManager* manager = menu::UIManager::Instance.get())
      manager->Rewarded();
    else
      engine::Log::error("AdsController.DispatchKestrelReward: the menu has no UIManager; nothing is paid");
  } else if (scene == core::kLevelScene) {
    if (level::GameManager* manager = level::GameManager::Instance.get())
      manager->Rewarded();
    else
      engine::Log::error("AdsController.DispatchKestrelReward: the level has no GameManager; nothing is paid");
  }
}

// --- Merlin -----------------------------------------------------------------

void AdsController::FetchMerlinInter() {
  if (auto* merlin = network<platform::MerlinAds>(world(), "FetchMerlinInter", "Merlin")) merlin->fetchInterstitial();
}
void AdsController::FetchMerlinVideo() {
  if (auto* merlin = network<platform::MerlinAds>(world(), "FetchMerlinVideo", "Merlin")) merlin->fetchVideo();
}
void AdsController::ShowMerlinInter() {
  if (auto* merlin = network<platform::MerlinAds>(world(), "ShowMerlinInter", "Merlin")) {
    // Availability is asked before showing, so the frame is marked for an ad that was ready. The
    // show call is made either way, and the fetch after it asks for the next ad.
    if (merlin->isInterstitialAvailable()) noteFullScreenShown();
    merlin->showInterstitial();
    merlin->fetchInterstitial();
  }
}
void AdsController::ShowMerlinVideo() {
  if (auto* merlin = network<platform::MerlinAds>(world(), "ShowMerlinVideo", "Merlin")) {
    // Same order as for the interstitial: test, show, then fetch a replacement.
    if (merlin->isVideoAvailable()) noteFullScreenShown();
    merlin->showVideo();
    merlin->fetchVideo();
  }
}

// Consent given and consent withdrawn share one helper and differ in the flag; the last argument
// names the caller. Clearing the stored consent is a separate call.
void AdsController::MerlinGDPRCompliance() { tellMerlinConsent(world(), true, "AdsController.MerlinGDPRCompliance"); }
void AdsController::MerlinConsentWithDrawn() {
  tellMerlinConsent(world(), false, "AdsController.MerlinConsentWithDrawn");
}
void AdsController::MerlinConsentClear() { clearMerlinConsentData(world(), "AdsController.MerlinConsentClear"); }

// --- Cascades and consent ---------------------------------------------------

void AdsController::runCascade(Cascade cascade) {
  // Shows at most one ad, from the first network in the row that is ready. Each branch that shows
  // one returns at once, so later networks are not shown as well.
  const CascadeOrder& c = kCascades[at(cascade)];
  // Logged before any check, so the line says that a cascade was asked for, not that an ad
  // appeared.
  engine::Log::info(c.logLine);
  // Keeps a cascade from putting a second full-screen ad over one already shown this frame, by a
  // button or by another cascade.
  if (fullScreenShownThisFrame()) return;
  AdsStarter* s = starter(c.operation);
  if (!s) return;
  // A missing network costs an error line but does not end the cascade; its turn is skipped and
  // the others are still tried.
  auto* osprey = network<platform::OspreyAds>(world(), c.operation, "Osprey");
  auto* merlin = network<platform::MerlinAds>(world(), c.operation, "Merlin");
  // Osprey is asked first whatever the order: its placement's content is the readiness test.
  const std::shared_ptr<platform::OspreyContent> video = osprey ? osprey->placementContent(s->ospreyVideoID) : nullptr;
  const bool ospreyReady = video && video->isShowableAd();
  const std::shared_ptr<platform::KestrelInterstitial>& image = s->imageInterstitial;
  // In the pause order, with Osprey not ready and the Kestrel image loaded, the first turn falls
  // through, the second shows the image and returns, and Merlin is never tried.
  for (const Source source : c.order) {
    switch (source) {
      case Source::KestrelImage:
        // Tested directly and not through usable, because an absent or destroyed image is an
        // ordinary reason to move on here and should not log a warning.
        if (image && !s->isDestroyed(image) && image->isLoaded()) {
          image->show();
          noteFullScreenShown();
          return;
        }
        break;
      case Source::OspreyVideo:
        if (ospreyReady) {
          video->show();
          noteFullScreenShown();
          return;
        }
        break;
      case Source::MerlinVideo:
        if (merlin && merlin->isVideoAvailable()) {
          merlin->showVideo();
          // Fetches the next video straight after showing this one, so that a later cascade can
          // find one ready.
          merlin->fetchVideo();
          noteFullScreenShown();
          return;
        }
        break;
    }
  }
}

void AdsController::CompleteAd_Kestrel_Osprey_Merlin() { runCascade(Cascade::Complete); }
void AdsController::PuaseAd_Osprey_Kestrel_Merlin() { runCascade(Cascade::Pause); }
void AdsController::FailAd_Merlin_Osprey_Kestrel() { runCascade(Cascade::Fail); }

// Osprey is not told here: only the consent screen's own withdrawal tells it.
void AdsController::ConsentWithDrawn() {
  // Privacy is stored as 0 before Merlin is told and before the menu is requested, so the menu
  // starts with the withdrawn choice already saved.
  core::Prefs(world().service<platform::PreferenceStore>()).set(core::keys::Privacy, 0);
  MerlinConsentWithDrawn();
  world().loadScene(core::kMenuScene);
}

}  // namespace ads
