/*
 * Finds a steering mode by its stored value and copies its flags to the vehicle controller; a
 * value such as 3 gives null, so check before applying.
 */
#include "presentation/ControlModes.h"

#include "engine/vehicle/VehicleController.h"

namespace presentation {

const ControlMode* controlMode(std::int32_t value) {
  for (const ControlMode& mode : kControlModes)
    if (mode.value == value) return &mode;
  return nullptr;
}

void applyControlMode(const ControlMode& mode) {
  engine::vehicle::VehicleController::useSteeringWheel = mode.steeringWheel;
  engine::vehicle::VehicleController::useAccelerometer = mode.accelerometer;
}

}  // namespace presentation
