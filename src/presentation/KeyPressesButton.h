#pragma once
// A key on the keyboard that presses a button, for players at a desktop: the
// loading panel's space bar presses its continue button. The key presses it
// only while a tap could (shown and usable), and runs just what a tap runs.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Ref.h"
#include "engine/input/InputState.h"
#include "engine/ui/Controls.h"

namespace presentation {

class KeyPressesButton : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Button> button;
  engine::Key key = engine::Key::Space;

  static void describe(engine::ClassBuilder<KeyPressesButton>& c);
  void onUpdate() override;

 private:
  const engine::InputState* input_ = nullptr;
};

}  // namespace presentation
