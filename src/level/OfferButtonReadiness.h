#pragma once
// The level's video offers (a chance, a skip, a doubled reward, cash) are on
// screen only while Osprey has its rewarded video ready: each offer button's
// opacity group is seen and pressable then, and invisible and out of reach
// otherwise. It follows the network every frame, whatever the time scale (a
// failed level runs at 0.0001), and touches the groups only when the answer
// changes. Whether an offer's object is active at all stays the level
// controller's business (the doubler hides once used).
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Ref.h"
#include "engine/ui/Rect.h"

namespace level {

class OfferButtonReadiness : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::ui::OpacityGroup>> offers;

  static void describe(engine::ClassBuilder<OfferButtonReadiness>& c);
  void onStart() override;
  void onUpdate() override;

 private:
  void show(bool ready);
  bool shown_ = false;
};

}  // namespace level
