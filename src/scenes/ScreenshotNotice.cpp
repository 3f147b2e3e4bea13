/*
 * Runs one message strip on a countdown: show fills the line, restarts the time and activates the
 * strip, and onUpdate counts down and hides it. The builder puts the behaviour on the strip's
 * parent, so hiding the strip leaves the behaviour's own object active.
 */
#include "scenes/ScreenshotNotice.h"

#include "engine/World.h"
#include "scenes/InterfaceKit.h"
#include "scenes/StatusBand.h"

namespace scenes {

void ScreenshotNotice::describe(engine::ClassBuilder<ScreenshotNotice>& c) {
  c.name("ScreenshotNotice");
  CURBSIDE_FIELD(c, band);
  CURBSIDE_FIELD(c, line);
}
CURBSIDE_REGISTER_CLASS(ScreenshotNotice)

void ScreenshotNotice::show(std::string words) {
  if (line) line->text = std::move(words);
  left_ = kScreenshotNoticeSeconds;
  if (engine::Object* strip = band.get()) strip->setActive(true);
}

void ScreenshotNotice::onUpdate() {
  // Between notices there is nothing to do; the strip is hidden once, on the frame the time runs
  // out.
  if (left_ <= 0) return;
  left_ -= world().time().unscaledDeltaTime;
  if (left_ > 0) return;
  if (engine::Object* strip = band.get()) strip->setActive(false);
}

ScreenshotNotice& buildScreenshotNotice(engine::World& world) {
  // At the top of the screen: the store's own line keeps the foot.
  const StatusBand made = buildStatusBand(world, {.name = "ScreenshotNotice",
                                                  .edge = 0,
                                                  .textColour = interface_kit::palette::text,
                                                  .sortOrder = 101});  // over the store's line too
  auto& notice = made.root.addComponent<ScreenshotNotice>();
  notice.band = made.band;
  notice.line = made.line;
  return notice;
}

}  // namespace scenes
