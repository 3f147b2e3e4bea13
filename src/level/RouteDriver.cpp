#include "level/RouteDriver.h"

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"
#include "level/ReferenceRoute.h"

namespace level {

void RouteDriver::input(engine::World& world) {
  // The world's events only grow: each is looked at once, so a frame costs
  // nothing once the drive has begun.
  const std::vector<engine::WorldEvent>& events = world.events();
  for (; seenEvents_ < events.size(); ++seenEvents_)
    if (events[seenEvents_].what.rfind("scene=", 0) == 0) loadedAt_ = events[seenEvents_].frame;
  if (!loadedAt_ || world.time().frame < *loadedAt_ + 2) return;  // its start-up runs in frame load + 1
  loadedAt_.reset();
  const bool startingScene = !triedBefore_;
  triedBefore_ = true;
  const bool driven = playerSeed_ ? driveReferenceRouteAsPlayer(world, *playerSeed_, style_) != nullptr
                                  : driveReferenceRoute(world) != nullptr;
  if (!driven && startingScene)
    engine::Log::error("--autopilot: scene " + std::to_string(world.activeScene()) + " (" + world.activeSceneName() +
                       ") has no active car on a level with a reference route; nothing is driven until a level loads");
}

}  // namespace level
