// The physics world: fixed steps in game time, colliders that follow their
// objects, contact begin once per touch, triggers for rigid bodies only.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "support/Recorder.h"
#include "support/WorldFixture.h"

namespace {

using engine::Vec3;
using engine::physics::Collider;
using engine::physics::PhysicsWorld;
using engine::physics::RigidBody;
using testing_support::Recorder;

// Puts a physics world into the fixture's world, with builders for the objects the tests share.
// Positions are box centres and sizes are full extents in metres.
class Physics : public testing_support::WorldFixture {
 protected:
  Physics() : physics(world) {
    world.provide<PhysicsWorld>(&physics);
    world.addSystem(physics, engine::SystemSlot::Physics);
  }
  // The physics member is destroyed before the base class's world, so it has to be taken out of
  // the world first or the world would keep a dangling system.
  ~Physics() override { world.removeSystem(physics); }

  static engine::Object& box(engine::World& w, const std::string& name, Vec3 at, Vec3 size) {
    engine::Object& o = w.createObject(name);
    o.transform().setPosition(at);
    o.addComponent<Collider>().setBox(size);
    return o;
  }
  // A centre at -0.5 and a height of 1 put the top face at y = 0. A 1 m crate at rest therefore
  // has its centre at 0.5, the height many tests expect.
  static engine::Object& ground(engine::World& w) {
    engine::Object& g = box(w, "Ground", {0, -0.5f, 0}, {100, 1, 100});
    g.setTag("ground");
    return g;
  }
  static engine::Object& crate(engine::World& w, const std::string& name, Vec3 at) {
    engine::Object& o = box(w, name, at, {1, 1, 1});
    o.addComponent<RigidBody>().mass = 10;
    o.addComponent<Recorder>();
    return o;
  }
  // Has no rigid body, so the trigger itself counts as static and reports the bodies that reach
  // it.
  static engine::Object& trigger(engine::World& w, const std::string& name, Vec3 at, Vec3 size) {
    engine::Object& o = w.createObject(name);
    o.transform().setPosition(at);
    Collider& c = o.addComponent<Collider>();
    c.setBox(size);
    c.setTrigger(true);
    o.addComponent<Recorder>();
    return o;
  }
  // The name must belong to an object with a Recorder: neither lookup is checked for null.
  Recorder& events(const char* name) { return *world.findByPath(name)->getComponent<Recorder>(); }
  float y(const char* name) { return world.findByPath(name)->transform().position().y; }

