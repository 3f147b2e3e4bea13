#pragma once
// The menu's Osprey cash offer. Only its class-wide amount is here so far:
// the menu controller pays it when an Osprey video finishes in the menu. The
// offer's panel and its behaviour come with the menu's video offers; until
// that panel starts, the amount reads 0.
#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/ClassWide.h"

namespace menu {

class RewardedCheckOsprey : public engine::Behaviour {
 public:
  inline static engine::ClassWide<std::int32_t> rewardAmount{0};
};

}  // namespace menu
