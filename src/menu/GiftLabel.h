#pragma once
// A gift button's label: the offer while the button can be pressed, a thank
// you once the gift has been taken and the button no longer can. It follows
// the button (menu/GiftsManager.h sets it) in the late step, after the
// frame's presses and routines, so the two never disagree on screen; the
// text is written only when the button changes.
#include <string>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Ref.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"

namespace menu {

class GiftLabel : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Button> button;
  engine::Ref<engine::ui::Text> label;
  std::string offer;   // shown while the gift can be taken
  std::string thanks;  // shown once it has been

  static void describe(engine::ClassBuilder<GiftLabel>& c);
  void onEnable() override;
  void onLateUpdate() override;

 private:
  void show(bool offered);
  bool offered_ = true;
};

}  // namespace menu
