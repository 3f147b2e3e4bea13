#pragma once
// The autopilot of both front ends (`curbside --autopilot`, `curbside-sim run
// --autopilot`): a frame system in the route-driver slot that sends the
// active car along the active level's reference route, with the player's
// inputs, in every level the run loads.
//
// A scene's start-up runs in the first frame after its load, and the level
// controller activates the chosen level and car there; so the drive begins in
// the input phase of the frame after that, once per scene load, by an
// Autopilot on an object of its own (level::driveReferenceRoute). That object
// goes with the scene, and the next level the run loads is driven again. A
// starting scene with nothing to drive (the menu) is said once in the log;
// the run goes on, and a level opened from there is driven.
//
// Made with a seed, it puts a player at the wheel instead of the plain
// autopilot (level/HumanDriver.h): late reactions, unsteady hands and a
// player's pace, the same way for the same seed.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/FrameSystem.h"
#include "level/HumanDriver.h"

namespace level {

class RouteDriver : public engine::FrameSystem {
 public:
  RouteDriver() = default;
  explicit RouteDriver(std::uint32_t playerSeed, const PlayerStyle& style = {})
      : playerSeed_(playerSeed), style_(style) {}

  void input(engine::World& world) override;

 private:
  std::size_t seenEvents_ = 0;
  std::optional<std::int64_t> loadedAt_;  // the frame of the last scene load not yet looked at
  bool triedBefore_ = false;
  std::optional<std::uint32_t> playerSeed_;  // drive as a player with this seed
  PlayerStyle style_;
};

}  // namespace level