  PhysicsWorld physics;
};

// Sixty frames make one second. At half speed the same sixty frames give 0.5 s of game time, or 25
// more steps, hence 75.
TEST_F(Physics, FixedStepsFollowGameTime) {
  build([](engine::World& w) { ground(w); });
  step(60);
  EXPECT_EQ(physics.stepsRun(), 50) << "1 s of game time is 50 steps of 0.02 s";
  world.setTimeScale(0.5f);
  step(60);
  EXPECT_EQ(physics.stepsRun(), 75);
  world.setTimeScale(1);
  step(1, 10.0);  // a ten-second stall runs a bounded number of steps
  EXPECT_EQ(physics.stepsRun(), 75 + PhysicsWorld::kMaxStepsPerFrame);
  // A normal frame is shorter than one 0.02 s step, so it can add at most one. If the stall's
  // unspent time had been kept, this frame would run many more.
  step(1);
  EXPECT_LE(physics.stepsRun(), 75 + PhysicsWorld::kMaxStepsPerFrame + 1) << "the backlog was dropped";
}

TEST_F(Physics, ABoxFallsAndRestsOnTheGround) {
  build([](engine::World& w) {
    ground(w);
    crate(w, "Crate", {0, 3, 0});
  });
  step(180);
  EXPECT_NEAR(y("Crate"), 0.5f, 0.02f);
  // The second reading, a second later, catches a crate that slowly sinks or creeps while still
  // within the first tolerance.
  const float rest = y("Crate");
  step(60);
  EXPECT_NEAR(y("Crate"), rest, 0.001f);
}

TEST_F(Physics, AtTimeScaleOneTenThousandthABodyAllButStops) {
  build([](engine::World& w) {
    ground(w);
    crate(w, "Crate", {0, 3, 0});
  });
  // Leaves the crate in mid-fall, so there is motion to slow down.
  step(20);
  world.setTimeScale(0.0001f);
  const float before = y("Crate");
  // 100 frames at this scale are about 0.00017 s of game time, far less than one 0.02 s step.
  step(100);
  EXPECT_LT(std::fabs(y("Crate") - before), 0.001f);
}

// The crate lies on the ground for many steps, and that long touch must count as one begin.
TEST_F(Physics, ContactBeginsOncePerTouchAndAgainAfterParting) {
  build([](engine::World& w) {
    ground(w);
    crate(w, "Crate", {0, 1, 0});
  });
  step(180);  // falls and rests for about 3 s
  EXPECT_EQ(events("Crate").count("contact Ground"), 1) << ::testing::PrintToString(events("Crate").seen());
  // At y = 2 the crate's underside is at 1.5, clear of the ground, so the touch ends and the next
  // landing is a new one.
  world.findByPath("Crate")->getComponent<RigidBody>()->teleport({0, 2, 0}, engine::Quat(1, 0, 0, 0));
  step(120);
  EXPECT_EQ(events("Crate").count("contact Ground"), 2);
}

// The ground has no rigid body, yet its Recorder must hear of the crate just as the crate hears of
// the ground.
TEST_F(Physics, BothSidesHearOfAContact) {
  build([](engine::World& w) {
    ground(w).addComponent<Recorder>();
    crate(w, "Crate", {0, 1, 0});
  });
  step(60);
  EXPECT_EQ(events("Ground").count("contact Crate"), 1);
}

// The bay spans x 4 to 6 and the car reaches 0.5 m either way, so they overlap while the car's
// centre is between 3.5 and 6.5. At 4 m/s, 150 frames carry it about 10 m, well out the far side.
TEST_F(Physics, TriggerEnterAndExitOnceEachForADriveThrough) {
  build([](engine::World& w) {
    ground(w);
    trigger(w, "Bay", {5, 1, 0}, {2, 2, 2});
    engine::Object& car = crate(w, "Car", {0, 0.5f, 0});
    // Without friction the car keeps its 4 m/s along the ground, so the distances can be worked
    // out from time alone.
    car.getComponent<RigidBody>()->friction = 0;
  });
  world.findByPath("Car")->getComponent<RigidBody>()->setVelocity({4, 0, 0});
  step(150);
  EXPECT_GT(world.findByPath("Car")->transform().position().x, 8);
  EXPECT_THAT(events("Bay").seen(), testing::ElementsAre("enter Car", "exit Car"));
  // The car also touches the ground, so its list may hold more than the bay's two events.
  EXPECT_THAT(events("Car").seen(), testing::IsSupersetOf({"enter Bay", "exit Bay"}));
  EXPECT_GT(events("Bay").stays, 0);
}

// The lift starts inside the first trigger and leaves it past z = 2.5, then overlaps the gate from
// z = 4 to 6. At 0.1 m a frame that second overlap lasts about 20 frames, long enough for steps to
// fall within it.
TEST_F(Physics, KinematicBodiesTriggerTooAndStaticCollidersNever) {
  build([](engine::World& w) {
    ground(w);
    trigger(w, "OnTheGround", {0, 0, 0}, {4, 2, 4});  // overlaps the static ground: reports nothing
    trigger(w, "Gate", {0, 1, 5}, {2, 2, 1});
    engine::Object& lift = box(w, "Lift", {0, 1, 0}, {1, 1, 1});
    lift.addComponent<RigidBody>().setKinematic(true);
  });
  engine::Object* lift = world.findByPath("Lift");
  for (int i = 0; i < 120; ++i) {
    // Moved through its transform, not by a velocity: a kinematic body must take its place from
    // there and still set off triggers.
    lift->transform().setPosition({0, 1, 0.1f * static_cast<float>(i)});
    step();
  }
  EXPECT_THAT(events("OnTheGround").seen(), testing::ElementsAre("enter Lift", "exit Lift"))
      << "the lift is a rigid body; the ground under the trigger never counts";
  EXPECT_THAT(events("Gate").seen(), testing::ElementsAre("enter Lift", "exit Lift"));
}

// The shelf's top is at 2.1, so a crate resting on it has its centre at 2.6. Each stage changes
// the shelf and reads from the crate's height whether physics followed.
TEST_F(Physics, AStaticColliderFollowsItsObjectAndLeavesWhenInactive) {
  build([](engine::World& w) {
    ground(w);
    box(w, "Shelf", {10, 2, 0}, {2, 0.2f, 2});
    crate(w, "Crate", {0, 4, 0});
  });
  world.findByPath("Shelf")->transform().setPosition({0, 2, 0});  // moved under the crate
  step(120);
  EXPECT_NEAR(y("Crate"), 2.6f, 0.03f) << "the crate lands on the moved shelf";
  // The crate is already at rest, so losing its support has to set it moving again.
  world.findByPath("Shelf")->setActive(false);
  step(120);
  EXPECT_NEAR(y("Crate"), 0.5f, 0.03f) << "with the shelf inactive it falls through to the ground";
  world.findByPath("Shelf")->setActive(true);
  // The crate now lies below the shelf and must be lifted above it to land on it once more.
  world.findByPath("Crate")->getComponent<RigidBody>()->teleport({0, 4, 0}, engine::Quat(1, 0, 0, 0));
  step(120);
  EXPECT_NEAR(y("Crate"), 2.6f, 0.03f) << "reactivated, it is back";
}

// The height tells the two shapes apart: a 0.2 m shelf at y = 2 holds the crate at 2.6, while a 1
// m box there would hold it at 3.0.
TEST_F(Physics, AColliderShapedAfterItJoinedTakesItsShapeAtOnce) {
  build([](engine::World& w) {
    ground(w);
    crate(w, "Crate", {0, 4, 0});
  });
  box(world, "Shelf", {0, 2, 0}, {4, 0.2f, 4});  // made at run time: joins first, then is shaped
  step(120);
  EXPECT_NEAR(y("Crate"), 2.6f, 0.03f) << "on a 0.2 m shelf, not on a 1 m box";
}

TEST_F(Physics, PlacingABodyTakesEffectAtOnceAndClearsItsMotion) {
  build([](engine::World& w) {
    ground(w);
    crate(w, "Crate", {0, 0.5f, 0});
  });
  RigidBody* body = world.findByPath("Crate")->getComponent<RigidBody>();
  body->setVelocity({10, 0, 0});
  step(5);
  // Writing to the transform of a dynamic body counts as placing it, not as a nudge that the next
  // step overwrites. Had the 10 m/s survived, a single 0.02 s step would carry the crate 0.2 m,
  // past the 0.05 m tolerance on x.
  world.findByPath("Crate")->transform().setPosition({-20, 0.5f, 3});
  world.findByPath("Crate")->transform().setRotation(engine::Quat(1, 0, 0, 0));
  step(1);
  const Vec3 p = world.findByPath("Crate")->transform().position();
  EXPECT_NEAR(p.x, -20, 0.05f);
  EXPECT_NEAR(p.z, 3, 0.01f);
  // The y part is masked out because gravity may already have pulled on the crate during this
  // step.
  EXPECT_LT(glm::length(body->velocity() * Vec3(1, 0, 1)), 0.05f);
}

TEST_F(Physics, AKinematicBodyStopsAndIgnoresGravity) {
  build([](engine::World& w) {
    ground(w);
    crate(w, "Crate", {0, 3, 0});
  });
  RigidBody* body = world.findByPath("Crate")->getComponent<RigidBody>();
  body->setVelocity({3, 0, 0});
  // The crate is now both falling and sliding sideways, so the switch to kinematic has two motions
  // to stop.
  step(10);
  body->setKinematic(true);
  const Vec3 at = world.findByPath("Crate")->transform().position();
  step(60);
  EXPECT_LT(glm::length(world.findByPath("Crate")->transform().position() - at), 1e-4f);
  body->setKinematic(false);
  step(120);
  EXPECT_NEAR(y("Crate"), 0.5f, 0.03f) << "dynamic again, it falls";
}

// The wall's near face is at x = 2.75, so an active one would stop the car with its centre at
// 2.25. Unhindered, 90 frames at 4 m/s take it about 6 m.
TEST_F(Physics, ADeactivatedObstacleNoLongerCollides) {
  build([](engine::World& w) {
    ground(w);
    box(w, "Wall", {3, 1, 0}, {0.5f, 2, 4}).addComponent<Recorder>();
    engine::Object& car = crate(w, "Car", {0, 0.5f, 0});
    car.getComponent<RigidBody>()->friction = 0;
  });
  world.findByPath("Wall")->setActive(false);
  world.findByPath("Car")->getComponent<RigidBody>()->setVelocity({4, 0, 0});
  step(90);
  EXPECT_GT(world.findByPath("Car")->transform().position().x, 4) << "drove through where the wall was";
  EXPECT_EQ(events("Car").count("contact Wall"), 0);
}

// The camera places itself with casts in the frame a level appears, before
// any physics step has run: colliders just built must already be there.
TEST_F(Physics, CastsBeforeTheFirstStepSeeTheCollidersJustBuilt) {
  // No step() follows the build, so the casts themselves must bring the wall into the physics
  // world.
  build([](engine::World& w) { box(w, "Wall", {0, 1, 5}, {4, 2, 0.5f}); });
  const std::optional<float> ball = physics.sphereCastStatic({0, 1, 0}, {0, 1, 10}, 0.2f);
  const std::optional<float> ray = physics.rayCastStatic({0, 1, 0}, {0, 1, 10});
  ASSERT_TRUE(ray.has_value());
  ASSERT_TRUE(ball.has_value());
  // Casts return the fraction of the way covered. The wall's near face is at z = 4.75, so the ray
  // over 10 m gives 0.475; the ball touches 0.2 m earlier, at 0.455.
  EXPECT_NEAR(*ray, 4.75f / 10, 1e-3f);
  EXPECT_NEAR(*ball, 4.55f / 10, 1e-2f);
}

// Colliders join the physics world when it next needs them and leave it at
// once: one that leaves before it ever joined is never felt, the others are,
// and a ray sees a collider made in the same frame.
TEST_F(Physics, CollidersThatComeAndGoBetweenStepsAreFeltExactlyWhileActive) {
  build([](engine::World& w) {
    ground(w);
    // Shelves 2 m wide stand 3 m apart, leaving gaps of 1 m, so each crate can be held by its own
    // shelf alone.
    for (int i = 0; i < 3; ++i) {
      const std::string n = std::to_string(i);
      box(w, "Shelf" + n, {3.0f * static_cast<float>(i), 2, 0}, {2, 0.2f, 2});
      crate(w, "Crate" + n, {3.0f * static_cast<float>(i), 4, 0});
    }
  });
  // Taking out the middle one of three that are waiting to join must not disturb its neighbours on
  // either side.
  world.findByPath("Shelf1")->setActive(false);  // before the first step: it never joined
  step(120);
  EXPECT_NEAR(y("Crate0"), 2.6f, 0.03f);
  EXPECT_NEAR(y("Crate1"), 0.5f, 0.03f) << "its shelf left before it was ever felt";
  EXPECT_NEAR(y("Crate2"), 2.6f, 0.03f);

  box(world, "Roof", {20, 5, 0}, {2, 0.2f, 2});
  const auto hit = physics.rayCastStatic({20, 10, 0}, {20, 0, 0});
  ASSERT_TRUE(hit) << "a collider made this frame is seen before the next step";
  // The roof's top is at 5.1, so the ray falls 4.9 of its 10 m before it hits.
  EXPECT_NEAR(*hit, 0.49f, 0.01f);
}

// Removes its own object from the physics world when a body enters it.
struct Vanish : engine::Behaviour {
  // Runs while the physics world is still giving out this step's reports, so the collider leaves
  // in the middle of them.
  void onTriggerEnter(engine::Object&) override { object().setActive(false); }
};

// The three triggers fill the same space, so the car enters them together and First leaves while
// the others still have their enter to hear.
TEST_F(Physics, ATriggerThatLeavesInItsOwnReportLetsTheOthersReport) {
  build([](engine::World& w) {
    ground(w);
    trigger(w, "First", {3, 1, 0}, {2, 2, 2}).addComponent<Vanish>();
    trigger(w, "Second", {3, 1, 0}, {2, 2, 2});
    trigger(w, "Third", {3, 1, 0}, {2, 2, 2});
    crate(w, "Car", {0, 0.5f, 0}).getComponent<RigidBody>()->friction = 0;
  });
  world.findByPath("Car")->getComponent<RigidBody>()->setVelocity({4, 0, 0});
  // One second at 4 m/s brings the car to about x = 4, past the first touch at 1.5 but still
  // inside the triggers, so no exit is expected yet.
  step(60);
  EXPECT_THAT(events("Second").seen(), testing::Contains("enter Car"));
  EXPECT_THAT(events("Third").seen(), testing::Contains("enter Car"));
  EXPECT_FALSE(world.findByPath("First")->activeSelf());
}

// A checkpoint: reached, it hides itself and shows the next one, whose
// trigger takes over the physics record the reached one left.
struct ShowNext : engine::Behaviour {
  // Path of the checkpoint to show next; empty ends the chain.
  std::string next;
  void onTriggerEnter(engine::Object&) override {
    // Hiding comes before showing, so that this trigger's record is free by the time the next one
    // joins and can take it over.
    object().setActive(false);
    if (!next.empty()) world().findByPath(next)->setActive(true);
  }
};

// Gate2 spans z -1 to 7 and so covers the car's line at z = 0. With the 2 m size of the gates
// before it, it would span 2 to 4 and the car would miss it. In 240 frames the car travels about
// 16 m, past Gate2's far side at x = 12, so it must both enter and exit.
TEST_F(Physics, ACheckpointShownAsTheLastIsReachedTriggersBySizeOfItsOwn) {
  build([](engine::World& w) {
    ground(w);
    trigger(w, "Gate0", {3, 1, 0}, {2, 2, 2}).addComponent<ShowNext>().next = "Gate1";
    engine::Object& same = trigger(w, "Gate1", {7, 1, 0}, {2, 2, 2});
    same.addComponent<ShowNext>().next = "Gate2";
    // Hidden until Gate0 is reached, so it first joins from inside another trigger's report.
    same.setActive(false);
    // Wide: only its own size reaches the car's line; the one it takes over would not.
    trigger(w, "Gate2", {11, 1, 3}, {2, 2, 8}).setActive(false);
    crate(w, "Car", {0, 0.5f, 0}).getComponent<RigidBody>()->friction = 0;
  });
  world.findByPath("Car")->getComponent<RigidBody>()->setVelocity({4, 0, 0});
  step(240);
  EXPECT_THAT(events("Gate0").seen(), testing::Contains("enter Car"));
  EXPECT_THAT(events("Gate1").seen(), testing::Contains("enter Car"));
  EXPECT_THAT(events("Gate2").seen(), testing::ElementsAre("enter Car", "exit Car"));
}

TEST_F(Physics, TriangleMeshGroundHoldsABody) {
  build([](engine::World& w) {
    engine::Object& ramp = w.createObject("Ramp");
    // Every three points make one triangle: two of them, wound the same way, form a level 10 m
    // square at y = 0. There is no ground box here, so the mesh alone must hold the crate.
    const std::vector<Vec3> quad = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    ramp.addComponent<Collider>().setMesh(quad);
    crate(w, "Crate", {0, 2, 0});
  });
  step(120);
  EXPECT_NEAR(y("Crate"), 0.5f, 0.03f);
}

}  // namespace
