#include "ads/AdsStarter.h"

#include "engine/World.h"

namespace ads {

AdsStarter::AdsStarter()
    : kestrelTestAppId(platform::kKestrelTestAppId),
      kestrelBannerTestId(platform::kKestrelBannerTestId),
      kestrelInterTestId(platform::kKestrelInterTestId),
      kestrelRewardedTestId(platform::kKestrelRewardedTestId) {}

void AdsStarter::describe(engine::ClassBuilder<AdsStarter>& c) {
  c.name("AdsStarter");
  CURBSIDE_CLASS_WIDE_FIELD(c, Instance);
  CURBSIDE_CLASS_WIDE_FIELD(c, isbannerloaded);
  CURBSIDE_FIELD(c, kestrelAppID);
  CURBSIDE_FIELD(c, ospreyAppID);
  CURBSIDE_FIELD(c, merlinID);
  CURBSIDE_FIELD(c, kestrelTestMode);
  CURBSIDE_FIELD(c, merlinTestMode);
  CURBSIDE_FIELD(c, ospreyTestMode);
  CURBSIDE_FIELD(c, usingOspreyBanner);
  CURBSIDE_FIELD(c, ospreyVideoID);
  CURBSIDE_FIELD(c, rewardedID);
}
CURBSIDE_REGISTER_CLASS(AdsStarter)

void AdsStarter::onCreate() {
  if (Instance.get() && Instance.get() != this) {
    object().destroy();
    return;
  }
  Instance = refAs(this);
  world().keepAcrossScenes(object());
}

}  // namespace ads
