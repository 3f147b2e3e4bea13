// The chase camera: behind and above its target, catching up smoothly, and
// kept out of walls and the ground; a wall close behind raises it over the
// car instead of drawing it into the car.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicle/ChaseCamera.h"
#include "support/WorldFixture.h"

namespace {

using engine::Vec3;
using engine::vehicle::ChaseCamera;

class Chase : public testing_support::WorldFixture {
 protected:
  Chase() : physics(world) {
    world.provide<engine::physics::PhysicsWorld>(&physics);
    world.addSystem(physics, engine::SystemSlot::Physics);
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

TEST_F(Chase, RisesSmoothlyOverTheCarAsAWallBehindLeavesItLessRoom) {
  // A car-sized box that the camera's casts do not see (it has a body), and a
  // tall wall across the way behind it, brought nearer 10 cm at a time.
  car->addComponent<engine::physics::Collider>().setBox({1.8f, 1.3f, 4.4f}, {0, 0.8f, 0});
  car->addComponent<engine::physics::RigidBody>().setKinematic(true);
  engine::Object& wall = world.createObject("Wall");
  wall.addComponent<engine::physics::Collider>().setBox({10, 4, 0.4f});
  const Vec3 look(0, camera->lookHeight, 0);
  Vec3 before;
  float heightBefore = 0;
  for (float face = 9.0f; face >= 2.5f; face -= 0.1f) {
    SCOPED_TRACE(testing::Message() << "the wall's face " << face << " m behind the car");
    wall.transform().setPosition({0, 2, -face - 0.2f});
    step(2);  // the wall's new place reaches the physics world
    camera->setTarget(car);
    step();
    const Vec3 at = cameraAt();
    EXPECT_GT(-at.z, 0) << "behind the car";
    EXPECT_LT(-at.z, face - 0.2f) << "clear of the wall by more than the near plane's reach";
    EXPECT_GE(glm::length(at - look), camera->keepAway() - 1e-3f)
        << "so near that the picture cuts off some of the car";
    EXPECT_GT(aim(), 0.999f);
    if (face < 9.0f) {
      EXPECT_GE(at.y, heightBefore - 1e-4f) << "the nearer the wall, the higher";
      EXPECT_LT(glm::length(at - before), 0.5f) << "a 10 cm move of the wall made the camera jump";
    }
    before = at;
    heightBefore = at.y;
  }
  EXPECT_GT(heightBefore, camera->height + 1) << "looking down on the car from high over it";
}

TEST_F(Chase, LooksOverAKerbBehindTheCarAndComesInOnlyForWhatStandsAsHighAsTheCar) {
  struct Case {
    float height;  // of the obstacle 3 m behind the car
    bool drawsIn;
  };
  engine::Object& block = world.createObject("Block");
  auto& shape = block.addComponent<engine::physics::Collider>();
  for (const Case c : {Case{0.15f, false}, Case{0.5f, false}, Case{2.0f, true}}) {
    SCOPED_TRACE(testing::Message() << "an obstacle " << c.height << " m high");
    shape.setBox({10, c.height, 0.4f});
    block.transform().setPosition({0, c.height / 2, -3.2f});
    step(2);
    camera->setTarget(car);
    step();
    EXPECT_EQ(cameraAt().z > -3, c.drawsIn) << "the camera is " << -cameraAt().z << " m behind the car";
  }
}

}  // namespace
