#pragma once
// Fades a group of interface elements in or out through its opacity group,
// over 1.05 s of game time whatever its opacity at the start. The group's
// interactable and pointer flags change when the fade begins.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Ref.h"
#include "engine/ui/Rect.h"

namespace presentation {

class UIFader : public engine::Behaviour {
 public:
  static constexpr double kFadeSeconds = 1.05;
  static void describe(engine::ClassBuilder<UIFader>& c);

  // The group is the OpacityGroup on the object given.
  void Fade_In_UI(engine::Object* uiElement);
  void Fade_Out_UI(engine::Object* uiElement);
  engine::Routine FadingCanvasGroup(engine::Ref<engine::ui::OpacityGroup> cg, float start, float end, double lerpTime);

 private:
  void fade(engine::Object* uiElement, float end, bool usable);
};

}  // namespace presentation
