// A spoiled car catalogue: every mutation of assets/cars.json either loads
// the whole garage or is refused with a message that names the file and, when
// the text is JSON, the car or the field; nothing crashes, throws or hangs.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/GameShape.h"
#include "engine/Assets.h"
#include "engine/ContentJson.h"
#include "fuzz/FuzzRun.h"
#include "scenes/CarCatalogue.h"

namespace {

constexpr std::uint32_t kSeed = 20261226;
constexpr std::uint32_t kInputs = 10000;
constexpr const char* kSource = "cars.json";
// What the catalogue allows for nesting: the document is checked for a field
// only when it is JSON the parser takes.
constexpr engine::ContentFileLimits kParsed{256 * 1024, 8};

// Every field of the catalogue and of a car (docs/cars.md).
constexpr const char* kFields[] = {"cars",   "name",        "style",      "size",        "width",
                                   "height", "length",      "mass",       "wheelRadius", "wheelbase",
                                   "track",  "engineForce", "brakeForce", "maxSteer",    "colours",
                                   "colors", "body",        "cabin",      "trim"};

bool namesAField(const std::string& message) {
  for (const char* f : kFields)
    if (message.find("'" + std::string(f)) != std::string::npos) return true;
  static const std::regex car(R"(: car \d+: )");
  return std::regex_search(message, car);
}

// The catalogue as it ships, and as an older one spelt its colours.
std::vector<std::string> catalogues() {
  std::ifstream in(engine::assetPath("cars.json"), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string current = text.str();
  const std::string old = std::regex_replace(current, std::regex("\"colours\""), "\"colors\"");
  return {current, old};
}

std::string checkCatalogue(const std::string& text) {
  std::string error;
  const std::vector<scenes::CarSettings> cars = scenes::parseCarCatalogue(text, kSource, error);
  if (!cars.empty()) {
    if (!error.empty()) return "it loaded, yet with the message " + error;
    if (cars.size() != static_cast<std::size_t>(core::kCarCount))
      return "it loaded " + std::to_string(cars.size()) + " cars, not the garage's " + std::to_string(core::kCarCount);
    return "";
  }
  if (error.rfind(std::string(kSource) + ": ", 0) != 0)
    return "the message does not begin with the file's name: " + error;
  if (namesAField(error)) return "";
  std::string why;
  const std::optional<nlohmann::json> doc = engine::parseContentJson(text, kParsed, why);
  if (doc && doc->is_object()) return "the message names no car or field: " + error;
  return "";
}

TEST(CarFileFuzz, EveryMutationOfTheCatalogueLoadsOrIsRefusedByFileAndField) {
  const std::vector<std::string> seeds = catalogues();
  ASSERT_FALSE(seeds.front().empty()) << "assets/cars.json is the seed";
  {
    std::string error;
    for (const std::string& s : seeds) ASSERT_FALSE(scenes::parseCarCatalogue(s, kSource, error).empty()) << error;
  }
  fuzz::fuzzInputs(
      "car catalogue", kSeed, 0, kInputs,
      [&seeds](fuzz::Rng& rng, std::string& applied) {
        std::size_t from = 0;
        return fuzz::mutateText(rng, seeds, from, applied);
      },
      checkCatalogue, [](const std::string& text) { return "\"" + fuzz::escaped(text) + "\""; });
}

}  // namespace
