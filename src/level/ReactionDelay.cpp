#include "level/ReactionDelay.h"

namespace level {
namespace {

// Game time is a sum of frame steps: a frame exactly the delay back may read
// a hair newer than it, and must still count.
constexpr double kTimeSlack = 1e-6;

}  // namespace

void ReactionDelay::clear() { first_ = count_ = 0; }

engine::vehicle::DriveInput ReactionDelay::pass(double now, const engine::vehicle::DriveInput& asked) {
  if (count_ == kCapacity) {  // too many frames within the delay: the oldest goes early
    first_ = (first_ + 1) % kCapacity;
    --count_;
  }
  entries_[(first_ + count_) % kCapacity] = {now, asked};
  ++count_;
  const double seen = now - seconds_ + kTimeSlack;
  // Keep the newest entry old enough to act on, and everything after it.
  while (count_ > 1 && at(1).time <= seen) {
    first_ = (first_ + 1) % kCapacity;
    --count_;
  }
  // Full, the oldest held is the best there is (the delay shortened).
  return at(0).time <= seen || count_ == kCapacity ? at(0).input : engine::vehicle::DriveInput{};
}

}  // namespace level
