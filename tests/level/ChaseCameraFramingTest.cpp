// The chase camera keeps the whole car in the picture and itself out of the
// car and out of the walls, where backing up draws it in: on the levels that
// are won in reverse, driven by the autopilot with every car, and with any
// car backed into a dead end and held against the wall. Checked every frame:
// the eye outside the car's box and every wall's by more than the near
// plane's reach, every corner of the car's box inside the picture, and no
// jump from one frame to the next that the car's own movement does not
// explain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Assets.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/vehicle/Autopilot.h"
#include "engine/vehicle/ChaseCamera.h"
#include "level/LevelBuilder.h"
#include "level/LevelFile.h"
#include "level/ReferenceRoute.h"
#include "scenes/CarFleet.h"
#include "support/WorldFixture.h"

namespace {

using engine::Object;
using engine::Vec3;
using engine::vehicle::Autopilot;
using engine::vehicle::ChaseCamera;
using engine::vehicle::VehicleController;

// A box in the world: where its centre is, how it is turned, half its size.
struct WorldBox {
  Vec3 centre;
  engine::Quat rotation;
  Vec3 half;
  std::string name;
};

WorldBox boxOf(const Object& o, const engine::physics::Collider& c) {
  const engine::Transform& t = o.transform();
  return {t.position() + t.rotation() * c.center(), t.rotation(), c.size() * 0.5f, o.path()};
}

// How far a point lies outside a box (negative: how deep inside).
float outside(const WorldBox& box, const Vec3& p) {
  const Vec3 local = glm::abs(glm::inverse(box.rotation) * (p - box.centre)) - box.half;
  const Vec3 beyond = glm::max(local, Vec3(0));
  const float in = std::min(std::max({local.x, local.y, local.z}), 0.0f);
  return glm::length(beyond) + in;
}

class CameraFraming : public testing_support::WorldFixture {
 protected:
  // The camera as the level scene makes it: a camera with its chase behaviour.
  void addCamera(engine::World& w) {
    Object& o = w.createObject("Main Camera");
    o.setTag("MainCamera");
    eye = &o.addComponent<engine::Camera>();
    chase = &o.addComponent<ChaseCamera>();
  }
  // The solid static boxes the camera must stay out of (not the car's own).
  void collectWalls() {
    walls.clear();
    for (const Object* o : world.objects()) {
      if (!o->activeInHierarchy() || o->getComponent<engine::physics::RigidBody>()) continue;
      const auto* c = o->getComponent<engine::physics::Collider>();
      if (c && !c->isTrigger() && c->shape() == engine::physics::Collider::Shape::Box) walls.push_back(boxOf(*o, *c));
    }
  }

  // Runs frames until `done` (or `frames` have run), checking every frame;
  // stops at the first frame that breaks a rule and says what broke it.
  void driveAndWatch(int frames, const std::function<bool()>& done) {
    const Object& carObject = this->car->object();
    const auto& carCollider = *carObject.getComponent<engine::physics::Collider>();
    const glm::vec2 image = runtime.input.windowSize;
    const float tanV = std::tan(glm::radians(eye->fieldOfView) * 0.5f);
    const float nearReach =
        eye->nearClip * std::sqrt(1 + tanV * tanV * (1 + (image.x / image.y) * (image.x / image.y)));
    std::optional<Vec3> lastEye, lastCar;
    for (int f = 1; f <= frames; ++f) {
      step();
      const Vec3 at = eye->transform().position();
      const WorldBox body = boxOf(carObject, carCollider);
      std::ostringstream where;
      where << "frame " << f << ", car at " << body.centre.x << ", " << body.centre.z << ", camera at " << at.x << ", "
            << at.y << ", " << at.z;
      ASSERT_GT(outside(body, at), nearReach) << "the camera is in the car's body: " << where.str();
      for (const WorldBox& wall : walls)
        ASSERT_GT(outside(wall, at), nearReach) << "the picture cuts into " << wall.name << ": " << where.str();
      for (const float x : {-1.0f, 1.0f})
        for (const float y : {-1.0f, 1.0f})
          for (const float z : {-1.0f, 1.0f}) {
            const Vec3 corner = body.centre + body.rotation * (body.half * Vec3(x, y, z));
            const glm::vec3 seen = eye->worldToScreen(corner, image);
            ASSERT_TRUE(seen.z > eye->nearClip && seen.x >= 0 && seen.x <= image.x && seen.y >= 0 && seen.y <= image.y)
                << "a corner of the car is out of the picture, at " << seen.x << ", " << seen.y << " (" << seen.z
                << " m ahead): " << where.str();
          }
      // Catching up may move the camera a little faster than the car, never by a jump.
      if (lastEye) {
        ASSERT_LT(glm::length(at - *lastEye), glm::length(body.centre - *lastCar) + 0.12f)
            << "the camera jumped: " << where.str();
      }
      lastEye = at;
      lastCar = body.centre;
      if (done && done()) return;
    }
  }

