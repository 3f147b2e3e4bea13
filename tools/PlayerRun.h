#pragma once
// Plays a level as a player would (level/HumanDriver.h), headless, the level
// and the car set up as driveLevel sets them up, and judges the run as the
// proof of a level judges the autopilot's (tests/level/LevelRouteTest.cpp):
// won when the car has passed every checkpoint in order and comes to rest
// wholly inside the bay (or has entered the finish), without a touch that
// costs a chance. On the practice levels a touch costs nothing. A run ends at
// its first touch that costs a chance: that attempt is lost.
#include <cstdint>
#include <string>

#include "level/LevelFile.h"
#include "tools/LevelDrive.h"

namespace tools {

struct PlayResult {
  bool won = false;
  std::string lost;    // why it was not won: "hit Obstacles/Cone3", "not at rest", "outside the bay", ...
  double seconds = 0;  // game time the run took
};

PlayResult playLevel(const level::LevelFile& file, int carIndex, std::uint32_t seed, double limitSeconds = kDriveLimit);

}  // namespace tools
