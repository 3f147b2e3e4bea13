#pragma once
// What the driving aids (the guide lines, the parking sensors) ask each
// frame: which car the player drives, whether they are driving it now, and
// which way it is going. Driving means a car is active and free to roll (not
// held still at a finish), the game runs at its normal pace (not paused or
// failed, which slow it down), the driving controls are up when the scene
// has them, and the level has not been won: from the win on, the
// celebration plays and the aids stay away until the next level's scene.
#include <cstddef>

#include "engine/Ref.h"
#include "engine/vehicle/VehicleController.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace level {

class DrivingWatch {
 public:
  // The car found last, or the one active now (searched only while none is held).
  engine::vehicle::VehicleController* car(engine::World& world);
  // Whether the player drives `car` now; `controls` is the driving controls'
  // panel (none: the scene has no such panel to wait for).
  bool driving(engine::World& world, engine::vehicle::VehicleController& car, const engine::Object* controls);
  // The way the car goes: backwards once it rolls back, or at a standstill
  // once reverse is asked for; forwards likewise. A car standing with no
  // input keeps the way it had.
  bool reversing(const engine::vehicle::VehicleController& car);

 private:
  engine::Ref<engine::vehicle::VehicleController> car_;
  std::size_t eventsSeen_ = 0;
  bool started_ = false;
  bool won_ = false;
  bool reversing_ = false;
};

}  // namespace level
