#include "scenes/AdSettings.h"

#include "ads/AdsStartWithConsent.h"
#include "ads/AdsStarter.h"
#include "engine/Object.h"
#include "platform/KestrelAds.h"

namespace scenes {
namespace {

constexpr auto kBottom = static_cast<std::int32_t>(platform::BannerPosition::Bottom);
constexpr auto kCenter = static_cast<std::int32_t>(platform::BannerPosition::Center);
constexpr auto kTop = static_cast<std::int32_t>(platform::BannerPosition::Top);

// The game's identifiers. The Osprey placements are named by what they hold
// ("video", "rewardedVideo", "banner"), as the game's Osprey dashboard names
// them; no Kestrel unit but the video interstitial's has "video" in its name.
void applyGameSettings(ads::AdsStarter& s) {
  s.kestrelAppID = "curbside-kestrel-app";
  s.ospreyAppID = "curbside-osprey";
  s.merlinID = "curbside-merlin";
  s.kestrelTestMode = false;
  s.merlinTestMode = false;
  s.ospreyTestMode = false;
  // Off until the game holds the Osprey banner behaviour.
  s.usingOspreyBanner = false;
  s.smallBannerID = "curbside-small-banner";
  s.mediumBannerID = "curbside-medium-banner";
  s.largeBannerID = "curbside-large-banner";
  s.imageInterID = "curbside-image-inter";
  s.videoInterID = "curbside-video-inter";
  s.KestrelRewardedID = "curbside-rewarded";
  s.ospreyBannerID = "banner";
  s.ospreyVideoID = "video";
  s.rewardedID = "rewardedVideo";
  // The small banner along the bottom edge, out of the way of the menu bar
  // and the level's heads-up display; the others where they would fit.
  s.smallBannerPosition = kBottom;
  s.mediumBannerPosition = kCenter;
  s.largeBannerPosition = kTop;
  s.smallBannerWidth = 320;
  s.smallBannerHeight = 50;
  s.mediumBannerWidth = 300;
  s.mediumBannerHeight = 250;
  s.largeBannerWidth = 728;
  s.largeBannerHeight = 90;
}

}  // namespace

void addAdsStarter(engine::World& world, AdsStart start) {
  if (ads::AdsStarter::Instance) return;
  engine::Object& object = world.createObject("AdsStarter");
  applyGameSettings(object.addComponent<ads::AdsStarter>());
  // The component's object is kept across scenes, so its start-up runs once per run.
  if (start == AdsStart::AtItsOwnStartUp) object.addComponent<ads::AdsStartWithConsent>();
}

}  // namespace scenes
