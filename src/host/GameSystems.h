#pragma once
// What every run of the game adds to its world, windowed or headless: the
// input state, the physics world, the sound and the interface, each provided
// as the world's service and added in its slot of the frame (FrameSystem.h).
// A GameHost makes them; nothing else does.
#include "engine/World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UiSystem.h"

namespace host {

class GameSystems {
 public:
  // Headless runs hear nothing but still keep time with a silent device.
  GameSystems(engine::World& world, engine::AudioOutput output);
  ~GameSystems();
  GameSystems(const GameSystems&) = delete;
  GameSystems& operator=(const GameSystems&) = delete;

  engine::InputState input;
  engine::physics::PhysicsWorld physics;
  engine::AudioSystem audio;
  engine::ui::UiSystem ui;  // its draw list is the world's UiDrawList service

 private:
  engine::World& world_;
  // After the systems they add: each goes out of the world before its system dies.
  engine::AddedSystem physicsAdded_;
  engine::AddedSystem uiAdded_;
  engine::AddedSystem audioAdded_;
};

}  // namespace host
