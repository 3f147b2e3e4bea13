/*
 * Adds Fill_Speed times the frame's delta time to the bar each frame: at 0.5, a frame of 0.02 s
 * adds 0.01.
 */
#include "presentation/Loading_Bar_Animation.h"

#include "engine/World.h"

namespace presentation {

void Loading_Bar_Animation::describe(engine::ClassBuilder<Loading_Bar_Animation>& c) {
  c.name("Loading_Bar_Animation");
  CURBSIDE_FIELD(c, _bar);
  CURBSIDE_FIELD(c, Fill_Speed);
}
CURBSIDE_REGISTER_CLASS(Loading_Bar_Animation)

void Loading_Bar_Animation::onUpdate() {
  if (engine::ui::Image* bar = _bar.get())
    bar->setFillAmount(bar->fillAmount() + Fill_Speed * world().time().deltaTime);
}

}  // namespace presentation
