#pragma once
// The game's three ad networks, started: it holds their identifiers and
// switches (settings of the build, set in the menu scene), the Kestrel ads it
// requests, and the handlers of their events. One starter serves the whole
// run: the first menu scene makes it and keeps it across scene loads, and a
// later menu scene's starter removes itself as it is created. Other parts of
// the game read its fields through `Instance`.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ClassWide.h"
#include "platform/KestrelAds.h"

namespace ads {

class AdsStarter : public engine::Behaviour {
 public:
  AdsStarter();

  std::string kestrelAppID;
  std::string ospreyAppID;
  std::string merlinID;
  bool kestrelTestMode = false;
  bool merlinTestMode = false;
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
};

}  // namespace ads
