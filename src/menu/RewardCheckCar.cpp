/*
 * Registers RewardCheckCar with the engine, describing the texts, button and operation it inherits
 * from VideoOffer.
 */
#include "menu/RewardCheckCar.h"

namespace menu {

void RewardCheckCar::describe(engine::ClassBuilder<RewardCheckCar>& c) {
  c.name("RewardCheckCar");
  CURBSIDE_FIELD(c, txt1);
  CURBSIDE_FIELD(c, txt2);
  CURBSIDE_FIELD(c, videoButton);
  CURBSIDE_OPERATION(c, CheckRewarded);
}
CURBSIDE_REGISTER_CLASS(RewardCheckCar)

}  // namespace menu
