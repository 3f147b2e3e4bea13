/*
 * Starts, loads and shows a banner through the Osprey service, with the identifiers read from
 * AdsStarter at each call. Starting and loading are single requests that need both the service and
 * the starter. Showing needs only the service, and runs as a routine that polls until the
 * placement is ready.
 */
#include "ads/OspreyBannerAd.h"

#include "ads/AdsStarter.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "platform/OspreyAds.h"

namespace ads {
namespace {

// Both are needed for every operation; a missing one is said once per call.
platform::OspreyAds* ospreyOf(engine::World& world, const char* operation) {
  auto* osprey = world.findService<platform::OspreyAds>();
  if (!osprey) engine::Log::error(std::string("OspreyBannerAd.") + operation + ": there is no Osprey network");
  return osprey;
}
const AdsStarter* starterFor(const char* operation) {
  const AdsStarter* starter = AdsStarter::Instance.get();
  if (!starter)
    engine::Log::error(std::string("OspreyBannerAd.") + operation +
                       ": there is no ad starter to read the identifiers of");
  return starter;
}

}  // namespace

void OspreyBannerAd::describe(engine::ClassBuilder<OspreyBannerAd>& c) {
  c.name("OspreyBannerAd");
  CURBSIDE_CLASS_WIDE_FIELD(c, Instance);
  CURBSIDE_OPERATION(c, StartBannerAd);
  CURBSIDE_OPERATION(c, LoadOspreyBannerAd);
  CURBSIDE_OPERATION(c, ShowOspreyBannerAd);
}
CURBSIDE_REGISTER_CLASS(OspreyBannerAd)

void OspreyBannerAd::onCreate() {
  // The newcomer returns before the assignment below, so Instance goes on naming the first banner
  // behaviour.
  if (Instance.get() && Instance.get() != this) {
    object().destroy();
    return;
  }
  Instance = refAs(this);
}

void OspreyBannerAd::StartBannerAd() {
  // Both lookups are made before either result is tested, so if both are missing, both are logged.
  const AdsStarter* starter = starterFor("StartBannerAd");
  platform::OspreyAds* osprey = ospreyOf(world(), "StartBannerAd");
  if (starter && osprey) osprey->initializeBanner(starter->ospreyAppID, starter->ospreyTestMode);
}

void OspreyBannerAd::LoadOspreyBannerAd() {
  const AdsStarter* starter = starterFor("LoadOspreyBannerAd");
  platform::OspreyAds* osprey = ospreyOf(world(), "LoadOspreyBannerAd");
  if (starter && osprey) osprey->loadBanner(starter->ospreyBannerID);
}

void OspreyBannerAd::ShowOspreyBannerAd() { startRoutine(ShowOspreyBanner()); }

engine::Routine OspreyBannerAd::ShowOspreyBanner() {
  // The first check comes at once and the wait only after a failed one: a banner ready 4 s after
  // the call is shown at the 6 s check. The return on showing ends the polling.
  for (;;) {
    // Asked anew each time: the network may be provided later than the scene.
    if (auto* osprey = world().findService<platform::OspreyAds>(); osprey && osprey->bannerReady(kPlacement)) {
      osprey->showBanner(kPlacement);
      co_return;
    }
    engine::Log::info("OspreyBannerAd: the Osprey banner is not ready");
    co_await engine::Seconds{kPollEvery};
  }
}

}  // namespace ads
