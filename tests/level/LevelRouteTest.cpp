// Every level can be won, as a player would win it: the autopilot drives the
// level's reference route with each car of the garage, through the same
// inputs a player has, and must come to rest inside the bay (or past the
// finish), having passed every checkpoint in order and touched nothing that
// costs the attempt.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "core/GameShape.h"
#include "engine/Assets.h"
#include "engine/physics/Collider.h"
#include "engine/vehicle/Autopilot.h"
#include "level/LevelBuilder.h"
#include "level/LevelFile.h"
#include "level/ReferenceRoute.h"
#include "scenes/CarFleet.h"
#include "support/WorldFixture.h"

namespace {

using engine::Object;
using engine::Vec3;
using engine::vehicle::Autopilot;
using engine::vehicle::VehicleController;

constexpr double kTimeLimit = 200;  // s of game time for a whole drive

// Every level whose file exists, with every car.
std::vector<std::tuple<int, int>> everyBuiltLevelAndCar() {
  std::vector<std::tuple<int, int>> out;
  for (int n : level::existingLevels(engine::assetPath("levels")))
    for (int car = 0; car < core::kCarCount; ++car) out.emplace_back(n, car);
  return out;
}

// On the car: what it passed through and what it touched.
struct Witness : engine::Behaviour {
  std::vector<std::string> checkpoints;  // each checkpoint's first entry, in order
  std::vector<std::string> hits;         // obstacles that cost the attempt
  bool reachedFinish = false;

  void onTriggerEnter(Object& other) override {
    if (other.tag() == level::kCheckpointTag &&
        std::find(checkpoints.begin(), checkpoints.end(), other.name()) == checkpoints.end())
      checkpoints.push_back(other.name());
    if (other.tag() == level::kFinishTag) reachedFinish = true;
  }
  void onContactBegin(Object& other) override {
    if (other.tag() == level::kObstacleTag) hits.push_back(other.path());
  }
};

using LevelAndCar = std::tuple<int, int>;  // level, garage car

class LevelRoute : public testing_support::WorldFixture, public testing::WithParamInterface<LevelAndCar> {
 protected:
  host::GameSystems& runtime = gameHost.addGameSystems();
};

TEST_P(LevelRoute, TheAutopilotWinsTheLevelThroughEveryCheckpointWithoutAHit) {
  const auto [number, carIndex] = GetParam();
  std::string error;
  const std::optional<level::LevelFile> file =
      level::loadLevelFile(engine::assetPath("levels/" + level::levelFileName(number)), number, error);
  ASSERT_TRUE(file) << error;

  VehicleController* car = nullptr;
  Witness* witness = nullptr;
  Autopilot* pilot = nullptr;
  build([&](engine::World& w) {
    engine::Object& built = level::buildLevel(w, *file, nullptr);
    level::hideAsStartUpDoes(built, *file);
    car = &scenes::buildFleetCar(w, nullptr, carIndex);  // placed as the level scene places it
    car->transform().setPosition(file->start.position);
    car->transform().setEuler(file->start.rotation);
    witness = &car->object().addComponent<Witness>();
    pilot = &car->object().addComponent<Autopilot>();
  });
  pilot->drive(*car, level::autopilotRoute(file->route));

  const int frames = static_cast<int>(kTimeLimit / engine::World::kHeadlessStep);
  ASSERT_TRUE(runUntil([&] { return pilot->finished(); }, frames))
      << "not at rest at the end after " << kTimeLimit << " s: on leg " << pilot->currentLeg() << ", "
      << pilot->distanceToStop() << " m short of a stop, at " << car->transform().position().x << ", "
      << car->transform().position().z;
  step(2);  // a physics step with the inputs released
  EXPECT_LT(std::fabs(car->forwardSpeed()), 0.05f);

  EXPECT_THAT(witness->hits, testing::IsEmpty()) << "touched what costs the attempt";
  std::vector<std::string> inOrder;
  for (std::size_t i = 1; i <= file->checkpoints.size(); ++i) inOrder.push_back("Point" + std::to_string(i));
  EXPECT_EQ(witness->checkpoints, inOrder);

  if (file->kind == level::LevelKind::Finish) {
    EXPECT_TRUE(witness->reachedFinish) << "never entered the finish";
    return;
  }
  // The whole footprint, corner by corner, inside the bay's box as built.
  const Object* bay = world.findByPath(level::levelObjectName(number) + "/ParkingZone");
  ASSERT_NE(bay, nullptr);
  const Vec3 half = bay->getComponent<engine::physics::Collider>()->size() * 0.5f;
  const engine::Quat toBay = glm::inverse(bay->transform().rotation());
  const engine::vehicle::CarTuning& t = car->tuning;
  for (const float side : {-0.5f, 0.5f})
    for (const float end : {-0.5f, 0.5f}) {
      const Vec3 corner =
          car->transform().position() + car->transform().rotation() * Vec3(side * t.width, 0, end * t.length);
      const Vec3 in = toBay * (corner - bay->transform().position());
      EXPECT_LE(std::fabs(in.x), half.x) << "a corner is " << std::fabs(in.x) - half.x << " m over a side line";
      EXPECT_LE(std::fabs(in.z), half.z) << "a corner is " << std::fabs(in.z) - half.z << " m past an end of the bay";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevelEveryCar, LevelRoute, testing::ValuesIn(everyBuiltLevelAndCar()),
                         [](const testing::TestParamInfo<LevelAndCar>& caseInfo) {
                           const std::size_t carIndex = static_cast<std::size_t>(std::get<1>(caseInfo.param));
                           return level::levelObjectName(std::get<0>(caseInfo.param)) + "_" +
                                  scenes::fleetCars().at(carIndex).name;
                         });

}  // namespace
