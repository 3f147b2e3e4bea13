#pragma once
// The interface system: lays out every canvas of its world, delivers the
// pointers to the controls and builds the draw list the renderer draws.
//
//  - input phase: reads world.service<InputState>() (when one is provided),
//    lays the canvases out for its window size, then per pointer: a pointer
//    that goes down is given to the topmost element under it that takes it,
//    searching from the top of the drawing order:
//      * elements under an OpacityGroup that does not receive the pointer,
//        or that is fully transparent, are skipped;
//      * a Button, Toggle or Slider that is not interactable (itself, or
//        through a group) is skipped, so the press reaches what is below;
//      * an interactable control takes the press;
//      * an Image with blocksPointer stops the search (nothing is pressed).
//    Bindings and callbacks run inside this phase.
//  - late phase (after the panels have moved): lays out again and builds the
//    draw list for the current window size. Its vectors are reused, so once
//    warm a frame allocates nothing.
// Only root objects with a Canvas are laid out (a Canvas further down is an
// ordinary element). Canvases draw in increasing sortOrder, then creation order.
//
// The window size it lays out for is the drawable's (window/Viewport.h). A
// canvas takes its blended scale (Canvas::scaleFor), but never so large that
// the canvas is less than kLeastCanvasShare of the reference size on either
// side: the room every panel is made to fit (1600x900 of 1920x1080). So on any
// shape of screen, a wide phone, an old 4:3 or an ultra-wide monitor, a
// window turned upright, the interface stays whole on it, the canvas growing
// past the reference on the longer side. The player's interface scale
// multiplies the blended scale, under the same cap.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/FrameSystem.h"
#include "engine/Ref.h"
#include "engine/ui/Font.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
class Object;
class World;
struct InputState;
}  // namespace engine

namespace engine::ui {

inline constexpr float kLeastCanvasShare = 5.0f / 6.0f;

class UiSystem : public FrameSystem {
 public:
  UiSystem();
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  void input(World& world) override;
  void late(World& world) override;

  // The last late phase's triangles (or build()'s), for the render phase of
  // the same frame: its texture pointers are valid until the next build, as
  // long as the images that hold the sprites live.
  const UiDrawList& drawList() const { return list_; }
  // Lays out and builds the draw list now, as the late phase does.
  void build(World& world);

  // Reference pixels to window pixels for this canvas in a window of `size`,
  // the blended scale times the player's interface scale, held so that the
  // canvas keeps kLeastCanvasShare of the reference on either side: so at
  // any interface scale every panel still fits the window (on 1280x720, an
  // interface scale past 1.2 draws as 1.2).
  static float canvasScale(const Canvas& canvas, glm::vec2 size, float interfaceScale = 1);

  // The player's interface scale (1 as designed); a value that is not a
  // positive finite number is taken as 1.
  void setInterfaceScale(float scale);
  float interfaceScale() const { return interfaceScale_; }

  // The window size used when the world has no InputState (a tool, a test).
  void setWindowSize(glm::vec2 size) { windowSize_ = size; }
  glm::vec2 windowSize(const World& world) const;

  FontCache& fonts() { return fonts_; }

  // Path -> text of every Text on an object active in the hierarchy, in
  // creation order ("Canvas/InfoPanel/Text" -> "Level 3"), for the report.
  static std::vector<std::pair<std::string, std::string>> activeTexts(const World& world);

 private:
  enum class HitKind : std::uint8_t { Button, Toggle, Slider, Blocker };
  struct HitNode {
    Rect* rect;  // valid during the phase that filled the list
    HitKind kind;
    bool interactable;  // the control's own flag and its groups'
  };
  struct Capture {
    std::int64_t pointer = 0;
    Ref<Rect> rect;  // the control's element
    HitKind kind = HitKind::Button;
  };
  struct Walk {
    float alpha = 1;
    bool interactable = true;
    bool receives = true;
  };

  void layout(World& world, bool emit);
  void visit(Object& object, const Affine2& parentMap, glm::vec2 parentSize, Walk walk, bool emit, float canvasScale,
             Rect* forcedRect);
  void collectCanvases(World& world);
  void deliver(World& world, const InputState& input);
  const HitNode* hitTest(glm::vec2 point) const;

  // Drawing.
  std::uint32_t textureIndex(const UiTexture* texture);
  void beginTriangles(const UiTexture* texture);
  void addQuad(const Affine2& map, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, Color color);
  void emitImage(const Rect& rect, const class Image& image, Color color);
  void emitText(const Rect& rect, class Text& text, float alpha, float canvasScale);
  // The text's glyphs in a box of that size, laid out again only when the
  // text, its size, style or box changed since the last time (a new atlas
  // drops the layout).
  const std::vector<GlyphQuad>& laidOut(class Text& text, const FontAtlas& atlas, glm::vec2 box);

  UiDrawList list_;
  UiTexture white_;
  FontCache fonts_;
  glm::vec2 windowSize_{1280, 720};
  glm::vec2 layoutWindow_{1280, 720};
  float interfaceScale_ = 1;
  std::vector<Canvas*> canvases_;  // this phase's, sorted
  std::vector<HitNode> hits_;      // this input phase's, in drawing order
  std::vector<Capture> captures_;
  std::vector<TextLine> lines_;
};

}  // namespace engine::ui
