#pragma once
// Drives a level's reference route with one car of the garage, headless, as
// the route proofs do (tests/level/LevelRouteTest.cpp): the level alone in a
// bare world, the car on the start point, the autopilot at the wheel through
// a player's inputs. Level 21's first two special objects are hidden, as its
// start-up hides them.
#include <functional>

#include "engine/Math.h"
#include "engine/World.h"
#include "engine/vehicle/VehicleController.h"
#include "level/LevelFile.h"

namespace tools {

inline constexpr double kDriveLimit = 200;  // s of game time for a whole drive

struct DriveResult {
  bool atRest = false;  // the autopilot reached the route's end and the car stands there
  double seconds = 0;   // game time until then (or until the limit)
  int hits = 0;         // touches of what costs the attempt
};

// Sets the level and the car up as driveLevel does, in a bare world of the
// game that lives for the call, and hands both to `drive`.
void inLevelWorld(const level::LevelFile& file, int carIndex,
                  const std::function<void(engine::World&, engine::vehicle::VehicleController&)>& drive);

DriveResult driveLevel(const level::LevelFile& file, int carIndex, double limitSeconds = kDriveLimit);

struct HeldResult {
  bool stopped = false;   // `stop` held at some frame
  int frame = 0;          // that frame (1 for the first), or the frames driven
  engine::Vec3 where{0};  // the car's position then
};

// Holds one input from the start for up to `frames` frames, the level and the
// car set up as driveLevel sets them up, and stops at the first frame after
// which `stop` holds for the car's position.
HeldResult holdInput(const level::LevelFile& file, int carIndex, const engine::vehicle::DriveInput& input, int frames,
                     const std::function<bool(const engine::Vec3&)>& stop);

}  // namespace tools
