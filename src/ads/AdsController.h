#pragma once
// The one place the game shows ads. It lives for the whole run: the first
// scene that needs it makes it and keeps it across scene loads, and a later
// duplicate removes itself as it is created.
//
// It keeps almost nothing between calls: the ads are the starter's
// (AdsStarter.Instance) and the networks are the world's, and whether an ad
// is ready is asked anew each time. An ad that is not ready is simply not
// shown. The one thing it remembers is the frame in which it last put a
// full-screen ad up: a cascade in that same frame shows nothing more, since
// the player can watch one ad at a time (a completion asks twice in one
// frame: the completion step and the complete panel coming in). An
// operation on a banner or interstitial that was never requested, or has been
// destroyed, does nothing and says so in a warning.
//
// The three cascades log their line, ask Osprey for its video, then show the
// first ready ad in their order. A finished Osprey rewarded video, and a
// Kestrel reward, are handed to the active scene's controller, which reads
// the stored token and pays.
#include <cstdint>

#include "ads/AdsStarter.h"
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ClassWide.h"
#include "platform/OspreyAds.h"

namespace ads {

class AdsController : public engine::Behaviour {
 public:
  inline static engine::InstanceSlot<AdsController> Instance;
  static void describe(engine::ClassBuilder<AdsController>& c);

  // Makes the kept controller unless one lives already.
  static AdsController& ensure(engine::World& world);

  // Kestrel.
  void ShowKestrelRewarded();
  void ShowSmallBanner();
  void HideSmallBanner();
  void DestroySmallBanner();
  void ShowMediumBanner();
  void HideMediumBanner();
  void DestroyMediumBanner();
  void ShowLargeBanner();
  void HideLargeBanner();
  void DestroyLargeBanner();
  void LoadImageInter();
  // The image interstitial the menu asks for while it loads a level.
  void ShowImageInter();
  void DestoryImageInter();
  void LoadVideoInter();
  void ShowVideoInter();
  void DestoryVideoInter();

  // Osprey.
  void ShowOspreyVideo();
  // Pays through HandleShowResult once the video ends; nothing starts, and
  // nothing is paid, while the rewarded placement has no showable ad.
  void ShowOspreyRewardedVideo();

  // Merlin.
  void FetchMerlinInter();
  void FetchMerlinVideo();
  void ShowMerlinInter();
  void ShowMerlinVideo();

  // The cascades of level complete, pause and fail.
  void CompleteAd_Kestrel_Osprey_Merlin();
  void PuaseAd_Osprey_Kestrel_Merlin();
  void FailAd_Merlin_Osprey_Kestrel();

  // Privacy back to 0, Merlin told, the menu loaded (which asks for consent again).
  void ConsentWithDrawn();

  // The Kestrel rewarded video has paid out: the active scene's controller
  // applies the stored token. The starter's rewarded handler calls it.
  void DispatchKestrelReward();

  void onCreate() override;

  enum class BannerOperation { Show, Hide, Destroy };
  enum class InterOperation { Load, Show, Destroy };
  enum class Cascade { Complete, Pause, Fail };

 private:
  void onBanner(BannerSize size, BannerOperation operation);
  void onInterstitial(InterKind kind, InterOperation operation);
  void runCascade(Cascade cascade);
  void HandleShowResult(platform::OspreyShowResult result);
  void MerlinGDPRCompliance();
  void MerlinConsentWithDrawn();
  void MerlinConsentClear();
  // The running starter, or null after an error line naming `during`.
  AdsStarter* starter(const char* during) const;
  void noteFullScreenShown();
  bool fullScreenShownThisFrame() const;

  std::int64_t fullScreenFrame_ = -1;
};

}  // namespace ads
