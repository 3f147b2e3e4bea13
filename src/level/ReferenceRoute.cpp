#include "level/ReferenceRoute.h"

namespace level {

void ReferenceRoute::describe(engine::ClassBuilder<ReferenceRoute>& c) { c.name("ReferenceRoute"); }
CURBSIDE_REGISTER_CLASS(ReferenceRoute)

std::vector<engine::vehicle::RouteWaypoint> autopilotRoute(const std::vector<Waypoint>& route) {
  std::vector<engine::vehicle::RouteWaypoint> out;
  out.reserve(route.size());
  for (const Waypoint& p : route) out.push_back({p.x, p.z, p.drive == Drive::Reverse});
  return out;
}

}  // namespace level