  host::GameSystems& runtime = gameHost.addGameSystems();
  VehicleController* car = nullptr;
  engine::Camera* eye = nullptr;
  ChaseCamera* chase = nullptr;
  std::vector<WorldBox> walls;
};

std::string carName(int index) { return scenes::fleetCars().at(static_cast<std::size_t>(index)).name; }

// The levels won by backing in: 7 and 9 ("Reverse Your Car"), 11 (7's mirror
// among parked cars) and 34 (a long winding lane, backed down its length).
using LevelAndCar = std::tuple<int, int>;  // level, garage car

class ReversingLevel : public CameraFraming, public testing::WithParamInterface<LevelAndCar> {};

TEST_P(ReversingLevel, KeepsTheCarInThePictureAndTheCameraOutOfItAndTheWalls) {
  const auto [number, carIndex] = GetParam();
  std::string error;
  const std::optional<level::LevelFile> file =
      level::loadLevelFile(engine::assetPath("levels/" + level::levelFileName(number)), number, error);
  ASSERT_TRUE(file) << error;
  Autopilot* pilot = nullptr;
  build([&](engine::World& w) {
    engine::Object& built = level::buildLevel(w, *file, nullptr);
    level::hideAsStartUpDoes(built, *file);
    car = &scenes::buildFleetCar(w, nullptr, carIndex);
    car->transform().setPosition(file->start.position);
    car->transform().setEuler(file->start.rotation);
    pilot = &car->object().addComponent<Autopilot>();
    addCamera(w);
    chase->setTarget(&car->object());
  });
  collectWalls();
  pilot->drive(*car, level::autopilotRoute(file->route));
  driveAndWatch(static_cast<int>(120 / engine::World::kHeadlessStep), [&] { return pilot->finished(); });
  EXPECT_TRUE(pilot->finished()) << "the drive did not end, on leg " << pilot->currentLeg();
}

std::vector<LevelAndCar> reversingLevelsEveryCar() {
  std::vector<LevelAndCar> out;
  for (int n : {7, 9, 11, 34})
    for (int c = 0; c < static_cast<int>(scenes::fleetCars().size()); ++c) out.emplace_back(n, c);
  return out;
}

INSTANTIATE_TEST_SUITE_P(EveryCar, ReversingLevel, testing::ValuesIn(reversingLevelsEveryCar()),
                         [](const testing::TestParamInfo<LevelAndCar>& caseInfo) {
                           return level::levelObjectName(std::get<0>(caseInfo.param)) + "_" +
                                  carName(std::get<1>(caseInfo.param));
                         });

// Any car, backed hard into a wall across a dead end and held against it: the
// wall stands just behind where the car starts, and the camera starts behind it.
class DeadEnd : public CameraFraming, public testing::WithParamInterface<int> {};

TEST_P(DeadEnd, RaisesTheCameraOverACarHeldAgainstTheWallBehindIt) {
  build([&](engine::World& w) {
    Object& ground = w.createObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<engine::physics::Collider>().setBox({40, 1, 40});
    car = &scenes::buildFleetCar(w, nullptr, GetParam());
    Object& wall = w.createObject("Wall");
    wall.transform().setPosition({0, 1.5f, -(car->tuning.length / 2 + 1.5f)});
    wall.addComponent<engine::physics::Collider>().setBox({8, 3, 0.4f});
    addCamera(w);
  });
  step(2);  // the car settles on its wheels, the wall joins the physics world
  collectWalls();
  chase->setTarget(&car->object());
  car->setCodeInput({-1, 0, 0, false});  // full reverse, into the wall and on against it
  driveAndWatch(240, nullptr);
  const Vec3 fromCar = eye->transform().position() - car->transform().position();
  EXPECT_LT(glm::dot(fromCar, car->transform().forward()), 0) << "still behind the car";
  EXPECT_GT(fromCar.y, chase->height) << "risen over it";
}

INSTANTIATE_TEST_SUITE_P(EveryCar, DeadEnd, testing::Range(0, static_cast<int>(scenes::fleetCars().size())),
                         [](const testing::TestParamInfo<int>& caseInfo) { return carName(caseInfo.param); });

}  // namespace
