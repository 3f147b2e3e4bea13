#pragma once
// One pass of "Loading" with none to three dots, 0.25 s of game time each,
// on the text of its own object; it ends on "Loading...".
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace presentation {

class LoadingText : public engine::Behaviour {
 public:
  static constexpr double kStateSeconds = 0.25;
  static constexpr int kStates = 4;  // no fourth dot

  engine::Ref<engine::ui::Text> loadingText;

  static void describe(engine::ClassBuilder<LoadingText>& c);
  void onStart() override;
  engine::Routine LoadingRoutine();
};

}  // namespace presentation
