#pragma once
// Swings its object round the player's car by a fixed angle every frame,
// whatever the time scale: the garage keeps turning while the game is slowed.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Ref.h"

namespace presentation {

class Garage : public engine::Behaviour {
 public:
  static void describe(engine::ClassBuilder<Garage>& c);

  static constexpr float kDegreesPerFrame = 0.5f;

  // The car to turn round; found by the "Player" tag at start when unset. A
  // car hidden later still serves: its transform stays where it was.
  engine::ObjectRef playerCar;

  void onStart() override;
  void onUpdate() override;
};

}  // namespace presentation
