/*
 * Each update scans the cars in order for the first active one that has a name, and copies that
 * name to the label.
 */
#include "menu/CarNameLabel.h"

#include "engine/Object.h"

namespace menu {

void CarNameLabel::describe(engine::ClassBuilder<CarNameLabel>& c) {
  c.name("CarNameLabel");
  CURBSIDE_FIELD(c, cars);
  CURBSIDE_FIELD(c, label);
}
CURBSIDE_REGISTER_CLASS(CarNameLabel)

void CarNameLabel::onUpdate() {
  int onShow = -1;
  for (std::size_t i = 0; i < cars.size() && i < names.size(); ++i)
    if (cars[i] && cars[i]->activeSelf()) {
      onShow = static_cast<int>(i);
      break;
    }
  // While the label is unset, shown_ keeps its old value, so the name is still written once there
  // is one.
  if (onShow == shown_ || !label) return;
  shown_ = onShow;
  label->text = onShow < 0 ? std::string() : names[static_cast<std::size_t>(onShow)];
}

}  // namespace menu
