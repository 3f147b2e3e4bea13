#pragma once
// The menu's camera moves between its three views: main menu, garage and
// level selection, in a chain (main <-> garage <-> levels). Each move plays
// its state on the rig's animator at half speed; which view shows is the
// animator's state alone.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ClassWide.h"
#include "engine/Ref.h"
#include "engine/anim/Animator.h"

namespace presentation {

class AnimationController : public engine::Behaviour {
 public:
  static void describe(engine::ClassBuilder<AnimationController>& c);

  inline static engine::InstanceSlot<AnimationController> Instance;
  engine::Ref<engine::Animator> garageAnimator;

  static constexpr float kMoveSpeed = 0.5f;

  void GoToGarage();
  void BackToMain();
  void GoToLevels();
  void BackToGarage();

  void onCreate() override;

 private:
  enum class Move { MainToGarage, GarageToMain, GarageToLevels, LevelsToGarage };
  void play(Move move);
  engine::Animator* animator(const char* why);
};

}  // namespace presentation
