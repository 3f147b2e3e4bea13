#pragma once
// The garage's cars for the scenes: the catalogue read once from
// assets/cars.json. A bad or missing file is a content error: the game
// refuses to start and says what was wrong and where.
#include <stdexcept>
#include <vector>

#include "engine/Object.h"
#include "level/LevelCheck.h"
#include "engine/vehicle/CarCatalogue.h"
#include "engine/vehicle/VehicleController.h"

namespace scenes {

class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

const std::vector<engine::vehicle::CarSpec>& garageCars();

// The largest width, length and height of the garage's cars: the car every
// level must have room for.
level::CarSize biggestGarageCar();

// A drivable car of the garage at its index, on its own object under parent.
engine::vehicle::VehicleController& makeGarageCar(engine::World& world, engine::Object* parent, int index);

}  // namespace scenes
