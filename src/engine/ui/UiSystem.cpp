/*
 * Lays out the canvases of a world, routes pointers to controls and builds the frame's triangle
 * list. Both phases share one recursive walk: input lays out without emitting and collects hit
 * entries, from which deliver captures a control for a pressed pointer; late lays out again and
 * emits images and text into list_. The walk's depth-first order sets the drawing order and, read
 * backwards, the hit order. The emitters append to the batch opened last, so beginTriangles must
 * come before any vertices.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Object.h"
#include "engine/World.h"
#include "engine/input/InputState.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {

// The Rect of an object, found by class rather than by a cast per component.
Rect* rectOf(const Object& o) {
  const ClassInfo* rectClass = classInfoOf<Rect>();
  for (const auto& c : o.components())
    if (c->classInfo() == rectClass) return static_cast<Rect*>(c.get());
  return nullptr;
}

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

UiSystem::UiSystem() { white_.version = freshTextureVersion(); }
UiSystem::~UiSystem() = default;

glm::vec2 UiSystem::windowSize(const World& world) const {
  glm::vec2 size = windowSize_;
  if (const InputState* input = world.findService<InputState>()) size = input->windowSize;
  return glm::max(size, glm::vec2(1, 1));
}

// [layout] --------------------------------------------------------------------

float UiSystem::canvasScale(const Canvas& canvas, glm::vec2 size, float interfaceScale) {
  // The last two terms cap the scale so that the canvas is not laid out smaller than
  // kLeastCanvasShare of its reference on either axis, however large the interface scale. If least
  // came to 960x540, a 1920x1080 window would allow a scale of at most 2.
  const glm::vec2 window = glm::max(size, glm::vec2(1, 1));
  const glm::vec2 least = glm::max(canvas.referenceSize, glm::vec2(1, 1)) * kLeastCanvasShare;
  return std::min({canvas.scaleFor(window) * interfaceScale, window.x / least.x, window.y / least.y});
}

void UiSystem::setInterfaceScale(float scale) { interfaceScale_ = std::isfinite(scale) && scale > 0 ? scale : 1.0f; }

void UiSystem::collectCanvases(World& world) {
  // Canvas::all spans every world, so canvases of other worlds are filtered out here, along with
  // those on child objects, which visit treats as ordinary elements.
  canvases_.clear();
  for (Canvas* c : Canvas::all())
    if (&c->world() == &world && !c->object().parent() && c->object().activeInHierarchy() &&
        !c->object().markedForDestroy())
      canvases_.push_back(c);
  std::sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->creationIndex() < b->creationIndex();
  });
}

void UiSystem::layout(World& world, bool emit) {
  layoutWindow_ = windowSize(world);
  collectCanvases(world);
  // Refilled only when emit is false, so after a drawing pass the list stays empty until the next
  // input.
  hits_.clear();
  for (Canvas* canvas : canvases_) {
    const float scale = canvasScale(*canvas, layoutWindow_, interfaceScale_);
    canvas->scale_ = scale;
    canvas->size_ = layoutWindow_ / scale;
    visit(canvas->object(), Affine2::scaling({scale, scale}), canvas->size_, Walk{}, emit, scale,
          rectOf(canvas->object()));
  }
}

// Walk is taken by value, so a group's alpha and flags reach the object's descendants but not its
// siblings. A forced rect, the canvas root's own, fills the parent size and its anchors are
// ignored.
void UiSystem::visit(Object& object, const Affine2& parentMap, glm::vec2 parentSize, Walk walk, bool emit,
                     float canvasScale, Rect* forcedRect) {
  if (!object.activeInHierarchy()) return;
  Affine2 map = parentMap;
  glm::vec2 size = parentSize;
  Rect* rect = forcedRect ? forcedRect : rectOf(object);
  if (rect && !forcedRect) {
    const glm::vec2 boxMin = rect->anchorMin * parentSize, boxMax = rect->anchorMax * parentSize;
    // Held at zero or above, since margins wider than the parent would give a negative size.
    // Anchors 0 and 1 in a 1920 wide parent with size -40 give 1880.
    size = glm::max(boxMax - boxMin + rect->size, glm::vec2(0, 0));
    const glm::vec2 pivotAt = boxMin + (boxMax - boxMin) * rect->pivot + rect->anchoredPosition + rect->offset;
    // Applied right to left: the pivot is brought to zero, scale and rotation act about it, then
    // it moves to its place. A centred, unrotated 100x100 rect in a 1920x1080 parent gets its top
    // left at (960 - 50, 540 - 50) = (910, 490).
    map = parentMap * Affine2::translation(pivotAt) * Affine2::rotationDegrees(rect->rotation) *
          Affine2::scaling(rect->scale) * Affine2::translation(-rect->pivot * size);
  }
  if (rect) {
    rect->world_ = map;
    rect->layoutSize_ = size;
  }
  if (!rect) {
    for (Object* child : object.children()) visit(*child, map, size, walk, emit, canvasScale, nullptr);
    return;
  }

  const Rect::Parts& parts = rect->parts();
  if (const OpacityGroup* g = parts.group) {
    // A NaN alpha hides the group instead of spreading down the tree; two nested groups at 0.5
    // leave 0.25.
    walk.alpha *= std::clamp(std::isnan(g->alpha) ? 0.0f : g->alpha, 0.0f, 1.0f);
    walk.interactable = walk.interactable && g->interactable;
    walk.receives = walk.receives && g->receivesPointer;
  }
  rect->groupsInteractable_ = walk.interactable;

  if (emit) {
    if (parts.slider) parts.slider->placeGraphics();
    if (parts.image) {
      Color c = parts.image->color;
      if (parts.button) c = times(c, parts.button->tint(walk.interactable));
      c.a *= walk.alpha;
      emitImage(*rect, *parts.image, c);
    }
    if (parts.text) emitText(*rect, *parts.text, walk.alpha, canvasScale);
  } else {
    if (parts.toggle) parts.toggle->settle();
    if (parts.slider) parts.slider->settle();
    // Neither condition can recover further down, so a group at alpha 0 or without receivesPointer
    // takes its whole subtree out of hit testing.
    if (walk.receives && walk.alpha > 0) {
      // One entry per element: the control if it has one, else a blocking image.
      if (parts.button)
        hits_.push_back({rect, HitKind::Button, walk.interactable && parts.button->interactable});
      else if (parts.toggle)
        hits_.push_back({rect, HitKind::Toggle, walk.interactable && parts.toggle->interactable});
      else if (parts.slider)
        hits_.push_back({rect, HitKind::Slider, walk.interactable && parts.slider->interactable});
      else if (parts.image && parts.image->blocksPointer)
        hits_.push_back({rect, HitKind::Blocker, false});
    }
  }
  for (Object* child : object.children()) visit(*child, map, size, walk, emit, canvasScale, nullptr);
}

// [input] ---------------------------------------------------------------------

void UiSystem::input(World& world) {
  InputState* input = world.findService<InputState>();
  layout(world, false);
  if (input) deliver(world, *input);
}

const UiSystem::HitNode* UiSystem::hitTest(glm::vec2 point) const {
  // Reads the list from its end, so the element drawn last is found first. A blocker ends the
  // search, while a control that is not interactable lets the point through to what lies below.
  // Activity is checked again because a callback for an earlier pointer may have switched the
  // object off since the layout.
  for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
    if (!it->rect->object().activeInHierarchy() || !it->rect->containsWindowPoint(point)) continue;
    if (it->kind == HitKind::Blocker) return nullptr;
    if (it->interactable) return &*it;
  }
  return nullptr;
}

namespace {
bool controlInteractable(const Rect& rect, const Rect::Parts& parts) {
  if (!rect.object().activeInHierarchy() || !rect.groupsInteractable()) return false;
  if (parts.button) return parts.button->interactable;
  if (parts.toggle) return parts.toggle->interactable;
  if (parts.slider) return parts.slider->interactable;
  return false;
}
}  // namespace

void UiSystem::deliver(World& /*world*/, const InputState& input) {
  // Held is worked out afresh each frame from the pointers that are down.
  for (const Capture& c : captures_)
    if (Rect* r = c.rect.get(); r && r->parts().button) r->parts().button->held_ = false;

  // Captures of pointers that went away without a release end quietly.
  std::erase_if(captures_, [&](const Capture& c) {
    return std::none_of(input.pointers.begin(), input.pointers.end(),
                        [&](const Pointer& p) { return p.id == c.pointer; });
  });

  for (const Pointer& p : input.pointers) {
    if (p.pressed) {
      // A new press replaces a capture left under the same pointer id. Pressing over no control
      // captures nothing, so sliding onto a button afterwards does not press it.
      std::erase_if(captures_, [&](const Capture& c) { return c.pointer == p.id; });
      if (const HitNode* hit = hitTest(p.position))
        captures_.push_back(Capture{p.id, hit->rect->refAs(hit->rect), hit->kind});
    }
    auto capture =
        std::find_if(captures_.begin(), captures_.end(), [&](const Capture& c) { return c.pointer == p.id; });
    if (capture == captures_.end()) continue;
    Rect* rect = capture->rect.get();
    const HitKind kind = capture->kind;
    const bool ending = p.released || !p.down;
    if (ending) captures_.erase(capture);  // before any callback, which may add or end others
    // A control destroyed or disabled during a press loses its capture for good; enabling it again
    // before the release does not revive the press.
    if (!rect || !controlInteractable(*rect, rect->parts())) {
      if (!ending) std::erase_if(captures_, [&](const Capture& c) { return c.pointer == p.id; });
      continue;
    }
    const Rect::Parts& parts = rect->parts();
    const bool inside = rect->containsWindowPoint(p.position);
    switch (kind) {
      case HitKind::Button:
        // Dragging off the button drops the held flag and dragging back restores it, but the press
        // itself needs a release inside.
        if (!ending && inside) parts.button->held_ = true;
        if (p.released && inside) parts.button->press();
        break;
      case HitKind::Toggle:
        if (p.released && inside) parts.toggle->setIsOn(!parts.toggle->isOn());
        break;
      case HitKind::Slider: {
        glm::vec2 local;
        // There is no inside test, so a drag goes on past the ends: with width 200, x = 50 gives
        // 0.25 and x = 250 passes on 1.25.
        if (rect->toLocal(p.position, local) && rect->layoutSize().x > 0)
          parts.slider->setNormalizedValue(local.x / rect->layoutSize().x);
        break;
      }
      case HitKind::Blocker: break;
    }
  }
}

