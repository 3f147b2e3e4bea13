#pragma once
// A helicopter's rotor: turns its object 50 degrees about its own local z
// axis every frame. The step is counted in frames, not seconds, so the rotor
// keeps whirring while the game is paused (time scale 0.0001) and on a slow
// frame alike. Give the object a rotation whose local z is the rotor's mast.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"

namespace presentation {

class HeliRotator : public engine::Behaviour {
 public:
  static constexpr float kDegreesPerFrame = 50;

  static void describe(engine::ClassBuilder<HeliRotator>& c);
  void onUpdate() override;
};

}  // namespace presentation
