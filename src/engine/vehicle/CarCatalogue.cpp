/*
 * Turns the JSON text of a car list into checked specs, all of them or none. The loader reads the
 * file and hands its text to the parser, which checks the list's length and then builds one spec
 * per entry. The helpers throw at the first bad value, with a message that says which car and
 * field it was. The parser catches that, puts the source's name in front and returns an empty
 * list, so callers see an error string and no exception of these kinds.
 */
#include "engine/vehicle/CarCatalogue.h"

#include <nlohmann/json.hpp>

#include <array>
#include <fstream>
#include <sstream>

namespace engine::vehicle {
namespace {

using Json = nlohmann::json;

// Thrown inside the parser with the message for the whole file.
struct Bad {
  std::string why;
};

constexpr std::array<const char*, 8> kStyles = {"hatchback", "city", "estate", "van", "suv", "coupe", "saloon", "pickup"};

// Both bounds are allowed. The test is written as "not inside" so that a NaN, which fails every
// comparison, is refused too.
float number(const Json& car, const std::string& where, const char* field, float lo, float hi) {
  if (!car.contains(field)) throw Bad{where + ": '" + field + "' is missing"};
  const Json& v = car.at(field);
  if (!v.is_number()) throw Bad{where + ": '" + field + "' must be a number"};
  const float f = v.get<float>();
  if (!(f >= lo && f <= hi))
    throw Bad{where + ": '" + field + "' is " + v.dump() + ", outside " + std::to_string(lo) + " to " + std::to_string(hi)};
  return f;
}

Color color(const Json& colors, const std::string& where, const char* field) {
  if (!colors.contains(field) || !colors.at(field).is_string())
    throw Bad{where + ": 'colors." + field + "' must be a colour like \"#e8c547\""};
  const std::string s = colors.at(field).get<std::string>();
  // Checking the digits here means stoi below cannot throw; its exceptions are neither Bad nor a
  // JSON one, so the parser would not catch them.
  if (s.size() != 7 || s[0] != '#' || s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
    throw Bad{where + ": 'colors." + field + "' is \"" + s + "\", not #rrggbb"};
  // Channel i starts at character 1 + 2i: "#e8c547" gives e8, c5 and 47, which are 232, 197 and
  // 69.
  const auto channel = [&](int i) { return std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16); };
  return Color::bytes(channel(0), channel(1), channel(2));
}

CarSpec parseCar(const Json& car, const std::string& where) {
  if (!car.is_object()) throw Bad{where + ": must be an object"};
  CarSpec spec;
  if (!car.contains("name") || !car.at("name").is_string()) throw Bad{where + ": 'name' must be a string"};
  spec.name = car.at("name").get<std::string>();
  if (spec.name.empty() || spec.name.size() > 24) throw Bad{where + ": 'name' must have 1 to 24 characters"};
  // From here on messages carry the name as well as the index, so the name has to be checked
  // first.
  const std::string at = where + " (" + spec.name + ")";
  if (!car.contains("style") || !car.at("style").is_string()) throw Bad{at + ": 'style' must be a string"};
  spec.look.style = car.at("style").get<std::string>();
  if (std::find(kStyles.begin(), kStyles.end(), spec.look.style) == kStyles.end())
    throw Bad{at + ": 'style' \"" + spec.look.style + "\" is not one of hatchback, city, estate, van, suv, coupe, saloon, pickup"};
  if (!car.contains("size") || !car.at("size").is_array() || car.at("size").size() != 3)
    throw Bad{at + ": 'size' must be [width, height, length]"};
  // Gives the three array entries names, so that number() can check them and report them like any
  // other field.
  const Json size = {{"width", car["size"][0]}, {"height", car["size"][1]}, {"length", car["size"][2]}};
  CarTuning& t = spec.tuning;
  t.width = number(size, at + " size", "width", 1.4f, 2.4f);
  t.height = number(size, at + " size", "height", 1.0f, 2.4f);
  t.length = number(size, at + " size", "length", 3.0f, 6.5f);
  t.mass = number(car, at, "mass", 500, 4000);
  t.wheelRadius = number(car, at, "wheelRadius", 0.25f, 0.5f);
  // The limit depends on the length read above, so the size must come first: a 4.2 m car may have
  // a wheelbase of up to 3.8 m. The track is bounded by the width in the same way.
  t.wheelbase = number(car, at, "wheelbase", 1.8f, t.length - 0.4f);
  t.track = number(car, at, "track", 1.1f, t.width);
  t.engineForce = number(car, at, "engineForce", 500, 10000);
  t.brakeForce = number(car, at, "brakeForce", 500, 12000);
  t.maxSteerDegrees = number(car, at, "maxSteer", 20, 45);
  // The hold brake scales with the car, as the brakes do.
  t.holdBrakeForce = t.brakeForce * 0.6f;
  if (!car.contains("colors") || !car.at("colors").is_object()) throw Bad{at + ": 'colors' must be an object"};
  spec.look.body = color(car["colors"], at, "body");
  spec.look.cabin = color(car["colors"], at, "cabin");
  spec.look.trim = color(car["colors"], at, "trim");
  return spec;
}

}  // namespace

// On success the error is left empty; on failure the list is empty and the error is set.
std::vector<CarSpec> parseCarCatalogue(const std::string& text, const std::string& source, std::string& error) {
  error.clear();
  try {
    const Json doc = Json::parse(text);
    if (!doc.is_object() || !doc.contains("cars") || !doc.at("cars").is_array())
      throw Bad{"it must be an object with a list 'cars'"};
    const Json& cars = doc.at("cars");
    if (cars.size() != kGarageSize)
      throw Bad{"'cars' lists " + std::to_string(cars.size()) + " cars; the garage has " + std::to_string(kGarageSize)};
    std::vector<CarSpec> out;
    // Cars keep the file's order, and messages count them from 0. A throw here drops the specs
    // already built.
    for (std::size_t i = 0; i < cars.size(); ++i) out.push_back(parseCar(cars[i], "car " + std::to_string(i)));
    return out;
  } catch (const Bad& b) {
    error = source + ": " + b.why;
  } catch (const nlohmann::json::exception& e) {
    error = source + ": not valid JSON: " + e.what();
  }
  return {};
}

std::vector<CarSpec> loadCarCatalogue(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = file.string() + ": cannot be read";
    return {};
  }
  std::stringstream text;
  text << in.rdbuf();
  return parseCarCatalogue(text.str(), file.string(), error);
}

}  // namespace engine::vehicle
