#pragma once
// The menu's Kestrel cash offer. Only its class-wide amount is here so far:
// the menu controller pays it when a Kestrel video with the token "cash"
// finishes. The offer's panel and its behaviour come with the menu's video
// offers; until that panel starts, the amount reads 0.
#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/ClassWide.h"

namespace menu {

class RewardCheck : public engine::Behaviour {
 public:
  inline static engine::ClassWide<std::int32_t> rewardAmount{0};
};

}  // namespace menu
