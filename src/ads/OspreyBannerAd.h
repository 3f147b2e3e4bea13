#pragma once
// A banner from the Osprey network, beside Kestrel's. The ad start-up starts
// it (StartBannerAd) and asks it to show (ShowOspreyBannerAd) when the
// starter's `usingOspreyBanner` is on. Showing asks Osprey's banner service
// whether the placement "banner" is ready, and shows it when it is; until
// then it logs that the banner is not ready and asks again every 3 s of game
// time, without limit. The load (of the starter's `ospreyBannerID`) is for
// scene buttons; nothing in the game calls it.
//
// One banner behaviour at a time: a second one, while the first lives,
// removes its own object as it is created. It is not kept across scenes, and
// its polling ends with it.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ClassWide.h"
#include "engine/Routine.h"

namespace ads {

class OspreyBannerAd : public engine::Behaviour {
 public:
  inline static engine::InstanceSlot<OspreyBannerAd> Instance;
  static constexpr double kPollEvery = 3.0;  // s of game time
  static constexpr const char* kPlacement = "banner";

  static void describe(engine::ClassBuilder<OspreyBannerAd>& c);

  void StartBannerAd();
  void LoadOspreyBannerAd();
  void ShowOspreyBannerAd();

  void onCreate() override;

 private:
  engine::Routine ShowOspreyBanner();
};

}  // namespace ads
