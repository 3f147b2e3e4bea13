// A car driving among 200 static obstacles and 3 trigger volumes: one fixed
// physics step, and one whole headless frame.
#include <benchmark/benchmark.h>

#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/vehicle/CarBody.h"

namespace {

// Members are destroyed in reverse order, so the physics world, which is built on a reference to
// the world, goes first; keep world declared above it. The car pointer stays null until the scene
// has been loaded.
struct Course {
  engine::World world;
  engine::physics::PhysicsWorld physics{world};
  engine::vehicle::VehicleController* car = nullptr;

  Course() {
    world.provide<engine::physics::PhysicsWorld>(&physics);
    world.addSystem(physics, engine::SystemSlot::Physics);
    world.addScene("Bench", [this](engine::World& w) {
      engine::Object& ground = w.createObject("Ground");
      ground.transform().setPosition({0, -0.5f, 0});
      ground.addComponent<engine::physics::Collider>().setBox({400, 1, 400});
      for (int i = 0; i < 200; ++i) {  // two rows of cones along a lane
        engine::Object& cone = w.createObject("Cone");
        const int pair = i / 2;  // one cone each side of the lane, every 2 m
        // Index 0 stands at x 3, z 0 and index 1 at x -3, z 0; index 199 has pair 99 and ends the
        // lane at x -3, z 198.
        cone.transform().setPosition({i % 2 ? -3.0f : 3.0f, 0.4f, 2.0f * static_cast<float>(pair)});
        cone.setTag("Fuck");
        cone.addComponent<engine::physics::Collider>().setBox({0.4f, 0.8f, 0.4f});
      }
      for (int i = 0; i < 3; ++i) {
        engine::Object& zone = w.createObject("Zone");
        // The centres fall at z 20, 50 and 80 in the middle of the lane.
        zone.transform().setPosition({0, 1, 20.0f + 30.0f * static_cast<float>(i)});
        auto& c = zone.addComponent<engine::physics::Collider>();
        c.setBox({4, 2, 6});
        c.setTrigger(true);
      }
      engine::Object& o = w.createObject("Car");
      o.transform().setPosition({0, 0.05f, 0});
      car = &engine::vehicle::makeCarBody(o, engine::vehicle::CarTuning{});
    });
    world.loadSceneNow(0);
    // This must follow the load, since the scene's builder is what sets the car pointer.
    car->setCodeInput({0.4f, 0.05f, 0, false});
    // Sixty untimed frames get start-up out of the way and the car moving before a benchmark takes
    // over.
    for (int i = 0; i < 60; ++i) world.frame();
  }
  // Runs before the members are destroyed, so the world no longer lists the physics system when
  // that system goes.
  ~Course() { world.removeSystem(physics); }
};

void BM_PhysicsStep(benchmark::State& state) {
  Course course;
  // Calling the step directly leaves the rest of a frame out of the measurement.
  for (auto _ : state) course.physics.step();
}
BENCHMARK(BM_PhysicsStep);

void BM_HeadlessFrameWithCar(benchmark::State& state) {
  Course course;
  for (auto _ : state) course.world.frame();
}
BENCHMARK(BM_HeadlessFrameWithCar);

}  // namespace
