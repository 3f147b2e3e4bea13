#pragma once
// A knock in the player's hands when the car hits something: a contact with
// an obstacle (the same tag that costs a chance, in every level, the
// practice ones too) asks the world's Rumble for a short pulse, stronger and
// longer the faster the car was closing on it. The "PadRumble" option
// switches it off; it is read as the level starts. With no Rumble service
// (headless, or a window with no gamepad support) nothing is asked.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Ref.h"
#include "engine/physics/RigidBody.h"

namespace engine {
class Rumble;
}

namespace level {

class HitRumble : public engine::Behaviour {
 public:
  // A knock at this closing speed or faster shakes at full strength.
  static constexpr float kFullKnockSpeed = 6.0f;  // m/s, a firm bump at parking speeds
  // The lightest touch still felt, and the pulse's shortest and longest.
  static constexpr float kLightestKnock = 0.15f;
  static constexpr float kShortestPulse = 0.08f, kLongestPulse = 0.25f;  // seconds

  static void describe(engine::ClassBuilder<HitRumble>& c);

  // The pulse for a hit closing at `speed` m/s: strength 0..1 and seconds.
  struct Pulse {
    float strength, seconds;
  };
  static Pulse pulseFor(float speed);

  bool enabled = true;  // the option, as read at the start

  void onStart() override;
  void onUpdate() override;
  void onContactBegin(engine::Object& other) override;

 private:
  float closingSpeed(engine::Object& other) const;

  engine::Ref<engine::physics::RigidBody> body_;
  engine::Vec3 lastVelocity_{0, 0, 0};  // before this frame's step: a contact has slowed the car already
};

}  // namespace level
