/*
 * Makes the input, physics, sound and interface of a run, hands the world plain pointers to them
 * and adds the last three to its frame.
 */
#include "host/GameSystems.h"

namespace host {

GameSystems::GameSystems(engine::World& world, engine::AudioOutput output)
    : physics(world),
      audio(world, engine::AudioDeviceOptions{output, {}}),
      world_(world),
      physicsAdded_(world, physics, engine::SystemSlot::Physics),
      uiAdded_(world, ui, engine::SystemSlot::Ui),
      audioAdded_(world, audio, engine::SystemSlot::Audio) {
  world.provide<engine::InputState>(&input);
  world.provide<engine::physics::PhysicsWorld>(&physics);
  world.provide<const engine::UiDrawList>(&ui.drawList());
  world.provide<engine::ui::UiSystem>(&ui);  // its interface scale is the player's
}

// This body runs before the members are destroyed, so the world drops each pointer while its
// target still lives.
GameSystems::~GameSystems() {
  world_.provide<engine::ui::UiSystem>(nullptr);
  world_.provide<const engine::UiDrawList>(nullptr);
  world_.provide<engine::physics::PhysicsWorld>(nullptr);
  world_.provide<engine::InputState>(nullptr);
}

}  // namespace host
