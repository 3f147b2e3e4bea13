#pragma once
// The one transition every panel of both scenes goes through, with a
// direction token:
//   "in":  activate the panel's object at once, wait `inWait` seconds of game
//          time, then play its in animation;
//   "out": play its out animation at once, wait `outWait`, then deactivate it;
//   any other token: nothing.
// The step before the first wait runs inside the call. Transitions are not
// queued: two for one panel run side by side, each doing its own steps, with
// one exception: an "in" overtakes an "out" still waiting, which then leaves
// the panel active (back within 2 s of leaving a screen, the player keeps it).
#include <string>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/PanelMotion.h"

namespace presentation {

inline constexpr const char* kIn = "in";
inline constexpr const char* kOut = "out";

struct PanelWaits {
  double in = 1.0;   // s before the in animation
  double out = 2.0;  // s before deactivation
};

engine::Routine panelTransition(engine::Ref<engine::ui::PanelMotion> panel, std::string direction, PanelWaits waits);

}  // namespace presentation
