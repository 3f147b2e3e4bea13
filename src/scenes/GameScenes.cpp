#include "scenes/GameScenes.h"

#include "scenes/LevelScene.h"
#include "scenes/TestScene.h"

namespace scenes {

// Until the menu is built, build index 0 is a lit test scene with the menu's
// panels.
void buildGameScenes(engine::World& world) {
  world.addScene("Menu", buildTestScene);
  world.addSteppedScene("Game", [] { return levelSceneSteps(); });
}

}  // namespace scenes
