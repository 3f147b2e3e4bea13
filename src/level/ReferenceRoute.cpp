/*
 * Converts a level's stored waypoints to the autopilot's own form and starts an Autopilot on the
 * active car with them.
 */
#include "level/ReferenceRoute.h"

#include "engine/Object.h"
#include "engine/World.h"
#include "engine/vehicle/VehicleController.h"

namespace level {

void ReferenceRoute::describe(engine::ClassBuilder<ReferenceRoute>& c) { c.name("ReferenceRoute"); }
CURBSIDE_REGISTER_CLASS(ReferenceRoute)

std::vector<engine::vehicle::RouteWaypoint> autopilotRoute(const std::vector<Waypoint>& route) {
  std::vector<engine::vehicle::RouteWaypoint> out;
  out.reserve(route.size());
  // Order is kept one for one, and the drive kind narrows to a flag that is true for Reverse and
  // false for anything else.
  for (const Waypoint& p : route) out.push_back({p.x, p.z, p.drive == Drive::Reverse});
  return out;
}

engine::vehicle::Autopilot* driveReferenceRoute(engine::World& world) {
  auto* car = engine::vehicle::VehicleController::findActive(world);
  const auto* route = world.findFirst<ReferenceRoute>();
  if (!car || !route || !route->object().activeInHierarchy()) return nullptr;
  auto& pilot = world.createObject("Autopilot").addComponent<engine::vehicle::Autopilot>();
  pilot.drive(*car, autopilotRoute(route->waypoints));
  return &pilot;
}

}  // namespace level
