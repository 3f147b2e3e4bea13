#pragma once
// What a level's schema cannot say: that the level, as drawn, can be played.
// checkLevel looks at a loaded level in the ground plane (x, z) and names each
// problem with the level's file and the entry, e.g.
//   level07.json: checkpoints[1]: the route does not pass through it
// It checks that the start is clear for the biggest car, that the route
// passes every checkpoint in order and ends in the bay (or crosses the
// finish), that every tag is one a rule reads, and that the route keeps to
// the ground.
//
// The same plane geometry measures a level for the content table: the
// route's length, its changes of direction and its tightest clearance.
//
// Nothing here knows the garage: callers pass the biggest car's size
// (scenes::fleetCars() reads it from assets/cars.json).
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "level/LevelFile.h"

namespace level {

// The biggest car of the garage: its widest, its longest and its tallest, in metres.
struct CarSize {
  float width = 0, length = 0, height = 0;
};

// A convex outline in the ground plane, (x, z) corners counter-clockwise
// seen from above: what a box or shape covers, looked at from straight up.
using Outline = std::vector<glm::vec2>;

Outline outlineOf(const Box& box);
// A cylinder or cone by the round outline it is felt with.
Outline outlineOf(const Obstacle& obstacle);

// Every problem of the level; empty when it is sound. A car that does not
// measure above 0 each way is a programmer's error (engine::ProgrammerError).
std::vector<std::string> checkLevel(const LevelFile& file, const CarSize& biggestCar);

// Metres along the route, waypoint to waypoint.
float routeLength(const std::vector<Waypoint>& route);
// Changes between driving forwards and backing along the route, the car
// standing at the start facing forwards: backing away from it is one.
int routeReversals(const std::vector<Waypoint>& route);

struct Clearance {
  float metres = 0;  // negative: the band overlaps it
  std::string what;  // "obstacles[3]", "barriers[1]", "scenery[2]", "special[0] 'Gate' boxes[1]"
};
// The least distance, in the ground plane, between the band the route sweeps
// `halfWidth` to each side of its line and anything solid the car must keep
// off: every obstacle (walls included), every barrier, every felt prop and every solid
// special box (level 21's first two, hidden while it is played, left out). Kerbs and ground are
// driven on, so they do not count. Nothing when there is nothing solid.
std::optional<Clearance> tightestClearance(const LevelFile& file, float halfWidth);

}  // namespace level
