#pragma once
// A bare Kestrel video button (menu/VideoOffer.h), shown while Kestrel has a
// rewarded video loaded. Its start-up leaves the button as the scene made it
// until the first change of the network.
#include "engine/ClassInfo.h"
#include "menu/VideoOffer.h"

namespace menu {

class RewardedVideoCheck : public VideoOffer {
 public:
  RewardedVideoCheck() : VideoOffer({OfferNetwork::Kestrel, &kVideoButtonLooks, false}) {}
  static void describe(engine::ClassBuilder<RewardedVideoCheck>& c);
};

}  // namespace menu
