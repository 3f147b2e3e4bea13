// The physics world's casts against what stands still: a ray stops at the
// first wall, a swept ball where it first touches one, so a point put there
// keeps the ball's radius from every wall; triggers and bodies are not seen.
#include <gtest/gtest.h>

#include <optional>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "support/WorldFixture.h"

namespace {

using engine::Vec3;
using engine::physics::Collider;
using engine::physics::PhysicsWorld;

class StaticCast : public testing_support::WorldFixture {
 protected:
  StaticCast() : physics(world) {
    world.provide<PhysicsWorld>(&physics);
    world.addSystem(physics, engine::SystemSlot::Physics);
    build([](engine::World& w) {
      // A wall 0.4 m thick, its near face on z = 5, from x -5 to 5 and y 0 to 4.
      engine::Object& wall = w.createObject("Wall");
      wall.transform().setPosition({0, 2, 5.2f});
      wall.addComponent<Collider>().setBox({10, 4, 0.4f});
      // What a camera must look through: a trigger and a body, both across the way at z = 2.
      engine::Object& zone = w.createObject("Zone");
      zone.transform().setPosition({0, 2, 2});
      auto& trigger = zone.addComponent<Collider>();
      trigger.setBox({10, 4, 0.4f});
      trigger.setTrigger(true);
      engine::Object& car = w.createObject("Car");
      car.transform().setPosition({0, 2, 2.5f});
      car.addComponent<Collider>().setBox({10, 4, 0.4f});
      car.addComponent<engine::physics::RigidBody>().setKinematic(true);
    });
    step(2);  // everything joins the physics world
  }
  ~StaticCast() override { world.removeSystem(physics); }

  PhysicsWorld physics;
};

TEST_F(StaticCast, ABallStopsItsRadiusShortOfTheWallAtAnyAngleAndFeelsWhatARayPassesBy) {
  struct Case {
    const char* what;
    Vec3 from, to;
    float radius;
    std::optional<float> rayHit, ballHit;  // fractions along the way
  };
  const Case cases[] = {
      {"straight at the wall", {0, 1, 0}, {0, 1, 10}, 0.5f, 0.5f, 0.45f},
      {"at 45 degrees", {0, 1, 0}, {10, 1, 10}, 0.5f, 0.5f, (5 - 0.5f) / 10},
      {"stopping short of it", {0, 1, 0}, {0, 1, 4}, 0.5f, std::nullopt, std::nullopt},
      {"along it, closer than the radius", {-7, 1, 4.7f}, {7, 1, 4.7f}, 0.5f, std::nullopt, (7 - 5.4f) / 14},
      {"over its top, by less than the radius", {0, 4.3f, 0}, {0, 4.3f, 10}, 0.5f, std::nullopt, 0.46f},
      {"over its top, by more", {0, 4.8f, 0}, {0, 4.8f, 10}, 0.5f, std::nullopt, std::nullopt},
      {"no way at all", {0, 1, 1}, {0, 1, 1}, 0.5f, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<float> ray = physics.rayCastStatic(c.from, c.to);
    const std::optional<float> ball = physics.sphereCastStatic(c.from, c.to, c.radius);
    ASSERT_EQ(ray.has_value(), c.rayHit.has_value());
    if (ray) {
      EXPECT_NEAR(*ray, *c.rayHit, 1e-3f);
    }
    ASSERT_EQ(ball.has_value(), c.ballHit.has_value());
    if (!ball) continue;
    EXPECT_NEAR(*ball, *c.ballHit, 0.01f);
    const Vec3 stop = c.from + (c.to - c.from) * *ball;
    const float fromWall = glm::length(glm::max(glm::abs(stop - Vec3(0, 2, 5.2f)) - Vec3(5, 2, 0.2f), Vec3(0)));
    EXPECT_GT(fromWall, c.radius * 0.98f) << "the ball's stop is too near the wall";
  }
}

}  // namespace
