/*
 * Holds the geometry that the interface layout relies on: affine inversion, anchoring shorthands,
 * point tests and the scale from canvas to window. The corners and point tests read the map and
 * size written by the last layout, so they are only as current as that pass. A Canvas adds itself
 * to one process-wide list when constructed and leaves it when destroyed; the layout picks its
 * canvases from there.
 */
#include "engine/ui/Rect.h"

#include <algorithm>
#include <cmath>

#include "engine/Object.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine::ui {

bool Affine2::invert(Affine2& out) const {
  const float det = xAxis.x * yAxis.y - yAxis.x * xAxis.y;
  // Written as a negation so that a NaN determinant is refused too; out is left untouched on
  // failure.
  if (!(std::fabs(det) > 1e-12f)) return false;
  const float inv = 1.0f / det;
  out.xAxis = glm::vec2(yAxis.y, -xAxis.y) * inv;
  out.yAxis = glm::vec2(-yAxis.x, xAxis.x) * inv;
  // Chosen so that origin maps back to zero: for scale 2 and origin (10, 0), the inverse has scale
  // 0.5 and origin (-5, 0).
  out.origin = -(out.xAxis * origin.x + out.yAxis * origin.y);
  return true;
}

Affine2 Affine2::rotationDegrees(float degrees) {
  // y points down, so this standard matrix turns clockwise on screen.
  const float r = glm::radians(degrees);
  const float c = std::cos(r), s = std::sin(r);
  return {{c, s}, {-s, c}, {0, 0}};
}

Rect& Rect::anchorAt(glm::vec2 anchor, glm::vec2 position, glm::vec2 rectSize) {
  anchorMin = anchorMax = pivot = anchor;
  anchoredPosition = position;
  size = rectSize;
  return *this;
}

Rect& Rect::stretch(glm::vec2 margin) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  anchoredPosition = {0, 0};
  size = -2.0f * margin;
  return *this;
}

// With size 100 and position 0, moving the pivot from 0 to 0.5 shifts the position by 50, and the
// top left stays at 50 - 0.5 * 100 = 0.
Rect& Rect::pivotInPlace(glm::vec2 newPivot) {
  // The rect's top left lies at the anchor box's corner + anchoredPosition -
  // pivot * size, whatever the box's size: shift the position by what the
  // pivot's move takes away.
  anchoredPosition += (newPivot - pivot) * size;
  pivot = newPivot;
  return *this;
}

void Rect::worldCorners(glm::vec2 out[4]) const {
  out[0] = world_.apply({0, 0});
  out[1] = world_.apply({layoutSize_.x, 0});
  out[2] = world_.apply(layoutSize_);
  out[3] = world_.apply({0, layoutSize_.y});
}

bool Rect::toLocal(glm::vec2 windowPoint, glm::vec2& local) const {
  Affine2 inverse;
  if (!world_.invert(inverse)) return false;
  local = inverse.apply(windowPoint);
  return true;
}

bool Rect::containsWindowPoint(glm::vec2 p) const {
  glm::vec2 local;
  if (!toLocal(p, local)) return false;
  return local.x >= 0 && local.y >= 0 && local.x <= layoutSize_.x && local.y <= layoutSize_.y;
}

const Rect::Parts& Rect::parts() const {
  const auto& components = object().components();
  // A changed component count is the only sign of a stale cache. On a rescan the first component
  // of each kind wins.
  if (components.size() != partsSeen_) {
    parts_ = Parts{};
    for (const auto& c : components) {
      Component* p = c.get();
      if (!parts_.text) parts_.text = dynamic_cast<Text*>(p);
      if (!parts_.image) parts_.image = dynamic_cast<Image*>(p);
      if (!parts_.button) parts_.button = dynamic_cast<Button*>(p);
      if (!parts_.toggle) parts_.toggle = dynamic_cast<Toggle*>(p);
      if (!parts_.slider) parts_.slider = dynamic_cast<Slider*>(p);
      if (!parts_.group) parts_.group = dynamic_cast<OpacityGroup*>(p);
    }
    partsSeen_ = components.size();
  }
  return parts_;
}

void Rect::describe(ClassBuilder<Rect>& c) {
  c.name("Rect");
  CURBSIDE_FIELD(c, rotation);
}
CURBSIDE_REGISTER_CLASS(Rect)

// [canvas] --------------------------------------------------------------------

namespace {
std::vector<Canvas*>& canvases() {
  static std::vector<Canvas*> list;
  return list;
}
std::uint64_t nextCanvasIndex = 0;
}  // namespace

Canvas::Canvas() : creation_(nextCanvasIndex++) { canvases().push_back(this); }
Canvas::~Canvas() { std::erase(canvases(), this); }
const std::vector<Canvas*>& Canvas::all() { return canvases(); }

float Canvas::scaleFor(glm::vec2 windowSize) const {
  // Sizes below 1 are raised to 1 so that the divisions and logarithms stay finite. With the
  // default reference and blend, a 3840x1080 window gives exp(0.5 * ln 2), about 1.414.
  const float w = std::max(windowSize.x, 1.0f), h = std::max(windowSize.y, 1.0f);
  const float rw = std::max(referenceSize.x, 1.0f), rh = std::max(referenceSize.y, 1.0f);
  const float m = std::clamp(matchBlend, 0.0f, 1.0f);
  return std::exp((1.0f - m) * std::log(w / rw) + m * std::log(h / rh));
}

void Canvas::describe(ClassBuilder<Canvas>& c) {
  c.name("Canvas");
  CURBSIDE_FIELD(c, matchBlend);
  CURBSIDE_FIELD(c, sortOrder);
}
CURBSIDE_REGISTER_CLASS(Canvas)

void OpacityGroup::describe(ClassBuilder<OpacityGroup>& c) {
  c.name("OpacityGroup");
  CURBSIDE_FIELD(c, alpha);
  CURBSIDE_FIELD(c, interactable);
  CURBSIDE_FIELD(c, receivesPointer);
}
CURBSIDE_REGISTER_CLASS(OpacityGroup)

}  // namespace engine::ui
