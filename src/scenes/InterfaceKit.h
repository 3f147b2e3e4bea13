#pragma once
// The interface pieces both scenes build with: the palette, texts, icons,
// labelled buttons and titled panels.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/World.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelMotion.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

namespace scenes {

// [the kit] -------------------------------------------------------------------
// Interface pieces both scenes build with. Sizes and positions are in
// reference pixels; `anchor` is both the anchor point in the parent and the
// element's pivot (Rect::anchorAt).
namespace interface_kit {

// The game's palette.
namespace palette {
inline constexpr engine::Color text = engine::Color::bytes(246, 248, 252);
inline constexpr engine::Color mutedText = engine::Color::bytes(168, 184, 212);
inline constexpr engine::Color gold = engine::Color::bytes(252, 198, 44);
inline constexpr engine::Color green = engine::Color::bytes(60, 172, 84);
inline constexpr engine::Color blue = engine::Color::bytes(48, 124, 220);
inline constexpr engine::Color red = engine::Color::bytes(214, 66, 58);
inline constexpr engine::Color orange = engine::Color::bytes(238, 138, 34);
inline constexpr engine::Color purple = engine::Color::bytes(134, 82, 206);
inline constexpr engine::Color slate = engine::Color::bytes(86, 100, 128);
inline constexpr engine::Color chip = engine::Color::bytes(16, 22, 38, 215);
}  // namespace palette

// Small pictures drawn in code, white on clear (an Image's colour tints them).
// Pointer is a dart with its tip up (rotate it to point elsewhere).
enum class Icon {
  Heart,
  Skip,
  Coin,
  Video,
  Camera,
  Wheel,
  Arrows,
  Tilt,
  Star,
  Check,
  Cross,
  Pause,
  Play,
  Home,
  Restart,
  Pointer
};
std::shared_ptr<const engine::UiTexture> iconTexture(Icon icon);
// A strip that fades from dark at the top to clear, behind the top band.
std::shared_ptr<const engine::UiTexture> topShadeTexture();

// A root object "Canvas" with a Canvas and a Rect.
engine::Object& buildCanvas(engine::World& world);

// An object with a Rect under `parent`.
engine::Object& element(engine::Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at,
                        glm::vec2 size);
// An object with a Rect filling `parent` (`margin` in from each edge).
engine::Object& filler(engine::Object& parent, const std::string& name, glm::vec2 margin = {0, 0});

// An Image on `object`: a rounded box of that size, or a flat colour with radius 0.
engine::ui::Image& roundedImage(engine::Object& object, glm::vec2 size, float radius, engine::Color color);
engine::ui::Image& iconImage(engine::Object& parent, const std::string& name, Icon icon, glm::vec2 anchor, glm::vec2 at,
                             float side, engine::Color color = palette::text);

struct TextLook {
  float fontSize = 40;
  engine::Color color = palette::text;
  engine::ui::HorizontalAlign align = engine::ui::HorizontalAlign::Center;
  bool bold = true;
};
// A text filling its rect, vertically centred.
engine::ui::Text& text(engine::Object& parent, const std::string& name, std::string content, const TextLook& look,
                       glm::vec2 anchor, glm::vec2 at, glm::vec2 size);

// A raised, rounded button in `color` with a bold label ("Label"), and an
// icon ("Icon") before it when one is given.
struct ButtonLook {
  engine::Color color = palette::green;
  float fontSize = 44;
  std::optional<Icon> icon;
};
engine::ui::Button& labelledButton(engine::Object& parent, const std::string& name, const std::string& label,
                                   const ButtonLook& look, glm::vec2 anchor, glm::vec2 at, glm::vec2 size);

// A tick box with its label after it: the whole row takes the tap. Its
// Toggle shows the tick ("Box/Checkmark") while on; it starts off.
engine::ui::Toggle& checkBox(engine::Object& parent, const std::string& name, const std::string& label,
                             glm::vec2 anchor, glm::vec2 at, glm::vec2 size, float fontSize = 36);

// A slider: a rounded track, the fill that its value stretches across it
// from the left, and a round handle at the value ("Track", "Fill", "Handle").
engine::ui::Slider& trackSlider(engine::Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at,
                                glm::vec2 size);

// A panel: an object with a Rect of the card's size, centred a little below
// the top band, and a PanelMotion; under it a soft shadow, the rounded card
// (which keeps presses from reaching what is under it) and a ribbon in
// `accent` across the top edge with the title ("Ribbon/Title"). Content goes
// on `object`, in the card's own coordinates. The object starts inactive.
struct Panel {
  engine::Object& object;
  engine::ui::PanelMotion& motion;
  engine::ui::Text& title;
};
// The height of the top band the panels keep clear of.
inline constexpr float kTopBandHeight = 112;

struct PanelLook {
  glm::vec2 size{1100, 640};
  engine::Color accent = palette::blue;
  engine::ui::Motion in, out;
  // Where it rests (Rect::anchorAt): by default centred in the room under the top band.
  glm::vec2 anchor{0.5f, 0.5f};
  glm::vec2 at{0, kTopBandHeight * 0.5f};
};
Panel titledPanel(engine::Object& canvas, const std::string& name, const std::string& title, const PanelLook& look);

// Motions to choose from.
engine::ui::Motion slide(engine::ui::Edge edge, float seconds, engine::ui::Easing easing);
engine::ui::Motion pop(float fromScale, float seconds, engine::ui::Easing easing);
engine::ui::Motion fade(float seconds);

}  // namespace interface_kit

}  // namespace scenes
