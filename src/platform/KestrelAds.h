#pragma once
// The Kestrel network's client: banners, interstitials and one rewarded-video
// object shared by the whole game. The client makes the banners and
// interstitials and its caller owns them; the rewarded video belongs to the
// client. Loading runs in the background and ends in a loaded or a failed
// event; showing ends in a closed event once the player has dismissed the ad.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/AdEvents.h"

namespace platform {

// The identifiers Kestrel publishes for testing: its client serves test ads
// to them, never paid ones.
inline constexpr const char* kKestrelTestAppId = "kestrel-test-app~0000000000";
inline constexpr const char* kKestrelBannerTestId = "kestrel-test/banner-0001";
inline constexpr const char* kKestrelInterTestId = "kestrel-test/interstitial-0002";
inline constexpr const char* kKestrelRewardedTestId = "kestrel-test/rewarded-0003";

// A banner's size in the client's units and where it sits: a code of the
// client's position list.
struct AdSize {
  std::int32_t width = 320;
  std::int32_t height = 50;
};
enum class BannerPosition : std::int32_t {
  Top = 0,
  Bottom = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Center = 6
};

// The five events of a banner or an interstitial.
struct KestrelAdEvents {
  AdEvent<AdEventArgs> loaded, failedToLoad, opening, closed, leavingApplication;
};

class KestrelBanner : public AdObject {
 public:
  virtual KestrelAdEvents& events() = 0;
  virtual void load(const AdRequest& request) = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  // Takes the banner off the screen for good; later calls do nothing.
  virtual void destroy() = 0;
};

class KestrelInterstitial : public AdObject {
 public:
  virtual KestrelAdEvents& events() = 0;
  virtual void load(const AdRequest& request) = 0;
  // True only when a show would succeed.
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;
  virtual void destroy() = 0;
};

// The seven events of the rewarded video.
struct KestrelRewardedEvents {
  AdEvent<AdEventArgs> loaded, failedToLoad, opening, started;
  AdEvent<AdReward> rewarded;
  AdEvent<AdEventArgs> closed, leavingApplication;
};

class KestrelRewardedVideo : public AdObject {
 public:
  virtual KestrelRewardedEvents& events() = 0;
  virtual void load(const AdRequest& request, const std::string& unitId) = 0;
  virtual bool isLoaded() const = 0;
  // Rewarded (before closed) only when watched to the end.
  virtual void show() = 0;
};

class KestrelAds {
 public:
  virtual ~KestrelAds() = default;
  virtual void initialize(const std::string& appId) = 0;
  virtual std::shared_ptr<KestrelBanner> createBanner(const std::string& unitId, AdSize size,
                                                      std::int32_t position) = 0;
  virtual std::shared_ptr<KestrelInterstitial> createInterstitial(const std::string& unitId) = 0;
  virtual KestrelRewardedVideo& rewardedVideo() = 0;
};

}  // namespace platform