// [drawing] -------------------------------------------------------------------

void UiSystem::late(World& world) { build(world); }

void UiSystem::build(World& world) {
  fonts_.trim();  // the previous list is no longer drawn
  list_.clear();
  // Has to come first: textureIndex returns 0 for a null texture, and that must mean white.
  list_.textures.push_back(&white_);
  layout(world, true);
}

std::uint32_t UiSystem::textureIndex(const UiTexture* texture) {
  if (!texture) return 0;
  for (std::size_t i = 0; i < list_.textures.size(); ++i)
    if (list_.textures[i] == texture) return static_cast<std::uint32_t>(i);
  list_.textures.push_back(texture);
  return static_cast<std::uint32_t>(list_.textures.size() - 1);
}

void UiSystem::beginTriangles(const UiTexture* texture) {
  const std::uint32_t index = textureIndex(texture);
  // Only the last batch can be extended, since joining an earlier one would change the drawing
  // order; textures A, B, A make three batches.
  if (list_.batches.empty() || list_.batches.back().texture != index)
    list_.batches.push_back(UiBatch{index, static_cast<std::uint32_t>(list_.indices.size()), 0});
}

void UiSystem::addQuad(const Affine2& map, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                       Color color) {
  const auto base = static_cast<std::uint32_t>(list_.vertices.size());
  list_.vertices.push_back({map.apply(min), uvMin, color});
  list_.vertices.push_back({map.apply({max.x, min.y}), {uvMax.x, uvMin.y}, color});
  list_.vertices.push_back({map.apply(max), uvMax, color});
  list_.vertices.push_back({map.apply({min.x, max.y}), {uvMin.x, uvMax.y}, color});
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list_.indices.push_back(base + i);
  list_.batches.back().indexCount += 6;
}

