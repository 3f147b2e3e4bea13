#pragma once
// What every run of the game adds to its world, windowed or headless: the
// input state, the physics world and the sound (more systems join as they
// exist). Both
// front ends make one for their world and keep it for the whole run.
#include "engine/World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputState.h"
#include "engine/physics/PhysicsWorld.h"

namespace scenes {

class GameRuntime {
 public:
  // Headless runs hear nothing but still keep time with a silent device.
  explicit GameRuntime(engine::World& world, engine::AudioOutput output = engine::AudioOutput::Silent);
  ~GameRuntime();
  GameRuntime(const GameRuntime&) = delete;
  GameRuntime& operator=(const GameRuntime&) = delete;

  engine::InputState input;
  engine::physics::PhysicsWorld physics;
  engine::AudioSystem audio;  // attaches itself to the world

 private:
  engine::World& world_;
};

}  // namespace scenes
