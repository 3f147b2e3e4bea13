#pragma once
// The game's scenes in build order: 0 the menu, 1 the level scene ("Game").
#include "core/GameShape.h"
#include "engine/World.h"

namespace scenes {

using core::kLevelScene;
using core::kMenuScene;

void buildGameScenes(engine::World& world);

}  // namespace scenes
