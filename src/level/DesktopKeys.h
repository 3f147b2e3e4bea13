#pragma once
// The keyboard's way through the level's panels, for players at a desktop:
//  - The pause action (Escape, or what the player bound it to, the pad's
//    Start too) presses the pause button while a tap could (the play panel shown,
//    no other panel up), and the pause panel's resume button once that panel
//    has come in, also while the tutorial card is up (a tap reaches the pause
//    button then too). Anywhere else (the pause panel still on its way in or
//    out, the controls, a fail, a completion's panels, the rate question) it
//    does nothing: those panels are answered with their own buttons.
//  - Enter presses the tutorial card's OK while the card is shown with no
//    other panel over it.
// Each key presses the very button, so it runs what a tap runs (its click,
// its bindings) and nothing else. The panels are the level animator's.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Ref.h"
#include "engine/ui/Controls.h"

namespace engine {
struct InputState;
}

namespace level {

class DesktopKeys : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Button> pauseButton, resumeButton, infoOkButton;

  static void describe(engine::ClassBuilder<DesktopKeys>& c);
  void onUpdate() override;

 private:
  void escape();
  void enter();
  const engine::InputState* input_ = nullptr;
};

}  // namespace level
