#pragma once
// The menu's Kestrel cash offer (menu/VideoOffer.h): the amount picked at
// each start-up is what the menu controller pays when a Kestrel video with
// the token "cash" finishes. The amount keeps its value across scene loads;
// before any such panel has started it reads 0, and with several panels the
// last one started wins.
#include <cstdint>

#include "engine/ClassInfo.h"
#include "engine/ClassWide.h"
#include "menu/VideoOffer.h"

namespace menu {

class RewardCheck : public CashVideoOffer {
 public:
  RewardCheck() : CashVideoOffer({OfferNetwork::Kestrel, &kKestrelCashLooks, true}, rewardAmount) {}
  inline static engine::ClassWide<std::int32_t> rewardAmount{0};
  static void describe(engine::ClassBuilder<RewardCheck>& c);
};

}  // namespace menu
