#pragma once
// The unsteadiness of a player's hands on the wheel: a slowly wandering
// offset to the steering, drawn from its own seeded random source, so that
// one seed wobbles the same way on every run and another seed differently.
//
// It wanders like a hand does, not like static: each frame it decays towards
// the middle over `seconds` and takes a fresh random nudge, sized so that its
// spread stays `spread` whatever the frame rate (a first-order lag driven by
// uniform noise of unit variance). It never passes `bound` either way. Both
// are shares of full lock.
#include <cstdint>

#include "engine/Random.h"

namespace level {

// A player's, by default: a thumb on the on-screen wheel or a tilted phone
// is off by about 0.3 of full lock (some 10° at the wheels) and drifts back
// within a second; it never strays past 0.6 of lock without meaning to.
struct WobbleShape {
  float spread = 0.3f;   // typical offset (standard deviation), share of full lock
  float bound = 0.6f;    // the most it ever reaches either way
  float seconds = 0.8f;  // how long one wander lasts before it fades
};

class SteeringWobble {
 public:
  SteeringWobble(std::uint32_t seed, const WobbleShape& shape);

  // The offset after `dt` more seconds of game time; 0 s leaves it as it is.
  float advance(float dt);
  float offset() const { return offset_; }
  const WobbleShape& shape() const { return shape_; }

 private:
  engine::Random random_;
  WobbleShape shape_;
  float offset_ = 0;
};

}  // namespace level
