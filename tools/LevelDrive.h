#pragma once
// Drives a level's reference route with one car of the garage, headless, as
// the route proofs do (tests/level/LevelRouteTest.cpp): the level alone in a
// bare world, the car on the start point, the autopilot at the wheel through
// a player's inputs. Level 21's first two special objects are hidden, as its
// start-up hides them.
#include "level/LevelFile.h"

namespace tools {

inline constexpr double kDriveLimit = 200;  // s of game time for a whole drive

struct DriveResult {
  bool atRest = false;  // the autopilot reached the route's end and the car stands there
  double seconds = 0;   // game time until then (or until the limit)
  int hits = 0;         // touches of what costs the attempt
};

DriveResult driveLevel(const level::LevelFile& file, int carIndex, double limitSeconds = kDriveLimit);

}  // namespace tools
