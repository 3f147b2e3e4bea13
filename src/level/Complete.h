#pragma once
// On the complete panel: each time the panel comes in, the completion ad is
// asked for and the small banner shown.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"

namespace level {

class Complete : public engine::Behaviour {
 public:
  static void describe(engine::ClassBuilder<Complete>& c);
  void onEnable() override;
};

}  // namespace level
