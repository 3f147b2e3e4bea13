#include "scenes/MenuSettings.h"

#include "engine/Object.h"
#include "presentation/UIAnimator.h"
#include "scenes/InterfaceKit.h"

namespace scenes {
namespace {

using namespace interface_kit;

// A section: its heading along the top, the area for its content below it.
engine::ObjectRef section(engine::Object& card, const char* name, const char* heading, glm::vec2 anchor, glm::vec2 at,
                          glm::vec2 size, float headingSize = 36) {
  engine::Object& area = element(card, name, anchor, at, size);
  roundedImage(area, size, 28, palette::chip);
  text(area, "Heading", heading, TextLook{.fontSize = headingSize, .color = palette::mutedText}, {0.5f, 0}, {0, 8},
       {size.x - 40, headingSize + 8});
  return area.ref();
}

// The kept Settings, made on the first menu: the lists it holds belong to a
// card that is gone by the next menu, so they start empty for this card's.
presentation::Settings& menuSettings(engine::World& world) {
  presentation::Settings* settings = presentation::Settings::Instance(world);
  if (!settings) {
    settings = &world.createObject("Settings").addComponent<presentation::Settings>();
    giveOptionSprites(*settings);
    presentation::Settings::Instance(world);  // finds it and keeps it
  }
  settings->controls.clear();
  settings->controls_BG.clear();
  settings->controlToggle = {};
  return *settings;
}

}  // namespace

void giveOptionSprites(presentation::Settings& settings) {
  settings.activeSprite = iconTexture(Icon::Check);
  settings.inActiveSprite = iconTexture(Icon::Cross);
}

MenuSettingsAreas buildMenuSettingsAreas(const MenuInterface& ui) {
  engine::Object& card = ui.animator->setingsPanel->object();
  MenuSettingsAreas out;
  out.settings = engine::refTo(menuSettings(card.world()));
  out.controls = section(card, "Controls", "STEERING", {0, 0}, {40, 88}, {690, 440});
  out.sound = section(card, "Sound", "SOUND", {1, 0}, {-40, 88}, {690, 440});
  out.privacy = section(card, "Privacy", "PRIVACY", {0, 1}, {40, -22}, {1060, 130}, 28);
  return out;
}

}  // namespace scenes
