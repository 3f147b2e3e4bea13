/*
 * Reads the car catalogue on first use and keeps that one list for the rest of the run. The size
 * query and the factory that takes only an index both draw on it, while the other factory works
 * from settings passed in.
 */
#include "scenes/CarFleet.h"

#include <algorithm>

#include "engine/Assets.h"
#include "engine/World.h"
#include "engine/vehicle/CarBody.h"
#include "scenes/CarModel.h"

namespace scenes {

const std::vector<CarSettings>& fleetCars() {
  static const std::vector<CarSettings> cars = [] {
    std::string error;
    auto loaded = loadCarCatalogue(engine::assetPath("cars.json"), error);
    // A throw here leaves the static unset, so the next call tries the file again.
    if (loaded.empty()) throw ContentError("the garage's cars cannot be loaded: " + error);
    return loaded;
  }();
  return cars;
}

level::CarSize biggestFleetCar() {
  // Each dimension is taken on its own, so the result may match no single car.
  level::CarSize size;
  for (const auto& car : fleetCars()) {
    size.width = std::max(size.width, car.tuning.width);
    size.length = std::max(size.length, car.tuning.length);
    size.height = std::max(size.height, car.tuning.height);
  }
  return size;
}

engine::vehicle::VehicleController& buildFleetCar(engine::World& world, engine::Object* parent, int index) {
  // A negative index becomes a huge unsigned one, so at() refuses it too.
  return buildFleetCar(world, parent, fleetCars().at(static_cast<std::size_t>(index)), index);
}

engine::vehicle::VehicleController& buildFleetCar(engine::World& world, engine::Object* parent,
                                                  const CarSettings& settings, int index) {
  engine::Object& car = world.createObject(settings.name, parent);
  car.setTag("Player");
  auto& controller = engine::vehicle::makeCarBody(car, settings.tuning);
  controller.carIndex = index;
  buildCarModel(car, settings);
  return controller;
}

}  // namespace scenes
