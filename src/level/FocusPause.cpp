#include "level/FocusPause.h"

#include "core/PlayerOptions.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/input/InputState.h"
#include "engine/ui/PanelMotion.h"
#include "engine/ui/Rect.h"
#include "level/GameManager.h"
#include "level/PanelOnScreen.h"
#include "platform/PreferenceStore.h"
#include "presentation/UIAnimatorGame.h"

namespace level {
namespace {

using engine::ui::PanelMotion;
using PanelRef = engine::Ref<PanelMotion>;

}  // namespace

void FocusPause::describe(engine::ClassBuilder<FocusPause>& c) {
  c.name("FocusPause");
  CURBSIDE_FIELD(c, pauseButton);
}
CURBSIDE_REGISTER_CLASS(FocusPause)

void FocusPause::onStart() {
  input_ = world().findService<engine::InputState>();
  eventsAtStart_ = world().events().size();
  enabled_ = core::readToggle(world().service<platform::PreferenceStore>(), core::options::PauseOnFocusLoss);
}

void FocusPause::onUpdate() {
  if (!enabled_ || !input_ || !input_->focusLost) return;
  if (pausable()) pauseButton->press();
}

bool FocusPause::won() const {
  const auto& events = world().events();
  for (std::size_t i = eventsAtStart_; i < events.size(); ++i)
    if (events[i].what == "LevelComplete") return true;
  return false;
}

bool FocusPause::pausable() const {
  // A parking under way (levelComplete) ends in a win however slow time runs.
  if (GameManager::levelComplete || GameManager::levelFail || won()) return false;
  const presentation::UIAnimatorGame* a = presentation::UIAnimatorGame::Instance.get();
  if (!a) return false;
  // The pause panel up (or on its way) is a level already paused; a dialog
  // over the play panel is one a tap could not get past.
  for (const PanelRef* over : {&a->pausePanel, &a->failPanel, &a->completePanel, &a->controlPanel, &a->ratePanel})
    if (panelActive(*over)) return false;
  if (!panelShown(a->playPanel)) return false;
  if (!pauseButton || !pauseButton->interactable || !pauseButton->object().activeInHierarchy()) return false;
  const auto* rect = pauseButton->object().getComponent<engine::ui::Rect>();
  return !rect || rect->groupsInteractable();
}

}  // namespace level
