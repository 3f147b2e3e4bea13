#include "presentation/TiltOptions.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "core/PlayerOptions.h"
#include "engine/vehicle/VehicleController.h"

namespace presentation {

namespace options = core::options;

engine::vehicle::TiltResponse readTiltResponse(platform::PreferenceStore& store) {
  engine::vehicle::TiltResponse response;
  response.neutral = {core::readSlider(store, options::TiltNeutralX), core::readSlider(store, options::TiltNeutralY),
                      core::readSlider(store, options::TiltNeutralZ)};
  response.deadZoneDegrees = core::readSlider(store, options::TiltDeadZone);
  response.sensitivity = core::readSlider(store, options::TiltSensitivity);
  return response;
}

void applyTiltOptions(platform::PreferenceStore& store) {
  engine::vehicle::VehicleController::tiltResponse = readTiltResponse(store);
}

void storeTiltNeutral(platform::PreferenceStore& store, glm::vec3 reading) {
  // Kept as a direction: only which way is down matters, not how hard the
  // hand was shaking when the button was pressed.
  const float length = glm::length(reading);
  const bool usable = std::isfinite(length) && length > 0;
  const glm::vec3 neutral = usable ? reading / length : glm::vec3(0, 0, 0);
  {
    auto operation = store.transaction();  // the three axes land together or not at all
    core::writeSlider(store, options::TiltNeutralX, neutral.x);
    core::writeSlider(store, options::TiltNeutralY, neutral.y);
    core::writeSlider(store, options::TiltNeutralZ, neutral.z);
  }
  applyTiltOptions(store);
}

}  // namespace presentation
