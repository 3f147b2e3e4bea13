/*
 * Registers RewardedCheckOsprey with the engine, leaving its description to the shared
 * describeCashOffer.
 */
#include "menu/RewardedCheckOsprey.h"

namespace menu {

void RewardedCheckOsprey::describe(engine::ClassBuilder<RewardedCheckOsprey>& c) {
  describeCashOffer(c, "RewardedCheckOsprey");
}
CURBSIDE_REGISTER_CLASS(RewardedCheckOsprey)

}  // namespace menu
