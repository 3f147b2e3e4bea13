// The garage's cars: the committed catalogue loads, a bad one is refused with
// a message naming the place, and every car drives a straight 20 m and stops.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>

#include "core/GameShape.h"
#include "engine/Assets.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/vehicle/CarBody.h"
#include "scenes/CarCatalogue.h"
#include "support/WorldFixture.h"

namespace {

using scenes::CarSettings;
using testing::HasSubstr;

// Runs the real loader on the shipped cars.json. The check is a non-fatal EXPECT because an ASSERT
// cannot be used in a function that returns a value; after a refusal the callers still get a list,
// so they must check its size or index it with at().
std::vector<CarSettings> committedCars() {
  std::string error;
  auto cars = scenes::loadCarCatalogue(engine::assetPath("cars.json"), error);
  EXPECT_EQ(error, "");
  return cars;
}

// Names and styles go into sets, which drop duplicates, so a size of 8 proves that no two cars
// share one. For mass and length just the first and last cars are compared, so the order of the
// cars between them is free.
TEST(CarCatalogue, TheCommittedFileHoldsEightDistinctCarsFromSmallToHeavy) {
  const auto cars = committedCars();
  ASSERT_EQ(cars.size(), 8u);
  std::set<std::string> names, styles;
  for (const CarSettings& c : cars) {
    names.insert(c.name);
    styles.insert(c.look.style);
  }
  EXPECT_EQ(names.size(), 8u);
  EXPECT_EQ(styles.size(), 8u) << "each car its own body";
  EXPECT_LT(cars.front().tuning.mass, cars.back().tuning.mass);
  EXPECT_LT(cars.front().tuning.length, cars.back().tuning.length);
}

// Spoils a good catalogue in one place at a time and expects an empty list plus a message that
// leads to the spot. Texts that are not a usable catalogue at all follow after the table.
TEST(CarCatalogue, ABadFileIsRefusedNamingTheCarAndTheField) {
  // Parsed once from the shipped file and copied for every case, so a refusal can come from
  // nothing but the one edit made to the copy.
  nlohmann::json good;
  {
    std::ifstream in(engine::assetPath("cars.json"));
    in >> good;
  }
  struct Case {
    const char* what;
    // Edits the parsed catalogue in place, before it is turned back into text for the parser.
    std::function<void(nlohmann::json&)> spoil;
    // A part of the expected message, not the whole of it; the file name in front is checked
    // separately for all cases.
    const char* message;
  };
  // Cars are counted from 0 in the messages, as in the JSON array: erasing the mass of cars[2]
  // must give "car 2 (Rambler)". When the name itself is what is wrong, the number stands alone,
  // as in "car 7: 'name'". Cases that quote a range use a value just past one of its ends or far
  // outside it, such as a width of 2.5 against 1.4 to 2.4.
  const Case cases[] = {
      {"seven cars", [](auto& j) { j["cars"].erase(j["cars"].begin()); }, "lists 7 cars"},
      {"no mass", [](auto& j) { j["cars"][2].erase("mass"); }, "car 2 (Rambler): 'mass' is missing"},
      {"mass as text", [](auto& j) { j["cars"][3]["mass"] = "heavy"; }, "car 3 (Courier): 'mass' must be a number"},
      {"negative mass", [](auto& j) { j["cars"][0]["mass"] = -5; }, "car 0 (Pip): 'mass' is -5"},
      {"huge wheel", [](auto& j) { j["cars"][1]["wheelRadius"] = 2; }, "'wheelRadius' is 2"},
      {"wheelbase longer than car", [](auto& j) { j["cars"][0]["wheelbase"] = 3.9; }, "'wheelbase'"},
      {"unknown style", [](auto& j) { j["cars"][4]["style"] = "tank"; }, "'style' \"tank\""},
      {"size of two",
       [](auto& j) {
         // Becomes a JSON array of two numbers, one short of the width, height and length that a
         // size holds at indexes 0, 1 and 2.
         j["cars"][5]["size"] = {1, 2};
       },
       "car 5 (Vesper): 'size'"},
      {"bad colour", [](auto& j) { j["cars"][6]["colours"]["body"] = "red"; }, "'colours.body' is \"red\""},
      {"colours as one text", [](auto& j) { j["cars"][1]["colours"] = "green"; },
       "car 1 (Sprout): 'colours' must be an object"},
      {"colours spelt both ways", [](auto& j) { j["cars"][4]["colors"] = j["cars"][4]["colours"]; },
       "car 4 (Trekker): 'colours' and 'colors' are both given"},
      {"no name", [](auto& j) { j["cars"][7].erase("name"); }, "car 7: 'name'"},
      // The bounds, one per number, and the two that tie a car to itself.
      {"too wide", [](auto& j) { j["cars"][0]["size"][0] = 2.5; },
       "car 0 (Pip) size: 'width' is 2.5, outside 1.4 to 2.4"},
      {"too low", [](auto& j) { j["cars"][0]["size"][1] = 0.9; }, "size: 'height' is 0.9, outside 1 to 2.4"},
      {"too long", [](auto& j) { j["cars"][7]["size"][2] = 7; }, "size: 'length' is 7, outside 3 to 6.5"},
      {"the mass of a planet", [](auto& j) { j["cars"][1]["mass"] = 6e24; }, "'mass' is 6e+24, outside 500 to 4000"},
      {"a tiny wheel", [](auto& j) { j["cars"][1]["wheelRadius"] = 0.1; }, "'wheelRadius' is 0.1, outside 0.25 to 0.5"},
      {"no overhang", [](auto& j) { j["cars"][0]["wheelbase"] = 3.5; }, "'wheelbase' is 3.5, outside 1.8 to 3.4"},
      {"a track wider than the body", [](auto& j) { j["cars"][0]["track"] = 1.71; },
       "'track' is 1.71, outside 1.1 to 1.7"},
      {"a rocket", [](auto& j) { j["cars"][2]["engineForce"] = 1000000000; },
       "'engineForce' is 1000000000, outside 500 to 10000"},
      {"no brakes", [](auto& j) { j["cars"][2]["brakeForce"] = 0; }, "'brakeForce' is 0, outside 500 to 12000"},
      {"wheels turned sideways", [](auto& j) { j["cars"][3]["maxSteer"] = 90; }, "'maxSteer' is 90, outside 20 to 45"},
      {"a name of 25 letters", [](auto& j) { j["cars"][0]["name"] = std::string(25, 'P'); },
       "car 0: 'name' \"PPPPPPPPPPPPPPPPPPPPPPPPP\" must have 1 to 24 characters"},
      {"a name with a line break", [](auto& j) { j["cars"][0]["name"] = "Pi\np"; }, "none a control character"},
      {"a colour of a long text", [](auto& j) { j["cars"][6]["colours"]["trim"] = std::string(100000, '#'); },
       "'colours.trim' is \"########"},
      {"a style of a long text", [](auto& j) { j["cars"][6]["style"] = std::string(100000, 's'); }, "'style' \"sss"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy, so the damage of one case does not carry over into the next.
    nlohmann::json j = good;
    c.spoil(j);
    // Declared inside the loop so that it starts empty: a message left by the case before cannot
    // satisfy the checks of this one.
    std::string error;
    EXPECT_TRUE(scenes::parseCarCatalogue(j.dump(), "cars.json", error).empty());
    // The prefix is the name handed to the parser, which reads no file here.
    EXPECT_THAT(error, HasSubstr("cars.json: "));
    EXPECT_THAT(error, HasSubstr(c.message));
    // The limit is in bytes. It bites on the colour and the style of 100000 characters, which
    // would fail here if the message repeated them whole.
    EXPECT_LE(error.size(), 200u) << "a refusal quotes what it refuses only in part";
  }
  std::string error;
  EXPECT_TRUE(scenes::parseCarCatalogue("{ not json", "cars.json", error).empty());
  EXPECT_THAT(error, HasSubstr("not valid JSON"));
  // The brackets balance, so this is well-formed JSON that also fails to list eight cars.
  // Comparing the whole message shows that the depth is what gets reported, ahead of the contents.
  EXPECT_TRUE(scenes::parseCarCatalogue("{\"cars\": " + std::string(50000, '[') + std::string(50000, ']') + "}",
                                        "cars.json", error)
                  .empty());
  EXPECT_EQ(error, "cars.json: lists and objects are nested more than 8 deep");
  // The byte 0xff never occurs in UTF-8, so this text is broken in its encoding although its
  // brackets and quotes are in order.
  EXPECT_TRUE(scenes::parseCarCatalogue("{\"cars\": [\"\xff\"]}", "cars.json", error).empty());
  EXPECT_THAT(error, HasSubstr("cars.json: not valid JSON"));
  // By default dump() throws on a string that is not valid UTF-8, so this fails if the message
  // carries the bad byte along.
  EXPECT_NO_THROW(static_cast<void>(nlohmann::json(error).dump())) << "only valid UTF-8";
  // The error string still holds the previous message, so the loader has to replace it for the
  // next check to pass.
  EXPECT_TRUE(scenes::loadCarCatalogue("/nonexistent/cars.json", error).empty());
  EXPECT_THAT(error, HasSubstr("/nonexistent/cars.json: cannot be read"));
}

// Catalogues written before the field was spelt as the level files spell it
// still load, as the same cars; their messages use the file's own spelling.
TEST(CarCatalogue, TheOldSpellingOfColoursLoadsTheSameCars) {
  nlohmann::json old;
  {
    std::ifstream in(engine::assetPath("cars.json"));
    in >> old;
  }
  // Moves the colours of every car to the old key. The new key must go, because a car that has
  // both is refused.
  for (auto& car : old["cars"]) {
    car["colors"] = car["colours"];
    car.erase("colours");
  }
  std::string error;
  const auto fromOld = scenes::parseCarCatalogue(old.dump(), "old.json", error);
  // Fatal, because the loop below indexes this list by the positions of the current one.
  ASSERT_EQ(fromOld.size(), 8u) << error;
  const auto current = committedCars();
  for (std::size_t i = 0; i < current.size(); ++i) {
    SCOPED_TRACE(current[i].name);
    EXPECT_EQ(fromOld[i].name, current[i].name);
    EXPECT_EQ(fromOld[i].look.body, current[i].look.body);
    EXPECT_EQ(fromOld[i].look.cabin, current[i].look.cabin);
    EXPECT_EQ(fromOld[i].look.trim, current[i].look.trim);
    // Without this the comparisons above would also pass if neither spelling were read and both
    // cars kept the same default colour.
    EXPECT_NE(fromOld[i].look.body, engine::Color::white()) << "read, not left at the default";
  }
  old["cars"][2]["colors"]["cabin"] = "#12345";
  EXPECT_TRUE(scenes::parseCarCatalogue(old.dump(), "old.json", error).empty());
  EXPECT_THAT(error, HasSubstr("car 2 (Rambler): 'colors.cabin' is \"#12345\""));
}

// Each of these letters takes two bytes in UTF-8, so the name is 24 characters but 48 bytes. A
// limit of 24 counted in bytes would refuse it.
TEST(CarCatalogue, ANameOf24LettersOutsideAsciiIsStill24Characters) {
  nlohmann::json j;
  {
    std::ifstream in(engine::assetPath("cars.json"));
    in >> j;
  }
  j["cars"][0]["name"] =
      "\u00c4\u00d6\u00dc\u00c4\u00d6\u00dc\u00c4\u00d6\u00dc\u00c4\u00d6\u00dc"
      "\u00c4\u00d6\u00dc\u00c4\u00d6\u00dc\u00c4\u00d6\u00dc\u00c4\u00d6\u00dc";
  std::string error;
  const auto cars = scenes::parseCarCatalogue(j.dump(), "cars.json", error);
  ASSERT_EQ(cars.size(), 8u) << error;
  // The whole name must come back, neither cut short nor changed.
  EXPECT_EQ(cars[0].name, j["cars"][0]["name"].get<std::string>());
}

// The parameter is the car's index in the catalogue; each car is a test of its own, with a fresh
// world.
class EveryCar : public testing_support::WorldFixture, public testing::WithParamInterface<int> {};

TEST_P(EveryCar, DrivesAStraightTwentyMetresAndStops) {
  // at() throws when the catalogue came back too short, where a plain index would read past its
  // end.
  const CarSettings car = committedCars().at(GetParam());
  engine::physics::PhysicsWorld physics(world);
  world.provide<engine::physics::PhysicsWorld>(&physics);
  world.addSystem(physics, engine::SystemSlot::Physics);
  engine::vehicle::VehicleController* controller = nullptr;
  // The ground box is 1 thick and centred at -0.5, so its top lies at y = 0. The car starts 0.05
  // above it and drops onto its wheels.
  build([&](engine::World& w) {
    engine::Object& ground = w.createObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<engine::physics::Collider>().setBox({400, 1, 400});
    engine::Object& o = w.createObject(car.name);
    o.transform().setPosition({0, 0.05f, 0});
    controller = &engine::vehicle::makeCarBody(o, car.tuning);
  });
  // Lets the car settle first, so that the 20 m are measured from a car at rest.
  step(60);
  const float startZ = controller->transform().position().z;
  controller->setCodeInput({0.6f, 0, 0, false});
  // Gives up after 1200 steps, so a car too weak to move fails with its name instead of looping
  // for ever.
  ASSERT_TRUE(runUntil([&] { return controller->transform().position().z - startZ > 20; }, 60 * 20))
      << car.name << " never got 20 m";
  // Throttle off and full brake, held for the 240 steps that follow.
  controller->setCodeInput({0, 0, 1, false});
  step(240);
  const engine::Vec3 p = controller->transform().position();
  EXPECT_LT(std::fabs(controller->forwardSpeed()), 0.05f) << car.name << " stops";
  // The car began at x = 0 and was never steered, so x is its sideways drift.
  EXPECT_LT(std::fabs(p.x), 0.3f) << car.name << " runs straight";
  EXPECT_NEAR(p.y, 0, 0.15f) << car.name << " stands on its wheels";
  // The physics is a local of this test and is destroyed before the fixture's world, which must no
  // longer hold it as a system by then.
  world.removeSystem(physics);
}

// Range leaves out its upper end, so the indexes run from 0 to kCarCount - 1.
INSTANTIATE_TEST_SUITE_P(Garage, EveryCar, testing::Range(0, core::kCarCount));

}  // namespace
