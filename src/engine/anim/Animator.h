#pragma once
// Plays an AnimatorController's states on its object's local pose.
//
// In its late step (after per-frame steps and routines, before the camera and
// the other late systems) it checks the current state's transitions, moves
// the state's time on by the frame's game time × speed, and sets the pose of
// the tracks the state has. A state begins at time 0 when entered: after a
// second of frames at speed 1 it stands on its key at 1 s. Inactive objects'
// animators stand still.
//
// Names (states, parameters) are looked up when called; code that sets a
// parameter every frame looks its index up once (parameterIndex) and uses
// setBoolAt. A state or parameter name that does not exist logs an error
// naming it and changes nothing.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/anim/AnimatorController.h"

namespace engine {

class Animator : public Behaviour {
 public:
  static void describe(ClassBuilder<Animator>& c);

  // Takes the controller's parameters at their first values and enters its
  // default state at time 0.
  void setController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  // Multiplies game time; 0 freezes the pose, 2 plays twice as fast.
  float speed = 1;

  // Enters the state at time 0 at once (no blend), whatever state is playing.
  void play(const std::string& state);

  void setBool(std::string_view parameter, bool value);
  bool getBool(std::string_view parameter) const;
  int parameterIndex(std::string_view parameter) const;
  void setBoolAt(int parameter, bool value);
  bool getBoolAt(int parameter) const;

  // "" without a controller.
  const std::string& currentState() const;
  double stateTime() const { return time_; }
  bool blending() const { return blendSeconds_ > 0; }

  void onLateUpdate() override;

 private:
  void enter(int state, float blendSeconds);
  void followTransitions();
  void applyPose();
  std::string where() const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<char> values_;  // one per parameter
  int current_ = -1;
  double time_ = 0;
  float blendSeconds_ = 0;  // > 0 while easing out of the pose the last state left
  double blendElapsed_ = 0;
  Vec3 blendFromPosition_{0, 0, 0};
  Quat blendFromRotation_{1, 0, 0, 0};
  bool applied_ = false;  // the pose last set, and the transform's version after it
  unsigned appliedVersion_ = 0;
  Vec3 appliedPosition_{0, 0, 0};
  Quat appliedRotation_{1, 0, 0, 0};
};

}  // namespace engine
