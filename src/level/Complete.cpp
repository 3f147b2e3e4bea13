/*
 * Asks the running ads controller for the completion ad, then the small banner, on each enabling;
 * without a controller it logs an error and asks for neither.
 */
#include "level/Complete.h"

#include "ads/AdsController.h"
#include "engine/Log.h"

namespace level {

void Complete::describe(engine::ClassBuilder<Complete>& c) { c.name("Complete"); }
CURBSIDE_REGISTER_CLASS(Complete)

void Complete::onEnable() {
  ads::AdsController* controller = ads::AdsController::Instance.get();
  if (!controller) {
    engine::Log::error("Complete: no AdsController is running");
    return;
  }
  controller->CompleteAd_Kestrel_Osprey_Merlin();
  controller->ShowSmallBanner();
}

}  // namespace level
