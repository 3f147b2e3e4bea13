/*
 * Reads the stored Privacy value once in onStart and, only if it is 1, hands the whole start-up to
 * the running AdsStarter.
 */
#include "ads/AdsStartWithConsent.h"

#include <string>

#include "ads/AdsStarter.h"
#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace ads {

void AdsStartWithConsent::describe(engine::ClassBuilder<AdsStartWithConsent>& c) { c.name("AdsStartWithConsent"); }
CURBSIDE_REGISTER_CLASS(AdsStartWithConsent)

void AdsStartWithConsent::onStart() {
  const std::int32_t privacy = core::Prefs(world().service<platform::PreferenceStore>()).get(core::keys::Privacy);
  if (privacy != 1) {
    engine::Log::info("AdsStartWithConsent: Privacy is " + std::to_string(privacy) +
                      ", not 1: the ad networks wait for consent in the menu");
    return;
  }
  // AdsStarter fills this slot in its onCreate, so a starter must already exist when this runs;
  // without one the error line is all that happens.
  if (AdsStarter* starter = AdsStarter::Instance.get())
    starter->InitiliazeAds();
  else
    engine::Log::error("AdsStartWithConsent: no AdsStarter; the ad networks are not started");
}

}  // namespace ads
