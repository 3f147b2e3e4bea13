#include "ads/AdsController.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace ads {

void AdsController::describe(engine::ClassBuilder<AdsController>& c) {
  c.name("AdsController");
  CURBSIDE_CLASS_WIDE_FIELD(c, Instance);
  CURBSIDE_OPERATION(c, CompleteAd_Kestrel_Osprey_Merlin);
  CURBSIDE_OPERATION(c, PuaseAd_Osprey_Kestrel_Merlin);
  CURBSIDE_OPERATION(c, FailAd_Merlin_Osprey_Kestrel);
  CURBSIDE_OPERATION(c, ShowOspreyRewardedVideo);
  CURBSIDE_OPERATION(c, ShowSmallBanner);
  CURBSIDE_OPERATION(c, ShowImageInter);
}
CURBSIDE_REGISTER_CLASS(AdsController)

AdsController& AdsController::ensure(engine::World& world) {
  if (AdsController* live = Instance.get()) return *live;
  return world.createObject("AdsController").addComponent<AdsController>();
}

void AdsController::onCreate() {
  if (Instance.get() && Instance.get() != this) {
    object().destroy();
    return;
  }
  Instance = refAs(this);
  world().keepAcrossScenes(object());
}

// No network client runs yet: every readiness test answers "not ready".
void AdsController::CompleteAd_Kestrel_Osprey_Merlin() { engine::Log::info("CompleteAdStarted"); }
void AdsController::PuaseAd_Osprey_Kestrel_Merlin() { engine::Log::info("PauseAdStarted"); }
void AdsController::FailAd_Merlin_Osprey_Kestrel() { engine::Log::info("FailAdStarted"); }
void AdsController::ShowOspreyRewardedVideo() {
  engine::Log::info("ShowOspreyRewardedVideo: no Osprey rewarded video is ready");
}
void AdsController::ShowSmallBanner() { engine::Log::info("ShowSmallBanner: no small banner is loaded"); }
void AdsController::ShowImageInter() { engine::Log::info("ShowImageInter: no image interstitial is loaded"); }

}  // namespace ads
