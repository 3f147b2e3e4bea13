#pragma once
// The game's three ad networks, started: it holds their identifiers and
// switches (settings of the build, set in the menu scene), the Kestrel ads it
// requests, and the handlers of their events. One starter serves the whole
// run: the first menu scene makes it and keeps it across scene loads, and a
// later menu scene's starter removes itself as it is created. Other parts of
// the game read its fields through `Instance`.
//
// Start-up (`InitiliazeAds`) runs on every entry into the menu, so all it
// makes is made anew each time: the small banner (the old one destroyed), the
// image interstitial (the old one simply dropped), Merlin's fetches, the
// rewarded video's load. Only the handlers of the client's one shared
// rewarded video are attached once per client, so that one rewarded event
// pays once however often the menu has started.
//
// Each network is a service of the world; a call that finds one missing logs
// an error naming it and goes on with the others.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ClassWide.h"
#include "platform/AdEvents.h"
#include "platform/KestrelAds.h"

namespace ads {

// What a Kestrel call is for: each takes its identifier by the identifier rule.
enum class KestrelCall { App, SmallBanner, MediumBanner, LargeBanner, ImageInter, VideoInter, Rewarded };
enum class BannerSize { Small, Medium, Large };
enum class InterKind { Image, Video };

class AdsStarter : public engine::Behaviour {
 public:
  AdsStarter();

  std::string kestrelAppID;
  std::string ospreyAppID;
  std::string merlinID;
  bool kestrelTestMode = false;
  bool merlinTestMode = false;  // start-up does not look at it: Merlin always starts the same way
  bool ospreyTestMode = false;
  bool usingOspreyBanner = false;
  std::string smallBannerID, mediumBannerID, largeBannerID;
  std::string imageInterID, videoInterID;
  std::string KestrelRewardedID;
  std::string ospreyBannerID;
  std::string ospreyVideoID;
  std::string rewardedID;
  std::int32_t smallBannerPosition = 0, mediumBannerPosition = 0, largeBannerPosition = 0;
  std::int32_t smallBannerWidth = 320, smallBannerHeight = 50;
  std::int32_t mediumBannerWidth = 300, mediumBannerHeight = 250;
  std::int32_t largeBannerWidth = 728, largeBannerHeight = 90;
  // Kestrel's published test identifiers; the constructor sets them.
  std::string kestrelTestAppId, kestrelBannerTestId, kestrelInterTestId, kestrelRewardedTestId;

  std::shared_ptr<platform::KestrelBanner> smallBanner, mediumBanner, largeBanner;
  std::shared_ptr<platform::KestrelInterstitial> imageInterstitial, videoInterstitial;
  platform::KestrelRewardedVideo* rewardBasedVideo = nullptr;  // the client's own

  inline static engine::ClassWide<bool> isbannerloaded{false};
  inline static engine::InstanceSlot<AdsStarter> Instance;

  static void describe(engine::ClassBuilder<AdsStarter>& c);
  void onCreate() override;

  void InitiliazeAds();
  void RequestImageInterstitial();
  void RequestVideoInterstitial();
  void requestInterstitial(InterKind kind);

  // The field that holds each banner and interstitial, for the ad controller's operations on them.
  std::shared_ptr<platform::KestrelBanner>& banner(BannerSize size);
  std::shared_ptr<platform::KestrelInterstitial>& interstitial(InterKind kind);

  // The identifier a Kestrel call takes: the test one in test mode, else the game's own.
  const std::string& kestrelIdFor(KestrelCall call) const;

  // The ad controller's destroys leave the ad in its field (the next request
  // replaces it); the starter remembers which ads are gone so that nothing is
  // asked of them again.
  void noteDestroyed(const std::shared_ptr<platform::AdObject>& ad);
  bool isDestroyed(const std::shared_ptr<platform::AdObject>& ad) const;

  // --- Event handlers, as the networks call them. Only six act:
  // HandleRewardBasedVideoFailedToLoad, HandleRewardBasedVideoRewarded,
  // HandleRewardBasedVideoClosed, SmallBannerLoaded, ImageInterClosed and
  // VideoInterClosed; the others are there for the networks to call.
  using Sender = platform::AdObject;
  using Args = platform::AdEventArgs;
  void HandleRewardBasedVideoLoaded(const Sender& sender, const Args& args);
  void HandleRewardBasedVideoFailedToLoad(const Sender& sender, const Args& args);
  void HandleRewardBasedVideoOpened(const Sender& sender, const Args& args);
  void HandleRewardBasedVideoStarted(const Sender& sender, const Args& args);
  void HandleRewardBasedVideoRewarded(const Sender& sender, const platform::AdReward& reward);
  void HandleRewardBasedVideoClosed(const Sender& sender, const Args& args);
  void HandleRewardBasedVideoLeftApplication(const Sender& sender, const Args& args);

  void SmallBannerLoaded(const Sender& sender, const Args& args);
  void SmallBannerFailedToLoad(const Sender& sender, const Args& args);
  void SmallBannerOpened(const Sender& sender, const Args& args);
  void SmallBannerClosed(const Sender& sender, const Args& args);
  void SmallBannerLeavingApplication(const Sender& sender, const Args& args);

  void MediumBannerLoaded(const Sender& sender, const Args& args);
  void MediumBannerFailedToLoad(const Sender& sender, const Args& args);
  void MediumBannerOpened(const Sender& sender, const Args& args);
  void MediumBannerClosed(const Sender& sender, const Args& args);
  void MediumBannerLeavingApplication(const Sender& sender, const Args& args);

  void LargeBannerLoaded(const Sender& sender, const Args& args);
  void LargeBannerFailedToLoad(const Sender& sender, const Args& args);
  void LargeBannerOpened(const Sender& sender, const Args& args);
  void LargeBannerClosed(const Sender& sender, const Args& args);
  void LargeBannerLeavingApplication(const Sender& sender, const Args& args);

  void ImageInterLoaded(const Sender& sender, const Args& args);
  void ImageInterFailedToLoad(const Sender& sender, const Args& args);
  void ImageInterOpened(const Sender& sender, const Args& args);
  void ImageInterClosed(const Sender& sender, const Args& args);
  void ImageInterLeavingApplication(const Sender& sender, const Args& args);

  void VideoInterLoaded(const Sender& sender, const Args& args);
  void VideoInterFailedToLoad(const Sender& sender, const Args& args);
  void VideoInterOpened(const Sender& sender, const Args& args);
  void VideoInterClosed(const Sender& sender, const Args& args);
  void VideoInterLeavingApplication(const Sender& sender, const Args& args);

  // A banner's or an interstitial's five handlers, in the order of its events.
  using Handler = void (AdsStarter::*)(const Sender&, const Args&);
  struct FiveHandlers {
    Handler loaded, failedToLoad, opening, closed, leavingApplication;
  };

 private:
  void RequestSmallBanner();
  void RequestMediumBanner();
  void RequestLargeBanner();
  void RequestRewardBasedVideo();

  void requestBanner(BannerSize size);
  void startMerlin();
  void attachRewardedHandlers(platform::KestrelRewardedVideo& video);
  void startOspreyBanner();
  // The world's Kestrel network, or null after an error line naming `during`.
  platform::KestrelAds* kestrel(const char* during) const;

  // The client object the rewarded-video handlers were attached to: never twice.
  const platform::KestrelRewardedVideo* rewardedHandlersOn_ = nullptr;
  std::vector<std::weak_ptr<platform::AdObject>> destroyed_;
};

}  // namespace ads
