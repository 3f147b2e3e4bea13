#pragma once
// A lit scene to look at while the menu is built: a box on a ground plane, a
// sun with shadows, a camera above and behind the box, sky and fog, and a
// small particle fountain beside the box.
#include "engine/World.h"

namespace scenes {

inline constexpr const char* kTestBoxName = "Box";

void buildTestScene(engine::World& world);

}  // namespace scenes
