#include "scenes/GameScenes.h"

#include "scenes/TestCourse.h"
#include "scenes/TestScene.h"

namespace scenes {

// Until the menu and the level scene are built, build index 0 is a lit test
// scene and the level scene a flat test course to drive on.
void addGameScenes(engine::World& world) {
  world.addScene("Menu", buildTestScene);
  world.addScene("Game", buildTestCourse);
}

}  // namespace scenes
