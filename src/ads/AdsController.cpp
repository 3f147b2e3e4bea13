#include "ads/AdsController.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace ads {

void AdsController::describe(engine::ClassBuilder<AdsController>& c) {
  c.name("AdsController");
  c.classWideField("Instance", Instance);
  c.operation("CompleteAd_Kestrel_Osprey_Merlin", &AdsController::CompleteAd_Kestrel_Osprey_Merlin);
  c.operation("PuaseAd_Osprey_Kestrel_Merlin", &AdsController::PuaseAd_Osprey_Kestrel_Merlin);
  c.operation("FailAd_Merlin_Osprey_Kestrel", &AdsController::FailAd_Merlin_Osprey_Kestrel);
  c.operation("ShowOspreyRewardedVideo", &AdsController::ShowOspreyRewardedVideo);
  c.operation("ShowSmallBanner", &AdsController::ShowSmallBanner);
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
void AdsController::ShowOspreyRewardedVideo() { engine::Log::info("ShowOspreyRewardedVideo: no Osprey rewarded video is ready"); }
void AdsController::ShowSmallBanner() { engine::Log::info("ShowSmallBanner: no small banner is loaded"); }

}  // namespace ads