void UiSystem::emitImage(const Rect& rect, const Image& image, Color color) {
  const float fill = image.fillAmount();
  const glm::vec2 size = rect.layoutSize();
  // These exits come before beginTriangles, so an image that draws nothing leaves no empty batch.
  if (color.a <= 0 || size.x <= 0 || size.y <= 0) return;
  if (image.fillMethod != FillMethod::None && fill <= 0) return;
  beginTriangles(image.sprite.get());
  const Affine2& map = rect.worldMap();

  if (image.fillMethod == FillMethod::None || fill >= 1) {
    addQuad(map, {0, 0}, size, {0, 0}, {1, 1}, color);
    return;
  }
  if (image.fillMethod == FillMethod::Horizontal) {
    // The texture is cut by the same share as the quad, so the picture is uncovered, not squeezed:
    // at width 200 and fill 0.25 from the right, x runs from 150 to 200 and u from 0.75 to 1.
    if (image.fillOrigin == FillOrigin::Left)
      addQuad(map, {0, 0}, {size.x * fill, size.y}, {0, 0}, {fill, 1}, color);
    else
      addQuad(map, {size.x * (1 - fill), 0}, size, {1 - fill, 0}, {1, 1}, color);
    return;
  }

  // Radial: a fan from the centre through the top centre, the corners passed
  // and the point at the fill's angle, all in the rect's 0..1 square.
  const float side = image.clockwise ? 1.0f : -1.0f;
  const auto onEdge = [side](float degrees) {
    const float r = glm::radians(degrees);
    const glm::vec2 d{side * std::sin(r), -std::cos(r)};
    // Dividing by the larger component pushes the direction out to the square's border: 0 degrees
    // is the top centre, and 45 degrees clockwise is the corner (1, 0).
    const float m = std::max(std::fabs(d.x), std::fabs(d.y));
    return glm::vec2(0.5f, 0.5f) + d * (0.5f / m);
  };
  const auto vertex = [&](glm::vec2 unit) { return UiVertex{map.apply(unit * size), unit, color}; };
  const float end = fill * 360.0f;
  const auto centre = static_cast<std::uint32_t>(list_.vertices.size());
  list_.vertices.push_back(vertex({0.5f, 0.5f}));
  list_.vertices.push_back(vertex({0.5f, 0.0f}));
  for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
    // A half fill ends at 180 degrees and passes the corners at 45 and 135, giving five vertices
    // and three triangles. An end exactly on a corner stops here, since the final vertex lands
    // there anyway.
    if (corner >= end) break;
    list_.vertices.push_back(vertex(onEdge(corner)));
  }
  list_.vertices.push_back(vertex(onEdge(end)));
  const auto last = static_cast<std::uint32_t>(list_.vertices.size() - 1);
  for (std::uint32_t i = centre + 1; i < last; ++i) {
    list_.indices.push_back(centre);
    list_.indices.push_back(i);
    list_.indices.push_back(i + 1);
    list_.batches.back().indexCount += 3;
  }
}

