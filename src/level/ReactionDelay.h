#pragma once
// A player's reaction time: what a driver in code asks of the car, handed on
// a fixed time later, so that the car acts on what the driver saw that long
// ago. It counts game time, so a slow or uneven frame rate delays by the same
// seconds. Until the first input is old enough, the car is asked nothing (the
// hold brake keeps a car at rest where it stands).
//
// Fixed capacity, made once: a push costs no allocation. At a frame rate so
// high that the delay spans more frames than it holds, the oldest inputs are
// let go early, which shortens the delay rather than growing the buffer.
#include <array>
#include <cstddef>

#include "engine/vehicle/VehicleController.h"

namespace level {

class ReactionDelay {
 public:
  static constexpr std::size_t kCapacity = 256;  // 0.25 s at up to 1000 frames a second

  explicit ReactionDelay(double seconds = 0.25) : seconds_(seconds) {}

  double seconds() const { return seconds_; }
  // Forgets every input: the next ones start a new delay.
  void clear();
  // Records what the driver asks at game time `now` (times only grow) and
  // returns what it asked `seconds()` before `now`: the latest input no newer
  // than that, or no input at all before the first one is that old.
  engine::vehicle::DriveInput pass(double now, const engine::vehicle::DriveInput& asked);

 private:
  struct Entry {
    double time = 0;
    engine::vehicle::DriveInput input;
  };
  const Entry& at(std::size_t i) const { return entries_[(first_ + i) % kCapacity]; }

  double seconds_;
  std::array<Entry, kCapacity> entries_{};
  std::size_t first_ = 0, count_ = 0;
};

}  // namespace level
