#include "scenes/ScreenshotNotice.h"

#include "engine/World.h"
#include "engine/ui/Rect.h"
#include "scenes/InterfaceKit.h"

namespace scenes {
namespace {

constexpr int kAboveTheScenes = 101;  // over the scenes and the store's own line
constexpr float kLineHeight = 84;     // room for a long path on two lines

}  // namespace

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
  if (left_ <= 0) return;
  left_ -= world().time().unscaledDeltaTime;
  if (left_ > 0) return;
  if (engine::Object* strip = band.get()) strip->setActive(false);
}

ScreenshotNotice& buildScreenshotNotice(engine::World& world) {
  namespace kit = interface_kit;
  engine::Object& root = world.createObject("ScreenshotNotice");
  root.addComponent<engine::ui::Canvas>().sortOrder = kAboveTheScenes;
  root.addComponent<engine::ui::Rect>();
  world.keepAcrossScenes(root);

  // At the top of the screen: the store's own line keeps the foot.
  engine::Object& band = kit::element(root, "Band", {0.5f, 0.0f}, {0, 0}, {1920, kLineHeight});
  kit::roundedImage(band, {1920, kLineHeight}, 0, kit::palette::chip);
  engine::ui::Text& text = kit::text(band, "Line", "", {.fontSize = 26, .color = kit::palette::text, .bold = false},
                                     {0.5f, 0.5f}, {0, 0}, {1880, kLineHeight});
  text.wrap = true;
  band.setActive(false);

  auto& notice = root.addComponent<ScreenshotNotice>();
  notice.band = band.ref();
  notice.line = text.refAs(&text);
  return notice;
}

}  // namespace scenes
