#pragma once
// The garage's name line: shows the name of whichever garage car is on show
// (the one active), and nothing while none is. Browsing only switches cars
// on and off, so the label follows them; it writes the text only when the
// car on show changes.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace menu {

class CarNameLabel : public engine::Behaviour {
 public:
  std::vector<engine::ObjectRef> cars;  // in garage order
  std::vector<std::string> names;       // the same order
  engine::Ref<engine::ui::Text> label;

  static void describe(engine::ClassBuilder<CarNameLabel>& c);
  void onUpdate() override;

 private:
  int shown_ = -2;  // the car named last; -1: none, -2: not yet looked
};

}  // namespace menu
