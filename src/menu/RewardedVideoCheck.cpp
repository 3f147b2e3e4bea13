/*
 * Registers RewardedVideoCheck with the engine, describing the button and operation it inherits
 * from VideoOffer.
 */
#include "menu/RewardedVideoCheck.h"

namespace menu {

void RewardedVideoCheck::describe(engine::ClassBuilder<RewardedVideoCheck>& c) {
  c.name("RewardedVideoCheck");
  CURBSIDE_FIELD(c, videoButton);
  CURBSIDE_OPERATION(c, CheckRewarded);
}
CURBSIDE_REGISTER_CLASS(RewardedVideoCheck)

}  // namespace menu
