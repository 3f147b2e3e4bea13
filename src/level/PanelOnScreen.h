#pragma once
// Whether a level panel is up, for the desktop's shortcuts (keys, focus loss)
// that act on it as a tap would.
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/PanelMotion.h"

namespace level {

inline bool panelActive(const engine::Ref<engine::ui::PanelMotion>& panel) {
  return panel && panel->object().activeInHierarchy();
}

// Coming in or at rest: on screen, or about to be, with its buttons live.
inline bool panelShown(const engine::Ref<engine::ui::PanelMotion>& panel) {
  using State = engine::ui::PanelMotion::State;
  return panelActive(panel) && (panel->state() == State::PlayingIn || panel->state() == State::AtRest);
}

}  // namespace level
