#include "scenes/StoreStatusLine.h"

#include "engine/World.h"
#include "engine/ui/Rect.h"
#include "platform/PreferenceStore.h"
#include "scenes/InterfaceKit.h"

namespace scenes {
namespace {

constexpr int kAboveTheScenes = 100;  // canvases draw in increasing sortOrder
constexpr float kLineHeight = 84;     // room for the message on two lines

}  // namespace

void StoreStatusLine::describe(engine::ClassBuilder<StoreStatusLine>& c) {
  c.name("StoreStatusLine");
  CURBSIDE_FIELD(c, band);
  CURBSIDE_FIELD(c, line);
}
CURBSIDE_REGISTER_CLASS(StoreStatusLine)

void StoreStatusLine::onStart() { show(world().service<platform::PreferenceStore>().saving()); }

void StoreStatusLine::onUpdate() {
  const bool saving = world().service<platform::PreferenceStore>().saving();
  if (saving != shownSaving_) show(saving);
}

void StoreStatusLine::show(bool saving) {
  shownSaving_ = saving;
  if (!saving && line) line->text = world().service<platform::PreferenceStore>().saveProblem();
  if (engine::Object* strip = band.get()) strip->setActive(!saving);
}

StoreStatusLine& buildStoreStatusLine(engine::World& world) {
  namespace kit = interface_kit;
  engine::Object& root = world.createObject("StoreStatus");
  root.addComponent<engine::ui::Canvas>().sortOrder = kAboveTheScenes;
  root.addComponent<engine::ui::Rect>();
  world.keepAcrossScenes(root);

  engine::Object& band = kit::element(root, "Band", {0.5f, 1.0f}, {0, 0}, {1920, kLineHeight});
  kit::roundedImage(band, {1920, kLineHeight}, 0, kit::palette::chip);
  engine::ui::Text& text = kit::text(band, "Line", "", {.fontSize = 26, .color = kit::palette::gold, .bold = false},
                                     {0.5f, 0.5f}, {0, 0}, {1880, kLineHeight});
  text.wrap = true;
  band.setActive(false);

  auto& status = root.addComponent<StoreStatusLine>();
  status.band = band.ref();
  status.line = text.refAs(&text);
  return status;
}

}  // namespace scenes
