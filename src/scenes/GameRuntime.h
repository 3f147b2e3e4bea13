#pragma once
// What every run of the game adds to its world, windowed or headless: the
// input state and the physics world (more systems join as they exist). Both
// front ends make one for their world and keep it for the whole run.
#include "engine/World.h"
#include "engine/input/InputState.h"
#include "engine/physics/PhysicsWorld.h"

namespace scenes {

class GameRuntime {
 public:
  explicit GameRuntime(engine::World& world);
  ~GameRuntime();
  GameRuntime(const GameRuntime&) = delete;
  GameRuntime& operator=(const GameRuntime&) = delete;

  engine::InputState input;
  engine::physics::PhysicsWorld physics;

 private:
  engine::World& world_;
};

}  // namespace scenes
