#pragma once
// The player's tilt options, between the store and the car: the sensitivity
// and dead zone (rows of the options card) and the neutral, which "Set
// neutral" takes from the accelerometer as the device is held at that moment.
#include <glm/vec3.hpp>

#include "engine/vehicle/TiltSteering.h"
#include "platform/PreferenceStore.h"

namespace presentation {

// The stored options, each held to its range (defaults where never written).
engine::vehicle::TiltResponse readTiltResponse(platform::PreferenceStore& store);
// Hands the stored options to the car (VehicleController::tiltResponse).
void applyTiltOptions(platform::PreferenceStore& store);
// Stores the direction of `reading` (gravity in g, as InputState::tilt gives
// it) as the neutral, the three axes together, and hands it to the car at
// once. A reading of no length (no accelerometer) clears the neutral back to
// upright.
void storeTiltNeutral(platform::PreferenceStore& store, glm::vec3 reading);

}  // namespace presentation
