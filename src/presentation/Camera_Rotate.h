#pragma once
// Orbits its object round a target at a steady speed in game time: it stops
// when the game is stopped, unlike the garage's per-frame turn.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Ref.h"

namespace presentation {

class Camera_Rotate : public engine::Behaviour {
 public:
  static void describe(engine::ClassBuilder<Camera_Rotate>& c);

  static constexpr float kDegreesPerSecond = 5.0f;

  engine::ObjectRef Target;

  void onUpdate() override;
};

}  // namespace presentation
