#pragma once
// The menu's Osprey cash offer (menu/VideoOffer.h), on the panel the menu
// controller slides in when Osprey is ready: the amount picked at each
// start-up is what the menu controller pays when an Osprey video finishes
// in the menu. Its amount is its own, apart from RewardCheck's; before any
// such panel has started it reads 0.
#include <cstdint>

#include "engine/ClassInfo.h"
#include "engine/ClassWide.h"
#include "menu/VideoOffer.h"

namespace menu {

class RewardedCheckOsprey : public CashVideoOffer {
 public:
  RewardedCheckOsprey() : CashVideoOffer({OfferNetwork::Osprey, &kOspreyCashLooks, true}, rewardAmount) {}
  inline static engine::ClassWide<std::int32_t> rewardAmount{0};
  static void describe(engine::ClassBuilder<RewardedCheckOsprey>& c);
};

}  // namespace menu
