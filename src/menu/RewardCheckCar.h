#pragma once
// A garage car's unlock offer (menu/VideoOffer.h): a Kestrel video unlocks
// the car. It pays nothing itself; its video button stores the car's token.
#include "engine/ClassInfo.h"
#include "menu/VideoOffer.h"

namespace menu {

class RewardCheckCar : public VideoOffer {
 public:
  RewardCheckCar() : VideoOffer({OfferNetwork::Kestrel, &kCarUnlockLooks, true}) {}
  static void describe(engine::ClassBuilder<RewardCheckCar>& c);
};

}  // namespace menu
