/*
 * Paints the interface's pictures from distance formulas and builds its widgets out of engine
 * objects. Small distance functions combine into icons, cards, buttons and shadows; a painter
 * turns the distance at each pixel centre into colour and alpha, and the textures are kept by name
 * so that repeated builds share them. The builders stack up in the same way: element and filler
 * make an object with a Rect, the image and text helpers put a component on one, and buttons,
 * sliders, tick boxes and panels are assembled from those. setRect needs the Rect to be there
 * already.
 */
#include "scenes/InterfaceKit.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/vehicle/OnScreenControls.h"
#include "presentation/UIAnimatorGame.h"
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <vector>

namespace scenes {
namespace interface_kit {
namespace {

using engine::Color;
using engine::Object;
using engine::UiTexture;
using glm::vec2;
namespace ui = engine::ui;

// [pictures] ------------------------------------------------------------------
// Everything is drawn from signed distances (negative inside), so edges come
// out antialiased at any size. Union is the smaller distance, a cut-out the
// larger of the shape and the cut's negation.

float coverage(float pixelDistance) { return std::clamp(0.5f - pixelDistance, 0.0f, 1.0f); }

// Measures to a box shrunk by the radius, then takes the radius off again, which rounds the
// corners. The length term counts outside that inner box, the min term inside it. With half (10,
// 10) and radius 4 the centre gives q = (-6, -6), so 0 - 6 - 4 = -10, its depth below the edge.
float roundBox(vec2 p, vec2 half, float radius) {
  const vec2 q = glm::abs(p) - half + vec2(radius);
  return glm::length(glm::max(q, vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
float circle(vec2 p, float radius) { return glm::length(p) - radius; }
float segment(vec2 p, vec2 a, vec2 b) {
  const vec2 pa = p - a, ba = b - a;
  // Clamping the projection keeps the nearest point between a and b, which gives strokes their
  // round ends. The two points must differ, or this is 0 / 0.
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h);
}
// The smallest distance to any of its segments, so joints come out round. Fewer than two points
// leave the huge starting value, and nothing is drawn.
float polyline(vec2 p, const std::vector<vec2>& points, float halfWidth) {
  float d = 1e9f;
  for (std::size_t i = 1; i < points.size(); ++i) d = std::min(d, segment(p, points[i - 1], points[i]));
  return d - halfWidth;
}
// Any simple polygon, convex or not.
float polygon(vec2 p, const std::vector<vec2>& v) {
  // d stays a squared distance until the return, which saves a root per edge. The first point is
  // read at once, so the list must not be empty.
  float d = glm::dot(p - v[0], p - v[0]);
  float sign = 1;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const vec2 e = v[j] - v[i], w = p - v[i];
    const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    // Flips the sign at each edge that a horizontal ray from p crosses; an odd number of flips
    // means inside. The tests take one end of the edge's height and leave out the other, so a
    // corner shared by two edges is not counted twice. The points may run either way round.
    const bool c1 = (p.y >= v[i].y), c2 = (p.y < v[j].y), c3 = (e.x * w.y > e.y * w.x);
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
  }
  return sign * std::sqrt(d);
}
// Since y runs down in the icons, a positive angle turns the point clockwise on screen.
vec2 rotated(vec2 p, float degrees) {
  const float r = glm::radians(degrees), c = std::cos(r), s = std::sin(r);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}
// Both end angles are included, so it takes at least two points: with one, the step divides by
// zero. Eight points from -75 to -25 degrees lie 50 / 7, about 7.1 degrees, apart.
std::vector<vec2> arc(float radius, float fromDegrees, float toDegrees, int points) {
  std::vector<vec2> out;
  for (int i = 0; i < points; ++i) {
    const float a =
        glm::radians(fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(i) / static_cast<float>(points - 1));
    out.push_back(radius * vec2(std::cos(a), std::sin(a)));
  }
  return out;
}
// Ten corners 36 degrees apart, outer and inner by turns. The first is at -90 degrees, which is
// straight up with y running down, so the star stands on two tips.
std::vector<vec2> star(float outer, float inner) {
  std::vector<vec2> out;
  for (int i = 0; i < 10; ++i) {
    const float a = glm::radians(-90.0f + 36.0f * static_cast<float>(i));
    out.push_back((i % 2 ? inner : outer) * vec2(std::cos(a), std::sin(a)));
  }
  return out;
}

// The icon's distance at p, in a square from -1 to 1 (y down).
float iconDistance(Icon icon, vec2 p) {
  switch (icon) {
    case Icon::Heart:
      return std::min({circle(p - vec2(-0.42f, -0.3f), 0.46f), circle(p - vec2(0.42f, -0.3f), 0.46f),
                       polygon(p, {{-0.84f, -0.12f}, {0.84f, -0.12f}, {0, 0.86f}})});
    case Icon::Skip:
      return std::min(polyline(p, {{-0.64f, -0.58f}, {-0.08f, 0}, {-0.64f, 0.58f}}, 0.15f),
                      polyline(p, {{0.04f, -0.58f}, {0.6f, 0}, {0.04f, 0.58f}}, 0.15f));
    // The cut is a ring from 0.71 to 0.81 of the square's half side, which leaves a disc with a
    // separate rim round it out to 0.95.
    case Icon::Coin: return std::max(circle(p, 0.95f), -(std::fabs(glm::length(p) - 0.76f) - 0.05f));
    case Icon::Video:
      return std::max(roundBox(p, {0.9f, 0.64f}, 0.22f), -polygon(p, {{-0.26f, -0.36f}, {0.42f, 0}, {-0.26f, 0.36f}}));
    case Icon::Camera: {
      // A camera body with its viewfinder hump on top and its lens cut out as a ring.
      const float body = std::min(roundBox(p - vec2(0, 0.12f), {0.9f, 0.58f}, 0.16f),
                                  roundBox(p - vec2(-0.2f, -0.52f), {0.3f, 0.16f}, 0.06f));
      const vec2 mid = p - vec2(0, 0.14f);
      const float lens = std::fabs(circle(mid, 0.26f)) - 0.08f;
      // The order matters: the hole of radius 0.44 is cut from the body first and the lens ring,
      // 0.18 to 0.34, is added afterwards. Cutting last would remove the ring as well.
      return std::min(std::max(body, -circle(mid, 0.44f)), lens);
    }
    case Icon::Wheel:
      // A rim from 0.65 to 0.91, a hub, and three spokes to the left, right and bottom.
      return std::min({std::fabs(glm::length(p) - 0.78f) - 0.13f, circle(p, 0.24f),
                       segment(p, {0, 0}, {-0.78f, 0}) - 0.1f, segment(p, {0, 0}, {0.78f, 0}) - 0.1f,
                       segment(p, {0, 0}, {0, 0.78f}) - 0.1f});
    case Icon::Arrows: {
      const vec2 l = p - vec2(-0.5f, 0), r = p - vec2(0.5f, 0);
      const float left = std::max(roundBox(l, {0.42f, 0.42f}, 0.12f),
                                  -polyline(l, {{0.1f, -0.22f}, {-0.1f, 0}, {0.1f, 0.22f}}, 0.07f));
      const float right = std::max(roundBox(r, {0.42f, 0.42f}, 0.12f),
                                   -polyline(r, {{-0.1f, -0.22f}, {0.1f, 0}, {-0.1f, 0.22f}}, 0.07f));
      return std::min(left, right);
    }
    case Icon::Tilt: {
      // Turning the sample point by -22 degrees turns the phone drawn from it by +22, clockwise on
      // screen. The two arcs are measured from p itself and so do not lean with it.
      const vec2 q = rotated(p, -22);
      const float phone =
          std::max(roundBox(q, {0.34f, 0.62f}, 0.1f), -roundBox(q - vec2(0, -0.02f), {0.24f, 0.46f}, 0.03f));
      return std::min({phone, polyline(p, arc(0.9f, -75, -25, 8), 0.06f), polyline(p, arc(0.9f, 105, 155, 8), 0.06f)});
    }
    case Icon::Star: return polygon(p, star(0.97f, 0.42f));
    case Icon::Check: return polyline(p, {{-0.62f, 0.02f}, {-0.18f, 0.46f}, {0.66f, -0.42f}}, 0.15f);
    case Icon::Cross:
      return std::min(segment(p, {-0.55f, -0.55f}, {0.55f, 0.55f}), segment(p, {-0.55f, 0.55f}, {0.55f, -0.55f})) -
             0.15f;
    case Icon::Pause:
      return std::min(roundBox(p - vec2(-0.3f, 0), {0.15f, 0.62f}, 0.06f),
                      roundBox(p - vec2(0.3f, 0), {0.15f, 0.62f}, 0.06f));
    // Taking 0.04 off the distance grows the triangle by that much and rounds its corners.
    case Icon::Play: return polygon(p, {{-0.5f, -0.68f}, {0.68f, 0}, {-0.5f, 0.68f}}) - 0.04f;
    case Icon::Home: {
      const float house = std::min(polygon(p, {{-0.92f, -0.02f}, {0, -0.86f}, {0.92f, -0.02f}}),
                                   roundBox(p - vec2(0, 0.38f), {0.6f, 0.46f}, 0.06f));
      return std::max(house, -roundBox(p - vec2(0, 0.62f), {0.16f, 0.26f}, 0.04f));
    }
    case Icon::Restart: {
      // The ring covers 288 degrees, from -60 to 228, and leaves a gap of 72 at the top for the
      // arrow head.
      const float ring = polyline(p, arc(0.62f, -60, 228, 40), 0.14f);
      const vec2 end = 0.62f * vec2(std::cos(glm::radians(-60.0f)), std::sin(glm::radians(-60.0f)));
      const vec2 ahead{std::sin(glm::radians(-60.0f)), -std::cos(glm::radians(-60.0f))};  // back along the ring
      const vec2 out = glm::normalize(end);
      // The tip lies 0.34 past the ring's -60 degree end, into the gap; the base sits 0.06 back
      // over the ring, so no slit shows between them, and reaches 0.3 to either side, wider than
      // the stroke's 0.14.
      const float head =
          polygon(p, {end + ahead * 0.34f, end - ahead * 0.06f + out * 0.3f, end - ahead * 0.06f - out * 0.3f});
      return std::min(ring, head);
    }
    case Icon::Pointer: return polygon(p, {{0, -0.92f}, {0.78f, 0.76f}, {0, 0.32f}, {-0.78f, 0.76f}}) - 0.04f;
  }
  // Reached only by a value outside the enum. 1 is well outside a shape, so such an icon is
  // painted fully clear.
  return 1;
}

// A texture painted pixel by pixel when it is first drawn: `colour(centre)`
// gives straight RGBA in 0..1. It is kept, so it captures by value; the
// pixels go once on the GPU, and it paints them again if they are wanted.
template <class Colour>
std::shared_ptr<UiTexture> paint(int width, int height, Colour colour) {
  auto t = std::make_shared<UiTexture>();
  // A size that rounds to zero still gives a texture of one pixel.
  t->width = std::max(width, 1);
  t->height = std::max(height, 1);
  t->rgba.clear();
  t->keepOnGpuOnly();
  // The painter runs after paint() has returned, so it holds the clamped size and the colour
  // function itself instead of referring to locals.
  t->painter = [w = t->width, h = t->height, colour](std::vector<std::uint8_t>& rgba) {
    rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Sampled at pixel centres: the first pixel asks for (0.5, 0.5). The clamp keeps each
        // channel within 0 to 255 once scaled, so the narrowing to a byte cannot wrap.
        const glm::vec4 c = glm::clamp(colour(vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)),
                                       glm::vec4(0), glm::vec4(1));
        std::uint8_t* out = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
        for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(std::lround(c[i] * 255.0f));
      }
  };
  t->version = engine::ui::freshTextureVersion();
  return t;
}

// Textures are made once per shape and size and shared by every build. Big
// ones are drawn at most kMaxTextureSide pixels on a side and stretched.
constexpr float kMaxTextureSide = 640;
// The factor is never above 1, so small shapes keep their full size, and the 1 in the max prevents
// a division by zero. A 1100 x 640 card gets 640 / 1100 = 0.58 and is painted at 640 x 372.
float textureScale(vec2 size, float maxSide = kMaxTextureSide) {
  return std::min(1.0f, maxSide / std::max({size.x, size.y, 1.0f}));
}

template <class Make>
std::shared_ptr<const UiTexture> cached(const std::string& key, Make make) {
  // This is a template and each lambda has its own type, so each calling function gets a map of
  // its own. The maps hold their textures until the program ends.
  static std::map<std::string, std::shared_ptr<const UiTexture>> textures;
  // A hit returns the stored texture without looking at make, so the key must name everything the
  // picture depends on. If make throws, the slot stays null and the next call tries again.
  auto& slot = textures[key];
  if (!slot) slot = make();
  return slot;
}
// Sizes are rounded to whole pixels, so 99.6 and 100.2 share the key part 100 and whichever is
// asked for first is painted for both.
std::string sizeKey(const char* kind, vec2 size, float radius) {
  return std::string(kind) + " " + std::to_string(std::lround(size.x)) + "x" + std::to_string(std::lround(size.y)) +
         " r" + std::to_string(std::lround(radius));
}

std::shared_ptr<const UiTexture> roundedTexture(vec2 size, float radius) {
  // cached() calls this lambda before it returns, if at all, so capturing by reference is enough
  // here; the painters below outlive the call and copy what they use.
  return cached(sizeKey("rounded", size, radius), [&] {
    // The radius shrinks by the same factor as the sides, so the corners regain their intended
    // size when the texture is stretched.
    const float s = textureScale(size);
    return ui::roundedPanelTexture(static_cast<int>(std::lround(size.x * s)), static_cast<int>(std::lround(size.y * s)),
                                   radius * s);
  });
}

// A card's soft shadow, for a rect kShadowMargin larger on every side than
// the card: a rounded box that fades out over kShadowBlur reference pixels
// round the card's edge, drawn small (it is all soft) and clear at its border.
constexpr float kShadowBlur = 36, kShadowMargin = kShadowBlur * 0.5f + 6;
std::shared_ptr<const UiTexture> shadowTexture(vec2 cardSize, float radius) {
  return cached(sizeKey("shadow", cardSize, radius), [&] {
    const vec2 size = cardSize + vec2(2 * kShadowMargin);
    // With the default 1100 x 640 card the rect is 1148 x 688, so the scale is about 0.11 and the
    // shadow is painted at 128 x 77.
    const float s = textureScale(size, 128);
    const vec2 px = glm::round(size * s), half = px * 0.5f, box = cardSize * 0.5f * s;
    return paint(static_cast<int>(px.x), static_cast<int>(px.y), [=](vec2 at) {
      const float d = roundBox(at - half, box, radius * s) / (kShadowBlur * s);  // -0.5..0.5 across the fade
      const float a = std::clamp(0.5f - d, 0.0f, 1.0f);
      // A smoothstep, to avoid visible bands where the fade begins and ends. On the card's edge a
      // is 0.5 and stays 0.5; 18 reference pixels outside it reaches 0, which leaves 6 clear
      // pixels of the 24 pixel margin.
      return glm::vec4(0, 0, 0, a * a * (3 - 2 * a));
    });
  });
}

// A card: a light rim round a dark blue body that darkens downwards (colours
// baked in; draw it untinted).
std::shared_ptr<const UiTexture> cardTexture(vec2 size) {
  constexpr float kRadius = 44, kRim = 6;
  return cached(sizeKey("card", size, kRadius), [&] {
    const float s = textureScale(size);
    // The shape is measured from the rounded size that the texture really has, so its edges meet
    // the texture's border.
    const vec2 px = glm::round(size * s), half = px * 0.5f;
    // The floor of 1.5 pixels keeps the rim visible when a very large card is scaled down.
    const float radius = kRadius * s, rim = std::max(kRim * s, 1.5f);
    const glm::vec4 top(46 / 255.0f, 60 / 255.0f, 94 / 255.0f, 1), bottom(24 / 255.0f, 32 / 255.0f, 54 / 255.0f, 1);
    const glm::vec4 rimColour(104 / 255.0f, 132 / 255.0f, 188 / 255.0f, 1);
    return paint(static_cast<int>(px.x), static_cast<int>(px.y), [=](vec2 at) {
      const vec2 p = at - half;
      const float outer = coverage(roundBox(p, half, radius));
      // The inner radius is smaller by the rim's width, 44 - 6 = 38 at full scale, so the rim is
      // equally wide round the corners.
      const float inner = coverage(roundBox(p, half - vec2(rim), std::max(radius - rim, 0.0f)));
      glm::vec4 c = glm::mix(rimColour, glm::mix(top, bottom, at.y / px.y), inner);
      // Only the outer edge sets the alpha. The inner edge merely blends rim into body, so both
      // stay opaque where they meet.
      c.a = outer;
      return c;
    });
  });
}

// A raised button: a face that shades a little downwards over a darker lip
// along its bottom edge. White, for the Image's colour to tint.
constexpr float kLipShare = 0.1f;  // of the button's height
std::shared_ptr<const UiTexture> buttonTexture(vec2 size) {
  // A button 100 high gets a radius of 30; from about 134 high the cap of 40 applies.
  const float radiusRef = std::min(size.y * 0.3f, 40.0f);
  return cached(sizeKey("button", size, radiusRef), [&] {
    const float s = textureScale(size);
    const vec2 px = glm::round(size * s), half = px * 0.5f;
    const float radius = radiusRef * s, lip = px.y * kLipShare;
    return paint(static_cast<int>(px.x), static_cast<int>(px.y), [=](vec2 at) {
      const vec2 p = at - half;
      const float shape = coverage(roundBox(p, half, radius));
      // Moved up by half the lip and made shorter by the same on each half, so the face keeps the
      // top edge and ends one lip above the bottom. At 100 pixels high the lip is 10 and the face
      // covers 0 to 90.
      const float face = coverage(roundBox(p - vec2(0, -lip * 0.5f), {half.x, half.y - lip * 0.5f}, radius));
      const float faceShade = 1.0f - 0.14f * (at.y / (px.y - lip));
      // The face runs from 1 at its top to 0.86 at its lower edge and the lip stays at 0.58, with
      // the face's coverage blending the two smoothly.
      const float shade = 0.58f + (faceShade - 0.58f) * face;
      return glm::vec4(shade, shade, shade, shape);
    });
  });
}

// Overwrites the whole placement that element() gave, for texts that must stretch with their
// parent. With the anchors at opposite corners the size is what is added to the parent's, so a
// negative one insets.
void setRect(Object& o, vec2 anchorMin, vec2 anchorMax, vec2 pivot, vec2 at, vec2 size) {
  auto& r = *o.getComponent<ui::Rect>();
  r.anchorMin = anchorMin;
  r.anchorMax = anchorMax;
  r.pivot = pivot;
  r.anchoredPosition = at;
  r.size = size;
}

}  // namespace

// A strip that fades from dark at the top to clear, behind the top band.
std::shared_ptr<const UiTexture> topShadeTexture() {
  return cached("top shade", [] {
    return paint(4, 64, [](vec2 at) {
      const float t = at.y / 64.0f;
      // Squaring makes the shade fall away quickly: 0.6 at the top, 0.15 half way down, 0 at the
      // bottom. Nothing varies across, so four pixels of width will do.
      return glm::vec4(0.04f, 0.06f, 0.1f, 0.6f * (1 - t) * (1 - t));
    });
  });
}

std::shared_ptr<const UiTexture> iconTexture(Icon icon) {
  // The key holds no size: one 160 pixel picture serves an icon at every size it is shown.
  return cached("icon " + std::to_string(static_cast<int>(icon)), [icon] {
    constexpr int kSide = 160;
    return paint(kSide, kSide, [icon](vec2 at) {
      const vec2 p = at / (kSide * 0.5f) - vec2(1);
      // The distance comes in units of half the side, so it is multiplied by 80 to get pixels.
      // Without that the edge would blur over much of the icon.
      return glm::vec4(1, 1, 1, coverage(iconDistance(icon, p) * kSide * 0.5f));
    });
  });
}

// The three makers fill Motion by position: kind, edge, starting scale, easing, seconds.
// Reordering its fields means changing all of them.
ui::Motion slide(ui::Edge edge, float seconds, ui::Easing easing) {
  return {ui::MotionKind::Slide, edge, 0, easing, seconds};
}
ui::Motion pop(float fromScale, float seconds, ui::Easing easing) {
  return {ui::MotionKind::Scale, ui::Edge::Left, fromScale, easing, seconds};
}
ui::Motion fade(float seconds) { return {ui::MotionKind::Fade, ui::Edge::Left, 0, ui::Easing::EaseOutCubic, seconds}; }

Object& buildCanvas(engine::World& world) {
  Object& canvas = world.createObject("Canvas");
  canvas.addComponent<ui::Canvas>();
  canvas.addComponent<ui::Rect>();
  return canvas;
}

Object& element(Object& parent, const std::string& name, vec2 anchor, vec2 at, vec2 size) {
  Object& o = parent.world().createObject(name, &parent);
  o.addComponent<ui::Rect>().anchorAt(anchor, at, size);
  return o;
}

Object& filler(Object& parent, const std::string& name, vec2 margin) {
  Object& o = parent.world().createObject(name, &parent);
  o.addComponent<ui::Rect>().stretch(margin);
  return o;
}

ui::Image& roundedImage(Object& object, vec2 size, float radius, Color color) {
  auto& image = object.addComponent<ui::Image>();
  // The size only chooses the texture. The object's Rect is left alone and decides how large it is
  // drawn, so the two should match or the corners look stretched.
  if (radius > 0) image.sprite = roundedTexture(size, radius);
  image.color = color;
  return image;
}

ui::Image& iconImage(Object& parent, const std::string& name, Icon icon, vec2 anchor, vec2 at, float side,
                     Color color) {
  auto& image = element(parent, name, anchor, at, {side, side}).addComponent<ui::Image>();
  image.sprite = iconTexture(icon);
  image.color = color;
  return image;
}

ui::Text& text(Object& parent, const std::string& name, std::string content, const TextLook& look, vec2 anchor, vec2 at,
               vec2 size) {
  auto& t = element(parent, name, anchor, at, size).addComponent<ui::Text>();
  t.text = std::move(content);
  t.fontSize = look.fontSize;
  t.color = look.color;
  t.align = look.align;
  t.verticalAlign = ui::VerticalAlign::Middle;
  t.setBold(look.bold);
  return t;
}

ui::Button& labelledButton(Object& parent, const std::string& name, const std::string& label, const ButtonLook& look,
                           vec2 anchor, vec2 at, vec2 size) {
  Object& o = element(parent, name, anchor, at, size);
  auto& face = o.addComponent<ui::Image>();
  face.sprite = buttonTexture(size);
  face.color = look.color;
  auto& button = o.addComponent<ui::Button>();

  // Icon and label sit on the face, above the lip.
  const float lip = size.y * kLipShare;
  const float iconSide = size.y * 0.48f;
  // A button with an icon alone ends here and has no "Label" child to look up.
  if (look.icon && label.empty()) {
    iconImage(o, "Icon", *look.icon, {0.5f, 0.5f}, {0, -lip * 0.5f}, iconSide);
    return button;
  }
  // Without an icon both margins are 0.22 of the height, so the label is centred.
  float left = size.y * 0.22f;
  const float right = size.y * 0.22f;
  if (look.icon) {
    iconImage(o, "Icon", *look.icon, {0, 0.5f}, {size.y * 0.26f, -lip * 0.5f}, iconSide);
    left = size.y * 0.26f + iconSide + 4;
  }
  auto& t = text(o, "Label", label, {look.fontSize, palette::text, ui::HorizontalAlign::Center, true}, {0.5f, 0.5f},
                 {0, 0}, {0, 0});
  // Replaces the zero size given above by the button's area less the margins and the lip. For a
  // 300 x 100 button with an icon, left is 26 + 48 + 4 = 78 and right 22: the label is 200 wide,
  // its centre moves 28 to the right, and it spans 78 to 278.
  setRect(t.object(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {(left - right) * 0.5f, -lip * 0.5f}, {-(left + right), -lip});
  return button;
}

Panel titledPanel(Object& canvas, const std::string& name, const std::string& title, const PanelLook& look) {
  Object& o = element(canvas, name, look.anchor, look.at, look.size);
  auto& shadow =
      element(o, "Shadow", {0.5f, 0.5f}, {0, 16}, look.size + vec2(2 * kShadowMargin)).addComponent<ui::Image>();
  // The radius must equal kRadius in cardTexture, or the shadow would not follow the card's
  // corners.
  shadow.sprite = shadowTexture(look.size, 44);
  shadow.color = Color{1, 1, 1, 0.55f};
  auto& card = filler(o, "Card").addComponent<ui::Image>();
  card.sprite = cardTexture(look.size);
  card.blocksPointer = true;

  // Wide enough for the title: bold capitals run about 0.76 of the font size each.
  constexpr float kTitleSize = 50;
  const float titleWidth = static_cast<float>(title.size()) * kTitleSize * 0.76f + 110;
  // At the default width of 1100, a title of 8 characters needs 8 * 38 + 110 = 414 and the half
  // width of 550 wins; one of 14 needs 642 and gets it. The limits are 420 and 980. The panel must
  // be at least 540 wide, because clamp needs its lower limit to be no higher than the upper.
  const vec2 ribbonSize{std::clamp(std::max(look.size.x * 0.5f, titleWidth), 420.0f, look.size.x - 120), 100};
  // The anchor is the ribbon's pivot too, its top centre, so moving up by half its height leaves
  // it half above the card's edge and half below.
  Object& ribbon = element(o, "Ribbon", {0.5f, 0}, {0, -ribbonSize.y * 0.5f}, ribbonSize);
  auto& band = ribbon.addComponent<ui::Image>();
  band.sprite = buttonTexture(ribbonSize);
  band.color = look.accent;
  auto& heading = text(ribbon, "Title", title, {kTitleSize, palette::text, ui::HorizontalAlign::Center, true},
                       {0.5f, 0.5f}, {0, 0}, {0, 0});
  setRect(heading.object(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -ribbonSize.y * kLipShare * 0.5f},
          {-40, -ribbonSize.y * kLipShare});

  auto& motion = o.addComponent<ui::PanelMotion>();
  motion.in = look.in;
  motion.out = look.out;
  o.setActive(false);
  // The panel is returned as references, usable only while its object exists.
  return {o, motion, heading};
}

ui::Slider& trackSlider(Object& parent, const std::string& name, vec2 anchor, vec2 at, vec2 size) {
  constexpr float kTrackHeight = 14;
  constexpr float kHandleSide = 40;
  Object& bar = element(parent, name, anchor, at, size);
  auto& slider = bar.addComponent<ui::Slider>();
  roundedImage(element(bar, "Track", {0.5f, 0.5f}, {0, 0}, {size.x, kTrackHeight}), {size.x, kTrackHeight},
               kTrackHeight * 0.5f, palette::slate);
  Object& fill = element(bar, "Fill", {0, 0.5f}, {0, 0}, {0, kTrackHeight});
  // Drawn flat, with radius 0, because the slider changes this width: corners baked into a texture
  // would be stretched along with it.
  roundedImage(fill, {0, kTrackHeight}, 0, palette::gold);
  slider.fillRect = engine::refTo(*fill.getComponent<ui::Rect>());
  Object& handle = element(bar, "Handle", {0, 0.5f}, {0, 0}, {kHandleSide, kHandleSide});
  // Has to follow element(), which made the left anchor the pivot as well; the handle would
  // otherwise start at the value instead of straddling it.
  handle.getComponent<ui::Rect>()->pivot = {0.5f, 0.5f};  // centred on the value
  handle.addComponent<ui::Image>().sprite = ui::circleTexture(static_cast<int>(kHandleSide));
  slider.handleRect = engine::refTo(*handle.getComponent<ui::Rect>());
  return slider;
}

ui::Toggle& checkBox(engine::Object& parent, const std::string& name, const std::string& label, glm::vec2 anchor,
                     glm::vec2 at, glm::vec2 size, float fontSize) {
  engine::Object& row = element(parent, name, anchor, at, size);
  auto& toggle = row.addComponent<ui::Toggle>();
  // In a row 50 high the box is 40, the tick's square 32 inside an inset of 4, and the label
  // starts at 40 + 24 = 64 and takes the rest of the width.
  const float side = size.y * 0.8f;
  engine::Object& box = element(row, "Box", {0, 0.5f}, {0, 0}, {side, side});
  roundedImage(box, {side, side}, side * 0.24f, engine::Color::bytes(236, 240, 248));
  const float inset = side * 0.1f;
  engine::Object& tick = filler(box, "Checkmark", {inset, inset});
  roundedImage(tick, {side - 2 * inset, side - 2 * inset}, side * 0.17f, palette::green);
  iconImage(tick, "Tick", Icon::Check, {0.5f, 0.5f}, {0, 0}, side * 0.62f);
  toggle.checkmark = tick.ref();
  // Matches the toggle's initial off state. The white tick is a child of this square, so the two
  // appear and vanish together.
  tick.setActive(false);
  TextLook look;
  look.fontSize = fontSize;
  look.align = ui::HorizontalAlign::Left;
  look.bold = false;
  text(row, "Label", label, look, {0, 0.5f}, {side + 24, 0}, {size.x - side - 24, side});
  return toggle;
}

}  // namespace interface_kit

}  // namespace scenes
