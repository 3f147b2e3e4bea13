#pragma once
// The one place the game shows ads. It lives for the whole run: the first
// scene that needs it makes it and keeps it across scene loads, and a later
// duplicate removes itself as it is created.
//
// The three cascades each log their line and then try the networks in their
// order; with no network running yet, nothing is ready and nothing is shown,
// as when every network is out of ads.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ClassWide.h"

namespace ads {

class AdsController : public engine::Behaviour {
 public:
  inline static engine::InstanceSlot<AdsController> Instance;
  static void describe(engine::ClassBuilder<AdsController>& c);

  // Makes the kept controller unless one lives already.
  static AdsController& ensure(engine::World& world);

  void CompleteAd_Kestrel_Osprey_Merlin();
  void PuaseAd_Osprey_Kestrel_Merlin();
  void FailAd_Merlin_Osprey_Kestrel();
  void ShowOspreyRewardedVideo();
  void ShowSmallBanner();
  // The image interstitial the menu asks for while it loads a level.
  void ShowImageInter();

  void onCreate() override;
};

}  // namespace ads
