#include "scenes/GameScenes.h"

namespace scenes {

// Both scenes are still empty: the menu and the level are built on this
// runtime next. They exist so that every build index the game uses loads.
void addGameScenes(engine::World& world) {
  world.addScene("Menu", [](engine::World&) {});
  world.addScene("Game", [](engine::World&) {});
}

}  // namespace scenes
