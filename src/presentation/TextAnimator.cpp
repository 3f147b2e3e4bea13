/*
 * Starts one endless coroutine that writes the entries of kLoadingDots in turn into the text it
 * was given.
 */
#include "presentation/TextAnimator.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "presentation/LoadingDots.h"

namespace presentation {

void TextAnimator::describe(engine::ClassBuilder<TextAnimator>& c) {
  c.name("TextAnimator");
  CURBSIDE_FIELD(c, loadingText);
  CURBSIDE_OPERATION(c, LoadingText);
}
CURBSIDE_REGISTER_CLASS(TextAnimator)

void TextAnimator::onStart() {
  if (!loadingText) engine::Log::error("TextAnimator on '" + object().path() + "' has no text to animate");
  // Started even without a text: each state tests the reference again, so one set later is picked
  // up.
  startRoutine(LoadingText());
}

// One cycle is five states of 0.25 s, 1.25 s in all.
engine::Routine TextAnimator::LoadingText() {
  for (;;) {
    for (const char* state : kLoadingDots) {
      if (loadingText) loadingText->text = state;
      co_await engine::Seconds{kStateSeconds};
    }
  }
}

}  // namespace presentation
