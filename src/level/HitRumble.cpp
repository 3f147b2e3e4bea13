/*
 * Turns the start of a contact with an obstacle into one gamepad pulse. Each update stores the
 * car's velocity, and a contact takes the faster of the stored and present values, less the other
 * body's velocity, to set the pulse's strength and length.
 */
#include "level/HitRumble.h"

#include <algorithm>
#include <cmath>

#include "core/PlayerOptions.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/input/Rumble.h"
#include "level/LevelFile.h"
#include "platform/PreferenceStore.h"

namespace level {

void HitRumble::describe(engine::ClassBuilder<HitRumble>& c) {
  c.name("HitRumble");
  CURBSIDE_FIELD(c, enabled);
}
CURBSIDE_REGISTER_CLASS(HitRumble)

HitRumble::Pulse HitRumble::pulseFor(float speed) {
  // NaN would pass straight through the clamp, so a speed that isn't finite counts as 0 and gives
  // the lightest knock.
  if (!std::isfinite(speed)) speed = 0;
  const float strength = std::clamp(std::abs(speed) / kFullKnockSpeed, kLightestKnock, 1.0f);
  // Length grows in step with strength: 3 m/s gives strength 0.5 and 0.15 s, while 0.9 m/s or less
  // gives 0.15 and 0.08 s.
  const float seconds =
      kShortestPulse + (kLongestPulse - kShortestPulse) * (strength - kLightestKnock) / (1.0f - kLightestKnock);
  return {strength, seconds};
}

void HitRumble::onStart() {
  if (auto* store = world().findService<platform::PreferenceStore>())
    enabled = core::readToggle(*store, core::options::PadRumble);
  if (auto* body = object().getComponent<engine::physics::RigidBody>()) body_ = engine::refTo(*body);
}

void HitRumble::onUpdate() {
  if (body_) lastVelocity_ = body_->velocity();
}

float HitRumble::closingSpeed(engine::Object& other) const {
  engine::Vec3 v = lastVelocity_;
  if (body_) {
    // Whichever is faster: the contact may have come before this frame's update.
    const engine::Vec3 now = body_->velocity();
    if (glm::length(now) > glm::length(v)) v = now;
  }
  // An obstacle with no body counts as standing still.
  if (const auto* theirs = other.getComponent<engine::physics::RigidBody>()) v -= theirs->velocity();
  return glm::length(v);
}

void HitRumble::onContactBegin(engine::Object& other) {
  if (!enabled || !other.compareTag(kObstacleTag)) return;
  auto* rumble = world().findService<engine::Rumble>();
  if (!rumble) return;
  const Pulse p = pulseFor(closingSpeed(other));
  rumble->pulse(p.strength, p.seconds);
}

}  // namespace level
