#include "level/DesktopKeys.h"

#include "engine/Object.h"
#include "engine/World.h"
#include "engine/input/InputState.h"
#include "engine/ui/PanelMotion.h"
#include "engine/ui/Rect.h"
#include "level/PanelOnScreen.h"
#include "presentation/UIAnimatorGame.h"

namespace level {
namespace {

using engine::ui::PanelMotion;
using PanelRef = engine::Ref<PanelMotion>;

// What a tap on it would need: on screen, usable itself and through every group above it.
bool pressable(const engine::Ref<engine::ui::Button>& button) {
  if (!button || !button->interactable || !button->object().activeInHierarchy()) return false;
  const auto* rect = button->object().getComponent<engine::ui::Rect>();
  return !rect || rect->groupsInteractable();
}

}  // namespace

void DesktopKeys::describe(engine::ClassBuilder<DesktopKeys>& c) {
  c.name("DesktopKeys");
  CURBSIDE_FIELD(c, pauseButton);
  CURBSIDE_FIELD(c, resumeButton);
  CURBSIDE_FIELD(c, infoOkButton);
}
CURBSIDE_REGISTER_CLASS(DesktopKeys)

void DesktopKeys::onUpdate() {
  if (!input_) input_ = world().findService<engine::InputState>();
  if (!input_) return;
  if (input_->actionPressed(engine::Action::Pause)) escape();  // Escape unless the player rebound it
  if (input_->keyPressed(engine::Key::Enter)) enter();
}

void DesktopKeys::escape() {
  const presentation::UIAnimatorGame* a = presentation::UIAnimatorGame::Instance.get();
  if (!a) return;
  if (panelActive(a->pausePanel)) {
    if (panelShown(a->pausePanel) && pressable(resumeButton)) resumeButton->press();
    return;
  }
  // The tutorial card is no dialog: it sits under the play panel's buttons,
  // whose pause a tap reaches while the card is up.
  for (const PanelRef* dialog : {&a->failPanel, &a->completePanel, &a->controlPanel, &a->ratePanel})
    if (panelActive(*dialog)) return;
  if (panelShown(a->playPanel) && pressable(pauseButton)) pauseButton->press();
}

void DesktopKeys::enter() {
  const presentation::UIAnimatorGame* a = presentation::UIAnimatorGame::Instance.get();
  if (!a) return;
  // The card lies under the other panels: one of them up means the card is not what the player sees.
  for (const PanelRef* over : {&a->pausePanel, &a->failPanel, &a->completePanel, &a->controlPanel, &a->ratePanel})
    if (panelActive(*over)) return;
  if (panelShown(a->infoPanel) && pressable(infoOkButton)) infoOkButton->press();
}

}  // namespace level
