#pragma once
// What every run of the game adds to its world, windowed or headless: the
// input state, the physics world, the sound and the interface. A front end
// that reads a device adds its input system with World::addSystemFirst, so
// that the interface sees this frame's presses. Both
// front ends make one for their world and keep it for the whole run.
#include "engine/World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UiSystem.h"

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
  engine::ui::UiSystem ui;    // its draw list is the world's UiDrawList service

 private:
  engine::World& world_;
};

}  // namespace scenes
