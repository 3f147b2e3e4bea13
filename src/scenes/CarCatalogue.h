#pragma once
// The garage's cars as content: assets/cars.json (schema in docs/cars.md),
// read and checked at the edge. It lists exactly core::kCarCount cars, in
// garage order. A file that breaks the schema is refused as a whole with a
// message naming the file, the car and the field. The vehicle controller
// needs only each car's engine::vehicle::CarTuning.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/vehicle/CarTuning.h"

namespace scenes {

struct CarLook {
  std::string style;  // hatchback, city, estate, van, suv, coupe, saloon, pickup
  engine::Color body, cabin, trim;
};

struct CarSettings {
  std::string name;
  CarLook look;
  engine::vehicle::CarTuning tuning;
};

// The cars, or an empty list with `error` saying what was wrong and where.
std::vector<CarSettings> loadCarCatalogue(const std::filesystem::path& file, std::string& error);
// The same from JSON text; `source` names it in messages.
std::vector<CarSettings> parseCarCatalogue(const std::string& json, const std::string& source, std::string& error);

}  // namespace scenes
