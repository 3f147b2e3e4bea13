#pragma once
// Makes an object a drivable car: its chassis collider (a box raised over a
// low centre of mass, so the car does not roll over on a kerb), its rigid
// body and its vehicle controller, from one car's tuning. The object's origin
// is where the car stands on the ground; +Z is its forward.
#include "engine/Object.h"
#include "engine/vehicle/CarTuning.h"
#include "engine/vehicle/VehicleController.h"

namespace engine::vehicle {

VehicleController& makeCarBody(Object& car, const CarTuning& tuning);

}  // namespace engine::vehicle
