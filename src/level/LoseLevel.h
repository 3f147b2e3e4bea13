#pragma once
// How a level is lost from outside the level controller, as when the last
// chance is spent: GameManager.levelFail is set, then GameManager.LevelFail
// runs. The car's hit rule and the safety net under the level both lose it
// this way.
#include "engine/Component.h"

namespace level {

// `by` names who lost it in the error line when no level controller is live.
void loseLevel(const engine::Component& by);

}  // namespace level
