#include "scenes/GameScenes.h"

#include "scenes/TestCourse.h"

namespace scenes {

// Until the menu and the level scene are built, the menu is empty and the
// level scene is a flat test course to drive on.
void addGameScenes(engine::World& world) {
  world.addScene("Menu", [](engine::World&) {});
  world.addScene("Game", buildTestCourse);
}

}  // namespace scenes
