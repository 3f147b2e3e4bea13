#include "scenes/GameScenes.h"

#include "scenes/InterfaceScale.h"
#include "scenes/LevelScene.h"
#include "scenes/MenuScene.h"

namespace scenes {

// The game opens in the menu; the level scene is where it drives.
void buildGameScenes(engine::World& world) {
  world.addScene("Menu", [](engine::World& w) { buildMenuScene(w); });
  // In steps, so that a background load of it reports real progress.
  world.addSteppedScene("Game", [] { return levelSceneSteps(); });
  buildInterfaceScale(world);  // kept: the player's interface size in both scenes
}

}  // namespace scenes
