/*
 * Fades an opacity group towards 1 or 0 by a routine that rewrites its alpha once a frame. Both
 * operations go through fade, which finds the group, starts the routine from the current alpha and
 * sets the input flags at once.
 */
#include "presentation/UIFader.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/World.h"

namespace presentation {

void UIFader::describe(engine::ClassBuilder<UIFader>& c) {
  c.name("UIFader");
  CURBSIDE_OPERATION(c, Fade_In_UI);
  CURBSIDE_OPERATION(c, Fade_Out_UI);
}
CURBSIDE_REGISTER_CLASS(UIFader)

void UIFader::Fade_In_UI(engine::Object* uiElement) { fade(uiElement, 1.0f, true); }
void UIFader::Fade_Out_UI(engine::Object* uiElement) { fade(uiElement, 0.0f, false); }

void UIFader::fade(engine::Object* uiElement, float end, bool usable) {
  auto* group = uiElement ? uiElement->getComponent<engine::ui::OpacityGroup>() : nullptr;
  if (!group) {
    engine::Log::error(std::string("UIFader: ") +
                       (uiElement ? "'" + uiElement->path() + "' has no opacity group" : "no object to fade"));
    return;
  }
  startRoutine(FadingCanvasGroup(group->refAs(group), group->alpha, end, kFadeSeconds));
  group->interactable = usable;
  group->receivesPointer = usable;
}

engine::Routine UIFader::FadingCanvasGroup(engine::Ref<engine::ui::OpacityGroup> cg, float start, float end,
                                           double lerpTime) {
  const double began = world().time().time;
  for (;;) {
    // The reference is resolved again each frame, so the fade ends quietly if the group goes away
    // between frames.
    engine::ui::OpacityGroup* group = cg.get();
    if (!group) co_return;
    // Fading out from 0.5, half the time gives 0.5 + (0 - 0.5) * 0.5 = 0.25. A lerpTime of 0 or
    // less jumps straight to the end value.
    const float fraction = lerpTime > 0 ? static_cast<float>((world().time().time - began) / lerpTime) : 1.0f;
    group->alpha = start + (end - start) * std::clamp(fraction, 0.0f, 1.0f);
    if (fraction >= 1.0f) co_return;
    co_await engine::EndOfFrame{};
  }
}

}  // namespace presentation
