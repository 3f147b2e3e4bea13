#pragma once
// The one table of the steering modes: the stored ControlSelected value, the
// Settings operation that chooses it, and the vehicle controller's two
// steering flags. The level's start-up and Settings both apply it.
#include <array>
#include <cstdint>

namespace presentation {

struct ControlMode {
  std::int32_t value;     // ControlSelected, and the option's index
  const char* operation;  // the Settings operation that selects it
  bool steeringWheel;     // VehicleController::useSteeringWheel
  bool accelerometer;     // VehicleController::useAccelerometer
};

inline constexpr std::array<ControlMode, 3> kControlModes{{
    {0, "Steering", true, false},
    {1, "Buttons", false, false},
    {2, "Tilt", false, true},
}};

// The mode stored as `value`, or null for a value no mode has.
const ControlMode* controlMode(std::int32_t value);
// Sets the vehicle controller's two flags as the mode says.
void applyControlMode(const ControlMode& mode);

}  // namespace presentation
