#pragma once
// A bar that fills at a fixed rate of game time: Fill_Speed of its length a
// second, from wherever it stands, until it is full; the image keeps the fill
// within 0 to 1. Nothing empties it again.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"

namespace presentation {

class Loading_Bar_Animation : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Image> _bar;
  float Fill_Speed = 0;

  static void describe(engine::ClassBuilder<Loading_Bar_Animation>& c);
  void onUpdate() override;
};

}  // namespace presentation
