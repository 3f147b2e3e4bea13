#pragma once
// What the player's car hitting and reaching things means, on the car. It
// keeps nothing itself: it spends the level controller's class-wide chances
// and raises its outcomes.
//
// Hit: every new contact writes "Fail" to the log. From level 3 on (1 and 2
// are practice), a contact with an obstacle tagged "Fuck" costs a chance
// while one is left (the chances shown go down); with none left it turns
// that obstacle red (its own renderer's own material, so obstacles sharing
// the material keep their colour) and fails the level. Neither rule asks
// whether the level is already over.
//
// Finish: driving into the trigger tagged "Finish" stops the car (its body
// turns kinematic), takes the finish away and completes the level.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Color.h"

namespace level {

class Player_Colliders : public engine::Behaviour {
 public:
  static constexpr int kFirstLevelThatCounts = 3;
  static constexpr engine::Color kHitColour{1, 0, 0, 1};

  static void describe(engine::ClassBuilder<Player_Colliders>& c);

  void onContactBegin(engine::Object& other) override;
  void onTriggerEnter(engine::Object& other) override;
};

}  // namespace level
