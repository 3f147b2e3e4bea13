// The chase camera: behind and above its target, catching up smoothly, and
// kept out of walls and the ground.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/vehicle/ChaseCamera.h"
#include "support/WorldFixture.h"

namespace {

using engine::Vec3;
using engine::vehicle::ChaseCamera;

class Chase : public testing_support::WorldFixture {
 protected:
  Chase() : physics(world) {
    world.provide<engine::physics::PhysicsWorld>(&physics);
    world.addSystem(physics);
    build([this](engine::World& w) {
      car = &w.createObject("Car");
      camera = &w.createObject("Camera").addComponent<ChaseCamera>();
    });
  }
  ~Chase() override { world.removeSystem(physics); }
  Vec3 cameraAt() const { return camera->transform().position(); }
  // How straight the camera looks at the point above the car: 1 is dead on.
  float aim() const {
    const Vec3 look = car->transform().position() + Vec3(0, camera->lookHeight, 0);
    return glm::dot(camera->transform().forward(), glm::normalize(look - cameraAt()));
  }

  engine::physics::PhysicsWorld physics;
  engine::Object* car = nullptr;
  ChaseCamera* camera = nullptr;
};

TEST_F(Chase, SitsBehindAndAboveItsTargetAndLooksAtIt) {
  car->transform().setPosition({10, 0, 5});
  camera->setTarget(car);
  step();
  EXPECT_NEAR(cameraAt().x, 10, 1e-3f);
  EXPECT_NEAR(cameraAt().z, 5 - camera->distance, 1e-3f);
  EXPECT_NEAR(cameraAt().y, camera->height, 1e-3f);
  EXPECT_GT(aim(), 0.999f);
}

TEST_F(Chase, FollowsSmoothlyAndJumpsWhenGivenATargetInTheSameFrameAsItMoves) {
  camera->setTarget(car);
  step();
  car->transform().setPosition({0, 0, 3});  // the car moves on: the camera catches up over frames
  step();
  const float firstFrame = cameraAt().z;
  EXPECT_GT(firstFrame, -camera->distance);
  EXPECT_LT(firstFrame, 3 - camera->distance);
  step(120);
  EXPECT_NEAR(cameraAt().z, 3 - camera->distance, 0.01f);
  // Placed on a start point and given as target in one frame: no sweep across the map.
  car->transform().setPosition({100, 0, 100});
  car->transform().setEuler({0, 90, 0});
  camera->setTarget(car);
  step();
  EXPECT_NEAR(cameraAt().x, 100 - camera->distance, 1e-3f) << "behind a car that faces +X";
  EXPECT_NEAR(cameraAt().z, 100, 1e-3f);
}

TEST_F(Chase, StopsShortOfAWallBetweenItAndTheCar) {
  engine::Object& wall = world.createObject("Wall");
  wall.transform().setPosition({0, 2, -4});
  wall.addComponent<engine::physics::Collider>().setBox({10, 4, 0.3f});
  step(2);  // the wall joins the physics world
  camera->setTarget(car);
  step();
  EXPECT_GT(cameraAt().z, -4) << "on the car's side of the wall";
  EXPECT_GT(aim(), 0.999f);
}

TEST_F(Chase, NeverGoesBelowTheGroundUnderTheCar) {
  camera->height = -2;
  camera->setTarget(car);
  step();
  EXPECT_GE(cameraAt().y, camera->groundClearance - 1e-4f);
}

}  // namespace
