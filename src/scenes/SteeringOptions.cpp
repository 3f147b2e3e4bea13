#include "scenes/SteeringOptions.h"

#include <string>

#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "presentation/ControlModes.h"
#include "scenes/InterfaceKit.h"

namespace scenes {
namespace {

using glm::vec2;
using namespace interface_kit;
namespace ui = engine::ui;

// How each mode looks, in mode order: the order of presentation::kControlModes.
struct ModeFace {
  const char* label;
  Icon icon;
};
constexpr std::array<ModeFace, 3> kModeFaces{{{"WHEEL", Icon::Wheel}, {"BUTTONS", Icon::Arrows}, {"TILT", Icon::Tilt}}};
static_assert(kModeFaces.size() == presentation::kControlModes.size(), "a face for every steering mode");

constexpr vec2 kTop{0.5f, 0};
// The badge sits in the tile's top right corner; the icon starts just below
// its middle, clear of it on the left.
constexpr float kBadgeSide = 48, kBadgeInset = 10, kIconTop = kBadgeInset + kBadgeSide * 0.75f;

}  // namespace

std::array<engine::Ref<ui::Button>, 3> buildSteeringTiles(engine::Object& parent, presentation::Settings& settings,
                                                          const SteeringTilesLook& look) {
  settings.controls.clear();
  settings.controls_BG.clear();
  std::array<engine::Ref<ui::Button>, 3> buttons;
  const float pitch = look.tile.x + look.gap;
  for (std::size_t i = 0; i < presentation::kControlModes.size(); ++i) {
    const presentation::ControlMode& mode = presentation::kControlModes[i];
    const ModeFace& face = kModeFaces[i];
    const float x = (static_cast<float>(i) - 1.0f) * pitch;
    engine::Object& tile = element(parent, mode.operation, kTop, {x, look.top}, look.tile);

    engine::Object& background = filler(tile, "Background");
    roundedImage(background, look.tile, 36, presentation::Settings::kInactiveColor);
    auto& button = background.addComponent<ui::Button>();
    button.addBinding(std::string("Settings.") + mode.operation, settings);
    buttons[i] = engine::refTo(button);

    const float labelHeight = look.labelSize * 1.5f;
    iconImage(tile, "Icon", face.icon, kTop, {0, kIconTop}, look.iconSide);
    engine::Object& option = element(tile, "Option", {1, 0}, {-kBadgeInset, kBadgeInset}, {kBadgeSide, kBadgeSide});
    option.addComponent<ui::Image>().sprite = settings.inActiveSprite;
    text(tile, "Label", face.label, {look.labelSize, palette::text, ui::HorizontalAlign::Center, true}, {0.5f, 1},
         {0, -look.labelSize * 0.35f}, {look.tile.x, labelHeight});

    settings.controls.push_back(option.ref());
    settings.controls_BG.push_back(background.ref());
  }
  return buttons;
}

ui::Toggle& buildShowAtStartToggle(engine::Object& parent, presentation::Settings& settings,
                                   const ShowAtStartLook& look) {
  ui::Toggle& toggle = checkBox(parent, "ShowAtStart", look.label, look.anchor, look.at, look.size, look.labelSize);

  // The box shows what is stored before the binding is added: opening the
  // panel is not a choice, so it writes nothing.
  const core::Prefs prefs(parent.world().service<platform::PreferenceStore>());
  toggle.setIsOn(prefs.get(core::keys::ShowControl) == 1);  // shows or hides the tick too
  toggle.addBinding("Settings.ToggleForActivation", settings);
  settings.controlToggle = engine::refTo(toggle);
  return toggle;
}

}  // namespace scenes
