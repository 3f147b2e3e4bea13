// The garage's cars: the committed catalogue loads, a bad one is refused with
// a message naming the place, and every car drives a straight 20 m and stops.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>

#include "engine/Assets.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/vehicle/CarBody.h"
#include "engine/vehicle/CarCatalogue.h"
#include "support/WorldFixture.h"

namespace {

using engine::vehicle::CarSpec;
using testing::HasSubstr;

// A load error is reported with EXPECT, which does not end the test, so callers must cope with a
// list that is too short.
std::vector<CarSpec> committedCars() {
  std::string error;
  auto cars = engine::vehicle::loadCarCatalogue(engine::assetPath("cars.json"), error);
  EXPECT_EQ(error, "");
  return cars;
}

TEST(CarCatalogue, TheCommittedFileHoldsEightDistinctCarsFromSmallToHeavy) {
  const auto cars = committedCars();
  // An ASSERT, because front() and back() below are undefined on an empty list.
  ASSERT_EQ(cars.size(), 8u);
  // A set drops duplicates, so eight entries from eight cars means that no two share a name or a
  // style.
  std::set<std::string> names, styles;
  for (const CarSpec& c : cars) {
    names.insert(c.name);
    styles.insert(c.look.style);
  }
  EXPECT_EQ(names.size(), 8u);
  EXPECT_EQ(styles.size(), 8u) << "each car its own body";
  // Only the first and the last car are compared; the order of those between them is not checked.
  EXPECT_LT(cars.front().tuning.mass, cars.back().tuning.mass);
  EXPECT_LT(cars.front().tuning.length, cars.back().tuning.length);
}

TEST(CarCatalogue, ABadFileIsRefusedNamingTheCarAndTheField) {
  nlohmann::json good;
  {
    std::ifstream in(engine::assetPath("cars.json"));
    in >> good;
  }
  struct Case {
    const char* what;
    // Changes one thing in an otherwise good catalogue, so the error can only come from that
    // change.
    std::function<void(nlohmann::json&)> spoil;
    const char* message;
  };
  // Cars are counted from 0, and a message adds the name in brackets where there is one. The last
  // case removes the name itself, so its message has just the number.
  const Case cases[] = {
      {"seven cars", [](auto& j) { j["cars"].erase(j["cars"].begin()); }, "lists 7 cars"},
      {"no mass", [](auto& j) { j["cars"][2].erase("mass"); }, "car 2 (Rambler): 'mass' is missing"},
      {"mass as text", [](auto& j) { j["cars"][3]["mass"] = "heavy"; }, "car 3 (Courier): 'mass' must be a number"},
      {"negative mass", [](auto& j) { j["cars"][0]["mass"] = -5; }, "car 0 (Pip): 'mass' is -5"},
      {"huge wheel", [](auto& j) { j["cars"][1]["wheelRadius"] = 2; }, "'wheelRadius' is 2"},
      {"wheelbase longer than car", [](auto& j) { j["cars"][0]["wheelbase"] = 3.9; }, "'wheelbase'"},
      {"unknown style", [](auto& j) { j["cars"][4]["style"] = "tank"; }, "'style' \"tank\""},
      {"size of two", [](auto& j) { j["cars"][5]["size"] = {1, 2}; }, "car 5 (Vesper): 'size'"},
      {"bad colour", [](auto& j) { j["cars"][6]["colors"]["body"] = "red"; }, "'colors.body' is \"red\""},
      {"no name", [](auto& j) { j["cars"][7].erase("name"); }, "car 7: 'name'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case. If the changes piled up, the car erased by the first case would
    // shift the rest, and car 2 would no longer be the Rambler.
    nlohmann::json j = good;
    c.spoil(j);
    std::string error;
    // The document is turned back into text, so the case goes through the whole parser. A refusal
    // gives an empty list and fills in the error; the file name passed here is the prefix expected
    // below.
    EXPECT_TRUE(engine::vehicle::parseCarCatalogue(j.dump(), "cars.json", error).empty());
    EXPECT_THAT(error, HasSubstr("cars.json: "));
    EXPECT_THAT(error, HasSubstr(c.message));
  }
  std::string error;
  EXPECT_TRUE(engine::vehicle::parseCarCatalogue("{ not json", "cars.json", error).empty());
  EXPECT_THAT(error, HasSubstr("not valid JSON"));
  EXPECT_TRUE(engine::vehicle::loadCarCatalogue("/nonexistent/cars.json", error).empty());
  EXPECT_THAT(error, HasSubstr("/nonexistent/cars.json: cannot be read"));
}

// WorldFixture is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class EveryCar : public testing_support::WorldFixture, public testing::WithParamInterface<int> {};

TEST_P(EveryCar, DrivesAStraightTwentyMetresAndStops) {
  // A copy, since the list is a temporary. at() throws if the catalogue came back short, where []
  // would read past its end.
  const CarSpec car = committedCars().at(GetParam());
  engine::physics::PhysicsWorld physics(world);
  world.provide<engine::physics::PhysicsWorld>(&physics);
  world.addSystem(physics);
  engine::vehicle::VehicleController* controller = nullptr;
  build([&](engine::World& w) {
    engine::Object& ground = w.createObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<engine::physics::Collider>().setBox({400, 1, 400});
    engine::Object& o = w.createObject(car.name);
    o.transform().setPosition({0, 0.05f, 0});
    controller = &engine::vehicle::makeCarBody(o, car.tuning);
  });
  // The car is placed 5 cm above the ground; these steps let it drop and settle before its start
  // is measured.
  step(60);
  const float startZ = controller->transform().position().z;
  // Set once and held over the steps that follow until the braking input replaces it.
  controller->setCodeInput({0.6f, 0, 0, false});
  // Measured from where the car settled, and given at most 1200 steps, so a car too weak to move
  // fails here and does not hang the run.
  ASSERT_TRUE(runUntil([&] { return controller->transform().position().z - startZ > 20; }, 60 * 20))
      << car.name << " never got 20 m";
  controller->setCodeInput({0, 0, 1, false});
  step(240);
  const engine::Vec3 p = controller->transform().position();
  EXPECT_LT(std::fabs(controller->forwardSpeed()), 0.05f) << car.name << " stops";
  // The car started at x = 0, so its x is the whole sideways drift, braking included.
  EXPECT_LT(std::fabs(p.x), 0.3f) << car.name << " runs straight";
  // The car's origin lies at ground level when it stands on its wheels, so a car that has tipped
  // over or sunk in is further off than this.
  EXPECT_NEAR(p.y, 0, 0.15f) << car.name << " stands on its wheels";
  world.removeSystem(physics);
}

// The end of the range is left out, giving 0 to 7, one index for each of the eight cars. If the
// catalogue grows, this has to grow with it or the new cars go undriven.
INSTANTIATE_TEST_SUITE_P(Garage, EveryCar, testing::Range(0, 8));

}  // namespace
