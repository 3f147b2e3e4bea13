#pragma once
// The level's reference route, on the level's object ("LevelNN"): the way a
// player can win it, as written in its file (docs/levels.md, "The route").
// The autopilot drives it (level/RouteDriver.h: the simulator's and `curbside
// --autopilot`, and the tests); the game's own rules never read it.
//
// It registers its name only: the scene holds one per level, and the report
// would otherwise print every level's waypoints.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/vehicle/Autopilot.h"
#include "level/LevelFile.h"

namespace level {

class ReferenceRoute : public engine::Behaviour {
 public:
  std::vector<Waypoint> waypoints;  // in the order they are driven; at least 2 in a loaded level

  static void describe(engine::ClassBuilder<ReferenceRoute>& c);
};

// A level's route as the autopilot drives it.
std::vector<engine::vehicle::RouteWaypoint> autopilotRoute(const std::vector<Waypoint>& route);

// Sends the active car along the active level's route, with the player's
// inputs, by an Autopilot on an object of its own (it goes with the scene).
// Null, with nothing made, when the scene has no active car or no active
// level with a route.
engine::vehicle::Autopilot* driveReferenceRoute(engine::World& world);

}  // namespace level
