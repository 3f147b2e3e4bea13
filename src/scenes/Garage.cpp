/*
 * Loads the car catalogue on first use and keeps it, and answers from that one list both how much
 * room the largest car needs and how to build a drivable car from an index.
 */
#include "scenes/Garage.h"

#include <algorithm>

#include "core/GameShape.h"
#include "engine/Assets.h"
#include "engine/World.h"
#include "engine/vehicle/CarBody.h"
#include "scenes/CarModel.h"

namespace scenes {

static_assert(engine::vehicle::kGarageSize == static_cast<std::size_t>(core::kCarCount),
              "the car catalogue and the game count the same garage");

const std::vector<engine::vehicle::CarSpec>& garageCars() {
  static const std::vector<engine::vehicle::CarSpec> cars = [] {
    std::string error;
    auto loaded = engine::vehicle::loadCarCatalogue(engine::assetPath("cars.json"), error);
    // A throw here leaves the static unset, so the next call reads the file again.
    if (loaded.empty()) throw ContentError("the garage's cars cannot be loaded: " + error);
    return loaded;
  }();
  return cars;
}

level::CarSize biggestGarageCar() {
  level::CarSize size;
  for (const auto& car : garageCars()) {
    size.width = std::max(size.width, car.tuning.width);
    size.length = std::max(size.length, car.tuning.length);
    size.height = std::max(size.height, car.tuning.height);
  }
  return size;
}

engine::vehicle::VehicleController& makeGarageCar(engine::World& world, engine::Object* parent, int index) {
  // at() throws for an index outside the catalogue, a negative one included since the cast makes
  // it huge, before an object has been created.
  const engine::vehicle::CarSpec& spec = garageCars().at(static_cast<std::size_t>(index));
  engine::Object& car = world.createObject(spec.name, parent);
  car.setTag("Player");
  auto& controller = engine::vehicle::makeCarBody(car, spec.tuning);
  controller.carIndex = index;
  buildCarModel(car, spec);
  return controller;
}

}  // namespace scenes
