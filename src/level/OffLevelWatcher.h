#pragma once
// The safety net under every level: a watcher on the level object that fails
// the level when the player's car has left it, so that a car driven over an
// unfenced edge does not fall for ever.
//
// The car has left the level when its body is more than kFallBelowGround
// (3 m) below the level's lowest ground, or when it is outside the level's
// bounds: the ground's extent seen from above, widened by kBoundsMargin (5 m)
// on every side. Then the watcher fails the level once, as the last chance
// spent would: it sets GameManager.levelFail and calls GameManager.LevelFail.
// It does nothing when the level is already lost, and it works on every
// level, the practice levels too: a car off the level cannot go on.
//
// The level builder puts it on the level object with the level's extent
// (levelExtent). It takes the active car (VehicleController) once, at its
// start-up, and keeps a reference to it.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/vehicle/VehicleController.h"
#include "level/LevelFile.h"

namespace level {

inline constexpr float kFallBelowGround = 3.0f;
inline constexpr float kBoundsMargin = 5.0f;

// Where a level's ground lies: its lowest road surface, and the rectangle
// (x, z) seen from above that holds every ground box.
struct LevelExtent {
  float lowestGround = 0;
  glm::vec2 min{0, 0}, max{0, 0};
};

LevelExtent levelExtent(const LevelFile& file);

// Whether a body at `p` has left the level: `drop` metres below the lowest
// ground, or `margin` metres outside the ground's rectangle.
bool offLevel(const LevelExtent& extent, const engine::Vec3& p, float drop = kFallBelowGround,
              float margin = kBoundsMargin);

class OffLevelWatcher : public engine::Behaviour {
 public:
  float lowestGround = 0;
  float minX = 0, maxX = 0, minZ = 0, maxZ = 0;

  static void describe(engine::ClassBuilder<OffLevelWatcher>& c);

  void setExtent(const LevelExtent& extent);
  LevelExtent extent() const;

  void onStart() override;
  void onUpdate() override;

 private:
  engine::Ref<engine::vehicle::VehicleController> car_;
  bool failed_ = false;
};

}  // namespace level
