#pragma once
// The level scene's play rules, added to what the level scene's builder made:
//   - a ParkingDetector on every level's ParkingZone, returned for the
//     interface's builder to give the parking meter it fills;
//   - a PlayerCheckPoints and a Player_Colliders on every car;
//   - an object "LevelPlay" whose start-up, right after the level
//     controller's (start-up steps run in creation order), gathers the chosen
//     level's checkpoint chain on the chosen car and shows its first marker.
// Call it after the level controller is created; it throws ProgrammerError
// when the controller is not there yet, or when a list holds a destroyed
// object.
#include <vector>

#include "engine/Ref.h"
#include "engine/World.h"
#include "level/ParkingDetector.h"

namespace scenes {

std::vector<engine::Ref<level::ParkingDetector>> buildLevelPlay(engine::World& world,
                                                                const std::vector<engine::ObjectRef>& levels,
                                                                const std::vector<engine::ObjectRef>& cars);

}  // namespace scenes
