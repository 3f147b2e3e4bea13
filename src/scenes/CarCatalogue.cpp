/*
 * Reads the garage's cars from JSON text and checks every value before any car is handed out.
 * loadCarCatalogue reads the file and passes the text to parseCarCatalogue, which runs parseCar on
 * each entry; the helpers below check single fields. A failed check throws Bad, which
 * parseCarCatalogue catches and turns into the error text. The result is all or nothing: one bad
 * car gives an empty list.
 */
#include "scenes/CarCatalogue.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "core/GameShape.h"
#include "engine/ClassInfo.h"
#include "engine/ContentJson.h"

namespace scenes {
namespace {

using engine::characterCount;
using engine::Color;
using engine::ContentFileLimits;
using engine::parseContentJson;
using engine::ProgrammerError;
using engine::quoteValue;
using engine::readContentFile;
using engine::vehicle::CarTuning;

using Json = nlohmann::json;

// Thrown inside the parser with the message for the whole file.
struct Bad {
  std::string why;
};

// The error message in parseCar spells these styles out again, so a new one has to be added in
// both places.
constexpr std::array<const char*, 8> kStyles = {"hatchback", "city",  "estate", "van",
                                                "suv",       "coupe", "saloon", "pickup"};

// The bounds of every number of a car, in one place (docs/cars.md is the same
// table). Two more rules tie a car to itself: the wheelbase leaves 0.4 m of
// overhang, and the track is no wider than the body.
struct Bound {
  std::string_view field;
  float lo, hi;
};
constexpr Bound kBounds[] = {
    {"width", 1.4f, 2.4f},        {"height", 1.0f, 2.4f},    {"length", 3.0f, 6.5f}, {"mass", 500, 4000},
    {"wheelRadius", 0.25f, 0.5f}, {"wheelbase", 1.8f, 6.1f}, {"track", 1.1f, 2.4f},  {"engineForce", 500, 10000},
    {"brakeForce", 500, 12000},   {"maxSteer", 20, 45},
};
constexpr float kOverhang = 0.4f;
constexpr std::size_t kNameLength = 24;
// The catalogue is about 3 kB and nests 4 deep.
constexpr ContentFileLimits kFile{256 * 1024, 8};

// An unknown field means that the code and kBounds disagree, not that the file is bad. It
// therefore throws ProgrammerError, which the handler for Bad does not turn into a message about
// the file.
const Bound& boundOf(std::string_view field) {
  for (const Bound& b : kBounds)
    if (b.field == field) return b;
  throw ProgrammerError("the car catalogue has no bound for '" + std::string(field) + "'");
}

// %g drops trailing zeros, so a bound reads as 0.25 or 500 in messages, where std::to_string would
// give 0.250000.
std::string shown(float f) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
  return buf;
}

// A positive most can lower the table's upper bound but never raise it; 0 means the table alone
// decides. For a car 4.5 m long the wheelbase gets a most of about 4.1, so 4.3 is refused although
// the table goes up to 6.1.
float number(const Json& car, const std::string& where, const char* field, float most = 0) {
  if (!car.contains(field)) throw Bad{where + ": '" + field + "' is missing"};
  const Json& v = car.at(field);
  if (!v.is_number()) throw Bad{where + ": '" + field + "' must be a number"};
  const Bound& b = boundOf(field);
  const float hi = most > 0 ? std::min(most, b.hi) : b.hi;
  const double d = v.get<double>();
  // Written as a negated range test so that a NaN, which fails both comparisons, is refused as
  // well.
  if (!(d >= b.lo && d <= hi))
    throw Bad{where + ": '" + field + "' is " + quoteValue(v) + ", outside " + shown(b.lo) + " to " + shown(hi)};
  return static_cast<float>(d);
}

// A car's colours: `colours`, spelt as the level files spell it, or `colors`
// as older catalogues did, so that an old file still loads. Both at once is
// refused: which of the two the author meant cannot be told. `spelt` says
// which one the file used, for the messages.
const Json& colourTable(const Json& car, const std::string& where, std::string& spelt) {
  const bool current = car.contains("colours"), old = car.contains("colors");
  if (current && old) throw Bad{where + ": 'colours' and 'colors' are both given; keep only 'colours'"};
  // Set before the check below, so when neither key is given the message asks for 'colours', the
  // current spelling.
  spelt = old ? "colors" : "colours";
  if (!(current || old) || !car.at(spelt).is_object()) throw Bad{where + ": '" + spelt + "' must be an object"};
  return car.at(spelt);
}

Color color(const Json& colours, const std::string& where, const std::string& spelt, const char* field) {
  const std::string named = "'" + spelt + "." + field + "'";
  if (!colours.contains(field) || !colours.at(field).is_string())
    throw Bad{where + ": " + named + " must be a colour like \"#e8c547\""};
  const std::string s = colours.at(field).get<std::string>();
  // With the length and digits checked here, std::stoi below always gets two hex digits and cannot
  // throw.
  if (s.size() != 7 || s[0] != '#' || s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
    throw Bad{where + ": " + named + " is " + quoteValue(colours.at(field)) + ", not #rrggbb"};
  // For "#e8c547", channel 0 takes "e8" = 232, channel 1 "c5" = 197 and channel 2 "47" = 71.
  const auto channel = [&](int i) { return std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16); };
  return Color::bytes(channel(0), channel(1), channel(2));
}

CarSettings parseCar(const Json& car, const std::string& where) {
  if (!car.is_object()) throw Bad{where + ": must be an object"};
  CarSettings settings;
  if (!car.contains("name") || !car.at("name").is_string()) throw Bad{where + ": 'name' must be a string"};
  settings.name = car.at("name").get<std::string>();
  // The limit counts characters, not bytes, so accented letters do not use it up faster. The
  // control-character scan does go by bytes, and its cast keeps bytes of 0x80 and above from
  // turning negative and passing for control codes.
  const std::size_t characters = characterCount(settings.name);
  if (characters == 0 || characters > kNameLength ||
      std::any_of(settings.name.begin(), settings.name.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
    throw Bad{where + ": 'name' " + quoteValue(car.at("name")) + " must have 1 to " + std::to_string(kNameLength) +
              " characters, none a control character"};
  // The name joins the message prefix only after it has passed its checks; earlier errors give the
  // car's index alone.
  const std::string at = where + " (" + settings.name + ")";
  if (!car.contains("style") || !car.at("style").is_string()) throw Bad{at + ": 'style' must be a string"};
  settings.look.style = car.at("style").get<std::string>();
  if (std::find(kStyles.begin(), kStyles.end(), settings.look.style) == kStyles.end())
    throw Bad{at + ": 'style' " + quoteValue(car.at("style")) +
              " is not one of hatchback, city, estate, van, suv, coupe, saloon, pickup"};
  if (!car.contains("size") || !car.at("size").is_array() || car.at("size").size() != 3)
    throw Bad{at + ": 'size' must be [width, height, length]"};
  // The array is recast as an object with named members, so that number can look up each size by
  // the same name as its bound.
  const Json size = {{"width", car["size"][0]}, {"height", car["size"][1]}, {"length", car["size"][2]}};
  CarTuning& t = settings.tuning;
  t.width = number(size, at + " size", "width");
  t.height = number(size, at + " size", "height");
  t.length = number(size, at + " size", "length");
  t.mass = number(car, at, "mass");
  t.wheelRadius = number(car, at, "wheelRadius");
  // Length and width must be read before this point, since they cap the wheelbase and the track.
  // Their own minimums, 3.0 and 1.4, keep both caps positive and above the lower bounds of 1.8 and
  // 1.1.
  t.wheelbase = number(car, at, "wheelbase", t.length - kOverhang);
  t.track = number(car, at, "track", t.width);
  t.engineForce = number(car, at, "engineForce");
  t.brakeForce = number(car, at, "brakeForce");
  t.maxSteerDegrees = number(car, at, "maxSteer");
  // The hold brake scales with the car, as the brakes do.
  t.holdBrakeForce = t.brakeForce * 0.6f;
  std::string spelt;
  const Json& colours = colourTable(car, at, spelt);
  settings.look.body = color(colours, at, spelt, "body");
  settings.look.cabin = color(colours, at, spelt, "cabin");
  settings.look.trim = color(colours, at, spelt, "trim");
  return settings;
}

}  // namespace

std::vector<CarSettings> parseCarCatalogue(const std::string& text, const std::string& source, std::string& error) {
  error.clear();
  try {
    std::string why;
    const std::optional<Json> parsed = parseContentJson(text, kFile, why);
    if (!parsed) throw Bad{why};
    const Json& doc = *parsed;
    if (!doc.is_object() || !doc.contains("cars") || !doc.at("cars").is_array())
      throw Bad{"it must be an object with a list 'cars'"};
    const Json& cars = doc.at("cars");
    constexpr auto kGarageSize = static_cast<std::size_t>(core::kCarCount);
    // The count must match exactly, so a list returned without an error has one entry for each car
    // of the garage.
    if (cars.size() != kGarageSize)
      throw Bad{"'cars' lists " + std::to_string(cars.size()) + " cars; the garage has " + std::to_string(kGarageSize)};
    std::vector<CarSettings> out;
    // Cars are numbered from 0 in messages, so "car 0" is the first in the file.
    for (std::size_t i = 0; i < cars.size(); ++i) out.push_back(parseCar(cars[i], "car " + std::to_string(i)));
    return out;
  } catch (const Bad& b) {
    error = source + ": " + b.why;
  }
  return {};
}

std::vector<CarSettings> loadCarCatalogue(const std::filesystem::path& file, std::string& error) {
  const std::optional<std::string> text = readContentFile(file, file.string(), kFile, error);
  // An unreadable file gives the same empty list as a bad one, so callers can treat both failures
  // alike.
  if (!text) return {};
  return parseCarCatalogue(*text, file.string(), error);
}

}  // namespace scenes
