#pragma once
// The game's scenes in build order: 0 the menu, 1 the level scene ("Game").
#include "engine/World.h"

namespace scenes {

inline constexpr int kMenuScene = 0;
inline constexpr int kLevelScene = 1;

void addGameScenes(engine::World& world);

}  // namespace scenes
