#pragma once
// An endless "Loading" whose trailing dots grow from none to four, a state
// every 0.25 s of game time, for as long as its object lives.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace presentation {

class TextAnimator : public engine::Behaviour {
 public:
  static constexpr double kStateSeconds = 0.25;

  engine::Ref<engine::ui::Text> loadingText;

  static void describe(engine::ClassBuilder<TextAnimator>& c);
  void onStart() override;
  engine::Routine LoadingText();
};

}  // namespace presentation
