#include "menu/MenuKeys.h"

#include "engine/Object.h"
#include "engine/World.h"
#include "engine/input/InputState.h"
#include "engine/ui/Rect.h"

namespace menu {
namespace {

using engine::ui::PanelMotion;

bool pressable(const engine::Ref<engine::ui::Button>& button) {
  if (!button || !button->interactable || !button->object().activeInHierarchy()) return false;
  const auto* rect = button->object().getComponent<engine::ui::Rect>();
  return !rect || rect->groupsInteractable();
}

}  // namespace

void MenuKeys::describe(engine::ClassBuilder<MenuKeys>& c) { c.name("MenuKeys"); }
CURBSIDE_REGISTER_CLASS(MenuKeys)

void MenuKeys::onUpdate() {
  if (!input_) input_ = world().findService<engine::InputState>();
  if (input_ && input_->keyPressed(engine::Key::Escape)) back();
}

void MenuKeys::back() {
  for (const Way& way : ways) {
    if (!way.panel || !way.panel->object().activeInHierarchy()) continue;
    // A panel on its way out stays active a while after it has left the screen: it is no longer up.
    const PanelMotion::State state = way.panel->state();
    if (state == PanelMotion::State::PlayingOut || state == PanelMotion::State::Out) continue;
    // The topmost panel up decides, even while it comes in: nothing under it is reached.
    if (state == PanelMotion::State::AtRest && pressable(way.back)) way.back->press();
    return;
  }
}

}  // namespace menu
