/*
 * Takes the text component on its own object at start and hands it to a coroutine that writes one
 * entry of kLoadingDots per wait, then ends.
 */
#include "presentation/LoadingText.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "presentation/LoadingDots.h"

namespace presentation {

void LoadingText::describe(engine::ClassBuilder<LoadingText>& c) {
  c.name("LoadingText");
  CURBSIDE_FIELD(c, loadingText);
  CURBSIDE_OPERATION(c, LoadingRoutine);
}
CURBSIDE_REGISTER_CLASS(LoadingText)

void LoadingText::onStart() {
  auto* own = object().getComponent<engine::ui::Text>();
  if (!own) {
    engine::Log::error("LoadingText on '" + object().path() + "' has no text on its object");
    return;
  }
  // Replaces whatever the field referred to before.
  loadingText = own->refAs(own);
  startRoutine(LoadingRoutine());
}

engine::Routine LoadingText::LoadingRoutine() {
  for (int i = 0; i < kStates; ++i) {
    // Tested on every pass, since the text may go during a wait.
    if (loadingText) loadingText->text = kLoadingDots[static_cast<std::size_t>(i)];
    co_await engine::Seconds{kStateSeconds};
  }
}

}  // namespace presentation