const std::vector<GlyphQuad>& UiSystem::laidOut(Text& text, const FontAtlas& atlas, glm::vec2 box) {
  Text::Layout& cache = text.layout_;
  const float unitsPerPixel = text.fontSize / static_cast<float>(atlas.pixelSize());
  const TextStyle style = text.style();
  const bool same = cache.valid && cache.unitsPerPixel == unitsPerPixel && cache.box == box && cache.style == style &&
                    cache.text == text.text;
  if (same) return cache.glyphs;
  cache.glyphs.clear();
  layoutText(atlas, unitsPerPixel, text.text, style, box, cache.glyphs, lines_);
  cache.text = text.text;  // reuses its buffer while the text is no longer than before
  cache.unitsPerPixel = unitsPerPixel;
  cache.style = style;
  cache.box = box;
  cache.valid = true;
  return cache.glyphs;
}

void UiSystem::emitText(const Rect& rect, Text& text, float alpha, float canvasScale) {
  if (text.text.empty() || !(text.fontSize > 0)) return;
  Color color = text.color;
  color.a *= alpha;
  if (color.a <= 0) return;
  // At 36 reference pixels and a scale of 2/3 the glyphs are baked at 24 pixels; the floor of 1
  // covers tiny sizes.
  const int pixels = std::max(1, static_cast<int>(std::lround(text.fontSize * canvasScale)));
  if (text.atlasStamp_ != fonts_.stamp() || text.atlasPixels_ != pixels) {
    text.atlas_ = fonts_.atlas(text.font_, pixels);
    // Stored even when no atlas came back, so a failed lookup is not repeated until the stamp,
    // size or font changes.
    text.atlasStamp_ = fonts_.stamp();
    text.atlasPixels_ = pixels;
    text.layout_.valid = false;  // its glyphs were placed with another atlas
  }
  if (!text.atlas_) return;
  const FontAtlas& atlas = *text.atlas_;
  const std::vector<GlyphQuad>& glyphs = laidOut(text, atlas, rect.layoutSize());
  if (glyphs.empty()) return;
  beginTriangles(&atlas.texture());
  for (const GlyphQuad& q : glyphs) addQuad(rect.worldMap(), q.min, q.max, q.uvMin, q.uvMax, color);
}

// [report] --------------------------------------------------------------------

std::vector<std::pair<std::string, std::string>> UiSystem::activeTexts(const World& world) {
  // One entry per Text on an active object, whether or not it can be seen: alpha, empty strings
  // and canvases play no part.
  std::vector<std::pair<std::string, std::string>> out;
  for (const Object* o : world.objects()) {
    if (!o->activeInHierarchy()) continue;
    for (const auto& c : o->components())
      if (const auto* t = dynamic_cast<const Text*>(c.get())) out.emplace_back(o->path(), t->text);
  }
  return out;
}

}  // namespace engine::ui
