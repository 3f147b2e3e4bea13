/*
 * Registers the input, physics and interface with a world for as long as the runtime lives.
 */
#include "scenes/GameRuntime.h"

namespace scenes {

GameRuntime::GameRuntime(engine::World& world, engine::AudioOutput output)
    : physics(world), audio(world, engine::AudioDeviceOptions{output, {}}), world_(world) {
  world.provide<engine::InputState>(&input);
  world.provide<engine::physics::PhysicsWorld>(&physics);
  world.addSystem(physics);
  world.addSystem(ui);
  world.provide<const engine::UiDrawList>(&ui.drawList());
}

// The world holds pointers to members, so it must outlive this object and let go of them before
// they are destroyed.
GameRuntime::~GameRuntime() {
  world_.provide<const engine::UiDrawList>(nullptr);
  world_.removeSystem(ui);
  world_.removeSystem(physics);
  world_.provide<engine::physics::PhysicsWorld>(nullptr);
  world_.provide<engine::InputState>(nullptr);
}

}  // namespace scenes
