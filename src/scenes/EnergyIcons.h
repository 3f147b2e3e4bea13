#pragma once
// The row of energy icons the economy lights one per unit: twelve cells in a
// row, left to right, all hidden until the energy check shows them.
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine {
class World;
}

namespace scenes {

inline constexpr int kEnergyIconCount = 12;

// Builds the row under `parent` (an interface object with a Rect) and returns
// the icons in order, for EconomySystem::energySprites.
std::vector<engine::ObjectRef> buildEnergyIcons(engine::Object& parent);

}  // namespace scenes
