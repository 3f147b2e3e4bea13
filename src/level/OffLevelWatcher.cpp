/*
 * Reduces a level's ground boxes to a lowest surface height and a rectangle in x and z, then tests
 * the car's position against them on updates until the level is lost. The extent is kept in plain
 * registered fields, which setExtent fills and extent() reassembles. The first position found
 * outside latches failed_ and goes to loseLevel.
 */
#include "level/OffLevelWatcher.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "level/GameManager.h"
#include "level/LevelCheck.h"
#include "level/LoseLevel.h"

namespace level {

LevelExtent levelExtent(const LevelFile& file) {
  LevelExtent e;
  // Without ground the zero defaults stay; the extreme seeds below would otherwise come out as the
  // result.
  if (file.ground.empty()) return e;
  e.lowestGround = std::numeric_limits<float>::max();
  e.min = glm::vec2(std::numeric_limits<float>::max());
  e.max = glm::vec2(std::numeric_limits<float>::lowest());
  for (const Box& b : file.ground) {
    // The top face's corners: a ramp's lowest end is where its surface is lowest.
    const engine::Quat q = engine::quatFromEuler(b.rotation);
    // The half offsets are scaled by size before the rotation: an unrotated box centred at y -0.5
    // and 1 high gives corners at y 0.
    for (const float x : {-0.5f, 0.5f})
      for (const float z : {-0.5f, 0.5f})
        e.lowestGround = std::min(e.lowestGround, (b.position + q * (engine::Vec3(x, 0.5f, z) * b.size)).y);
    for (const glm::vec2 corner : outlineOf(b)) {
      e.min = glm::min(e.min, corner);
      e.max = glm::max(e.max, corner);
    }
  }
  return e;
}

// The y of min and max holds world z. Comparisons are strict: with lowest ground 0 and drop 3, a
// height of -3 is still on the level and -3.01 is off.
bool offLevel(const LevelExtent& extent, const engine::Vec3& p, float drop, float margin) {
  return p.y < extent.lowestGround - drop || p.x < extent.min.x - margin || p.x > extent.max.x + margin ||
         p.z < extent.min.y - margin || p.z > extent.max.y + margin;
}

void OffLevelWatcher::describe(engine::ClassBuilder<OffLevelWatcher>& c) {
  c.name("OffLevelWatcher");
  CURBSIDE_FIELD(c, lowestGround);
  CURBSIDE_FIELD(c, minX);
  CURBSIDE_FIELD(c, maxX);
  CURBSIDE_FIELD(c, minZ);
  CURBSIDE_FIELD(c, maxZ);
}
CURBSIDE_REGISTER_CLASS(OffLevelWatcher)

void OffLevelWatcher::setExtent(const LevelExtent& e) {
  lowestGround = e.lowestGround;
  minX = e.min.x;
  maxX = e.max.x;
  minZ = e.min.y;
  maxZ = e.max.y;
}

LevelExtent OffLevelWatcher::extent() const { return {lowestGround, {minX, minZ}, {maxX, maxZ}}; }

void OffLevelWatcher::onStart() {
  // The level controller has placed and shown the level's car by now: the
  // level and its car become active in the same start-up.
  if (engine::vehicle::VehicleController* car = engine::vehicle::VehicleController::findActive(world()))
    car_ = car->refAs(car);
  else
    engine::Log::warning("OffLevelWatcher on '" + object().path() +
                         "': no active car to watch; the level has no safety net");
}

void OffLevelWatcher::onUpdate() {
  // levelFail is shared, so a loss from elsewhere also ends the checks.
  if (failed_ || GameManager::levelFail) return;
  const engine::vehicle::VehicleController* car = car_.get();
  if (!car || !car->object().activeInHierarchy()) return;
  if (!offLevel(extent(), car->transform().position())) return;

  // Latched ahead of loseLevel, so later updates return at the first check.
  failed_ = true;
  const engine::Vec3 at = car->transform().position();
  char where[96];
  std::snprintf(where, sizeof where, "(%.2f, %.2f, %.2f)", static_cast<double>(at.x), static_cast<double>(at.y),
                static_cast<double>(at.z));
  engine::Log::info("OffLevelWatcher: the car left " + object().name() + " at " + where + "; the level is lost");
  loseLevel(*this);
}

}  // namespace level
