#pragma once
// A bare Osprey video button: each time its object becomes active, the
// button is made usable if Osprey has its rewarded video ready and unusable
// if not. It does not follow the network after that moment: the state holds
// until the object is made active again.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Ref.h"
#include "engine/ui/Controls.h"

namespace menu {

class RewardedVideoManager : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Button> videoButton;
  static void describe(engine::ClassBuilder<RewardedVideoManager>& c);
  void onEnable() override;
};

}  // namespace menu
