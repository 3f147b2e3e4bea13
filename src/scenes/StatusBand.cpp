/*
 * Builds a root object carrying the canvas, a background strip under it and wrapped text on the
 * strip, then hands all three to the caller. The root stays active and only the strip is hidden,
 * so a behaviour on the root can show it later.
 */
#include "scenes/StatusBand.h"

#include "engine/ui/Rect.h"
#include "scenes/InterfaceKit.h"

namespace scenes {
namespace {

constexpr float kLineHeight = 84;  // room for a long message on two lines

}  // namespace

StatusBand buildStatusBand(engine::World& world, const StatusBandLook& look) {
  namespace kit = interface_kit;
  engine::Object& root = world.createObject(look.name);
  root.addComponent<engine::ui::Canvas>().sortOrder = look.sortOrder;
  root.addComponent<engine::ui::Rect>();
  world.keepAcrossScenes(root);

  engine::Object& band = kit::element(root, "Band", {0.5f, look.edge}, {0, 0}, {1920, kLineHeight});
  kit::roundedImage(band, {1920, kLineHeight}, 0, kit::palette::chip);
  // A width of 1880 on the 1920 strip leaves 20 clear at each end.
  engine::ui::Text& text = kit::text(band, "Line", "", {.fontSize = 26, .color = look.textColour, .bold = false},
                                     {0.5f, 0.5f}, {0, 0}, {1880, kLineHeight});
  text.wrap = true;
  band.setActive(false);
  return {root, band.ref(), text.refAs(&text)};
}

}  // namespace scenes
