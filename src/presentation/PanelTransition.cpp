#include "presentation/PanelTransition.h"

#include "engine/Log.h"
#include "engine/Object.h"

namespace presentation {

engine::Routine panelTransition(engine::Ref<engine::ui::PanelMotion> panel, std::string direction, PanelWaits waits) {
  if (direction != kIn && direction != kOut) co_return;  // "In", "", "show": nothing happens
  if (!panel) {
    engine::Log::error("a panel transition (" + direction + ") has no panel set");
    co_return;
  }
  if (direction == kIn) {
    ++panel->inTransitions;
    panel->object().setActive(true);
    co_await engine::Seconds{waits.in};
    if (panel) panel->playIn();
  } else {
    const std::uint32_t insBefore = panel->inTransitions;
    panel->playOut();
    co_await engine::Seconds{waits.out};
    // An "in" since this "out" began keeps the panel: the player asked for it
    // back, and switching it off now would leave the screen without it.
    if (panel && panel->inTransitions == insBefore) panel->object().setActive(false);
  }
}

}  // namespace presentation
