#pragma once
// The fleet of cars the scenes use: the catalogue read once from
// assets/cars.json, and the factory that turns one of its entries into a
// drivable car. A bad or missing file is a content error: the game refuses to
// start and says what was wrong and where.
#include <stdexcept>
#include <vector>

#include "engine/Object.h"
#include "engine/vehicle/VehicleController.h"
#include "level/LevelCheck.h"
#include "scenes/CarCatalogue.h"

namespace scenes {

class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

const std::vector<CarSettings>& fleetCars();

// The largest width, length and height of the garage's cars: the car every
// level must have room for.
level::CarSize biggestFleetCar();

// A drivable car of the garage at its index, on its own object under parent.
engine::vehicle::VehicleController& buildFleetCar(engine::World& world, engine::Object* parent, int index);
// The same from a car's settings, for a garage other than the catalogue's (tests).
engine::vehicle::VehicleController& buildFleetCar(engine::World& world, engine::Object* parent,
                                                  const CarSettings& settings, int index);

}  // namespace scenes
