// The chase camera's late step, with a car backed up to a wall among 200
// cones: the two casts through the physics world that it makes each frame.
#include <benchmark/benchmark.h>

#include "engine/World.h"
#include "engine/input/InputState.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/vehicle/CarBody.h"
#include "engine/vehicle/ChaseCamera.h"

namespace {

struct DeadEnd {
  engine::World world;
  engine::InputState input;
  engine::physics::PhysicsWorld physics{world};
  engine::vehicle::ChaseCamera* chase = nullptr;

  DeadEnd() {
    world.provide<engine::InputState>(&input);
    world.provide<engine::physics::PhysicsWorld>(&physics);
    world.addSystem(physics, engine::SystemSlot::Physics);
    world.addScene("Bench", [this](engine::World& w) {
      engine::Object& ground = w.createObject("Ground");
      ground.transform().setPosition({0, -0.5f, 0});
      ground.addComponent<engine::physics::Collider>().setBox({400, 1, 400});
      for (int i = 0; i < 200; ++i) {  // two rows of cones along a lane
        engine::Object& cone = w.createObject("Cone");
        const int pair = i / 2;  // one cone each side of the lane, every 2 m
        cone.transform().setPosition({i % 2 ? -3.0f : 3.0f, 0.4f, 2.0f * static_cast<float>(pair) - 100});
        cone.addComponent<engine::physics::Collider>().setBox({0.4f, 0.8f, 0.4f});
      }
      engine::Object& wall = w.createObject("Wall");
      wall.transform().setPosition({0, 1.5f, -3.5f});  // a metre behind the car's tail
      wall.addComponent<engine::physics::Collider>().setBox({8, 3, 0.4f});
      engine::Object& car = w.createObject("Car");
      car.transform().setPosition({0, 0.05f, 0});
      engine::vehicle::makeCarBody(car, engine::vehicle::CarTuning{});
      engine::Object& eye = w.createObject("Camera");
      eye.addComponent<engine::Camera>();
      chase = &eye.addComponent<engine::vehicle::ChaseCamera>();
      chase->setTarget(&car);
    });
    world.loadSceneNow(0);
    for (int i = 0; i < 60; ++i) world.frame();
  }
  ~DeadEnd() { world.removeSystem(physics); }
};

void BM_ChaseCameraLateStep(benchmark::State& state) {
  DeadEnd scene;
  for (auto _ : state) scene.chase->onLateUpdate();
}
BENCHMARK(BM_ChaseCameraLateStep);

}  // namespace
