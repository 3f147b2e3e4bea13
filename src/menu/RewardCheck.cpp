/*
 * Registers RewardCheck with the engine, leaving its description to describeCashOffer.
 */
#include "menu/RewardCheck.h"

namespace menu {

void RewardCheck::describe(engine::ClassBuilder<RewardCheck>& c) { describeCashOffer(c, "RewardCheck"); }
CURBSIDE_REGISTER_CLASS(RewardCheck)

}  // namespace menu
