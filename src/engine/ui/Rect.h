#pragma once
// The interface's layout: a Canvas on a root object, and a Rect on every
// element under it.
//
// Canvas space: the interface is laid out for a 1920x1080 landscape
// reference in "reference pixels", x right, y DOWN, origin at the top left,
// like the window. The canvas turns reference pixels into window pixels with
// one uniform scale, the geometric mean of the width and height ratios
// (matchBlend 0.5: half width, half height in log space):
//   scale = exp((1 - m) * ln(w / 1920) + m * ln(h / 1080))
// so a 1280x720 window gives 2/3, and a 2400x1080 phone 1.118: the canvas is
// then 2147x966 reference pixels, wider than the reference, and anchored
// elements spread out to its edges. m = 0 matches the width only, 1 the height.
//
// A Rect sits in its parent's rect (the canvas for the top level):
//  - anchorMin / anchorMax: corners of the anchor box, 0..1 of the parent's
//    rect ((0,0) its top left, (1,1) its bottom right);
//  - size: added to the anchor box's size (with anchorMin == anchorMax, the
//    plain width and height; with a stretched anchor, a margin: (-40, 0) is
//    20 in from each side);
//  - pivot: 0..1 of the rect itself, the point that the anchored position
//    places, and the centre of scale and rotation;
//  - anchoredPosition: from the pivot's place in the anchor box, in
//    reference pixels (positive y moves down);
//  - offset, scale, rotation: an extra pose on top of the layout that panel
//    motion drives; rotation in degrees, positive turns clockwise on screen.
// The world pose composes through every parent Rect, so children follow their
// panel. Hierarchy order is drawing order: later siblings are drawn on top
// and are hit first. Objects inactive in the hierarchy are neither drawn nor
// hit. An object under the canvas without a Rect passes its parent's rect on.
//
// OpacityGroup: on any element, applies to it and everything under it: alpha
// multiplies down nested groups, interactable and receivesPointer are ANDed.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ClassInfo.h"
#include "engine/Component.h"

namespace engine::ui {

// A 2D affine map: p -> origin + xAxis * p.x + yAxis * p.y.
struct Affine2 {
  glm::vec2 xAxis{1, 0};
  glm::vec2 yAxis{0, 1};
  glm::vec2 origin{0, 0};

  glm::vec2 apply(glm::vec2 p) const { return origin + xAxis * p.x + yAxis * p.y; }
  Affine2 operator*(const Affine2& inner) const {  // this after inner
    return {xAxis * inner.xAxis.x + yAxis * inner.xAxis.y, xAxis * inner.yAxis.x + yAxis * inner.yAxis.y,
            apply(inner.origin)};
  }
  // False when the map squashes everything onto a line or a point (scale 0).
  bool invert(Affine2& out) const;
  static Affine2 translation(glm::vec2 t) { return {{1, 0}, {0, 1}, t}; }
  static Affine2 scaling(glm::vec2 s) { return {{s.x, 0}, {0, s.y}, {0, 0}}; }
  static Affine2 rotationDegrees(float degrees);
};

class Text;
class Image;
class Button;
class Toggle;
class Slider;
class OpacityGroup;

class Rect final : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0, 0};
  glm::vec2 size{100, 100};
  // Driven by panel motion (and free for other animation).
  glm::vec2 offset{0, 0};
  glm::vec2 scale{1, 1};
  float rotation = 0;

  // Shorthands for the usual set-ups.
  Rect& anchorAt(glm::vec2 anchor, glm::vec2 position, glm::vec2 rectSize);  // also sets the pivot to the anchor
  Rect& stretch(glm::vec2 margin = {0, 0});  // fills the parent, `margin` in from each edge
  // Moves the pivot (the centre of rotation and scale) without moving the
  // rect: a wheel laid out by its corner turns about its middle.
  Rect& pivotInPlace(glm::vec2 newPivot);

  // The last layout (UiSystem, each input and late phase): the map from this
  // rect's local space (reference pixels, origin at its top left corner) to
  // window pixels, and its size in reference pixels.
  const Affine2& worldMap() const { return world_; }
  glm::vec2 layoutSize() const { return layoutSize_; }
  // Window-pixel corners, clockwise from the top left.
  void worldCorners(glm::vec2 out[4]) const;
  bool containsWindowPoint(glm::vec2 p) const;
  // A window point in this rect's local space; false when the rect is squashed to nothing.
  bool toLocal(glm::vec2 windowPoint, glm::vec2& local) const;
  // Interactable through every OpacityGroup on and above it, at the last layout.
  bool groupsInteractable() const { return groupsInteractable_; }

  // The element parts on the same object, looked up once and again only when
  // a component is added (components are never removed on their own).
  struct Parts {
    Text* text = nullptr;
    Image* image = nullptr;
    Button* button = nullptr;
    Toggle* toggle = nullptr;
    Slider* slider = nullptr;
    OpacityGroup* group = nullptr;
  };
  const Parts& parts() const;

  static void describe(ClassBuilder<Rect>& c);

 private:
  friend class UiSystem;
  Affine2 world_;
  glm::vec2 layoutSize_{0, 0};
  bool groupsInteractable_ = true;  // every OpacityGroup above (and on) it, at the last layout
  mutable Parts parts_;
  mutable std::size_t partsSeen_ = 0;
};

class Canvas : public Component {
 public:
  Canvas();
  ~Canvas() override;

  glm::vec2 referenceSize{1920, 1080};
  float matchBlend = 0.5f;  // 0 width, 1 height; see the top of this file
  int sortOrder = 0;        // canvases draw in increasing order (then creation order)

  float scaleFor(glm::vec2 windowSize) const;
  // The canvas in reference pixels at the last layout (the reference size before any).
  glm::vec2 size() const { return size_; }
  float scale() const { return scale_; }

  // Every canvas in existence, in creation order (UiSystem keeps those of its world).
  static const std::vector<Canvas*>& all();
  std::uint64_t creationIndex() const { return creation_; }

  static void describe(ClassBuilder<Canvas>& c);

 private:
  friend class UiSystem;
  glm::vec2 size_{1920, 1080};
  float scale_ = 1;
  std::uint64_t creation_ = 0;
};

class OpacityGroup : public Component {
 public:
  float alpha = 1;  // held to 0..1 when used
  bool interactable = true;
  bool receivesPointer = true;

  static void describe(ClassBuilder<OpacityGroup>& c);
};

}  // namespace engine::ui
