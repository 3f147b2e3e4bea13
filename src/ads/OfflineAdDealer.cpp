/*
 * Shows pictures and objects supplied by the scene as ads, and opens a link when the icon is
 * clicked. Creation draws one icon index into randomAd, which both the icon routine and the click
 * handler read, while the full-screen routine draws separately and keeps its choice to itself.
 * Each index is checked against the list it is used on.
 */
#include "ads/OfflineAdDealer.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "platform/Browser.h"

namespace ads {
namespace {

std::int32_t countOf(std::size_t n) { return static_cast<std::int32_t>(n); }

}  // namespace

void OfflineAdDealer::describe(engine::ClassBuilder<OfflineAdDealer>& c) {
  c.name("OfflineAdDealer");
  CURBSIDE_CLASS_WIDE_FIELD(c, Instance);
  CURBSIDE_FIELD(c, fullScreenAds);
  // iconAds holds pictures, which have no field form; the report shows the links instead.
  CURBSIDE_FIELD(c, iconAdLinks);
  CURBSIDE_FIELD(c, iconAdsPlace);
  CURBSIDE_FIELD(c, adTime);
  CURBSIDE_FIELD(c, iconAdTime);
  CURBSIDE_FIELD(c, randomAd);
  CURBSIDE_OPERATION(c, ShowIconAd);
  CURBSIDE_OPERATION(c, ShowFullScreenAd);
  CURBSIDE_OPERATION(c, OnClickOnIconAd);
}
CURBSIDE_REGISTER_CLASS(OfflineAdDealer)

void OfflineAdDealer::onCreate() {
  Instance = refAs(this);
  // Drawn before the routine starts, because ShowRandomIconAd reads randomAd. The upper bound is
  // the count: three icons give 0, 1 or 2.
  randomAd = world().random().range(0, countOf(iconAds.size()));
  startRoutine(ShowRandomIconAd());
}

// Puts up the icon drawn at creation again; no new draw is made, so the link still matches.
void OfflineAdDealer::ShowIconAd() { startRoutine(ShowRandomIconAd()); }
void OfflineAdDealer::ShowFullScreenAd() { startRoutine(ShowRandomFullScreenAd()); }

engine::Routine OfflineAdDealer::ShowRandomIconAd() {
  engine::ui::Image* place = iconAdsPlace.get();
  // An empty iconAds ends here too, since no index is both at least 0 and below a count of 0.
  if (randomAd < 0 || randomAd >= countOf(iconAds.size()) || !place) {
    engine::Log::error("OfflineAdDealer on '" + object().path() + "': " +
                       (place ? "iconAds has no icon " + std::to_string(randomAd) : std::string("no iconAdsPlace")) +
                       "; no icon ad is shown");
    co_return;
  }
  place->sprite = iconAds[static_cast<std::size_t>(randomAd)];
  co_return;
}

engine::Routine OfflineAdDealer::ShowRandomFullScreenAd() {
  if (fullScreenAds.empty()) {
    engine::Log::error("OfflineAdDealer on '" + object().path() + "': fullScreenAds is empty; nothing is shown");
    co_return;
  }
  // Kept across the wait so that the ad hidden is the one shown, even if another call draws
  // meanwhile. It is resolved again afterwards because the object may be gone by then.
  const engine::ObjectRef ad =
      fullScreenAds[static_cast<std::size_t>(world().random().range(0, countOf(fullScreenAds.size())))];
  if (engine::Object* shown = ad.get()) shown->setActive(true);
  co_await engine::Seconds{adTime};
  if (engine::Object* shown = ad.get()) shown->setActive(false);
}

void OfflineAdDealer::OnClickOnIconAd() {
  // Tested against the links, not the icons: with three icons and two links, icon 2 is shown but
  // its click opens nothing.
  if (randomAd < 0 || randomAd >= countOf(iconAdLinks.size())) {
    engine::Log::error("OfflineAdDealer on '" + object().path() + "': iconAdLinks has no address for icon " +
                       std::to_string(randomAd) + "; nothing is opened");
    return;
  }
  if (auto* browser = world().findService<platform::Browser>())
    browser->open(iconAdLinks[static_cast<std::size_t>(randomAd)]);
  else
    engine::Log::error("OfflineAdDealer: no browser to open " + iconAdLinks[static_cast<std::size_t>(randomAd)]);
}

}  // namespace ads
