#pragma once
// What changed on screen since the last frame, so that a still view redraws
// only there. The renderer tells it, each frame, the view and the sun, every
// listed mesh (visible or not: one that moved out of view leaves a hole where
// it was) and the interface's draw list; it answers with one rectangle of
// framebuffer pixels to redraw, the whole frame, or nothing.
//
// The whole frame is redrawn when the view, the sun, the frame's size, the
// set of meshes or the interface's shape changes, and while particles fly. A
// mesh that moves, turns or changes colour damages its old and new screen
// boxes; one that casts a shadow also damages the ground its shadow can reach
// (its box swept along the sun down to the lowest surface that takes
// shadows) and asks for the shadow map again. An interface vertex that moved
// or changed colour damages its triangles, old and new; a texture that
// changed, every triangle drawn with it.
//
// It keeps last frame's state in vectors that grow to the largest frame and
// are reused: no allocation in a steady frame.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {
struct UiDrawList;
struct UiVertex;
}  // namespace engine

namespace engine::render {

// Framebuffer pixels [x0, x1) x [y0, y1), y up from the bottom row as GL counts.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
  void include(const PixelRect& r);
  bool operator==(const PixelRect&) const = default;
};

// A few rectangles: changes far apart stay apart (a turning wheel at the
// bottom left and a counter at the top right are two small redraws, not one
// over the whole frame); near ones, and any beyond the fourth, are merged.
struct DamageRegion {
  static constexpr std::size_t kMost = 4;
  std::array<PixelRect, kMost> rects{};
  std::size_t count = 0;

  bool empty() const { return count == 0; }
  void include(const PixelRect& r);
  void include(const DamageRegion& other);
  PixelRect bounds() const;
  int area() const;  // of the rectangles, counted once each (they do not overlap once merged)
};

// What the whole frame looks through and is lit by: any change is a redraw.
struct ViewKey {
  glm::mat4 viewProj{1.0f};
  glm::mat4 lightViewProj{1.0f};
  glm::vec4 sky{0}, fog{0}, fogColour{0}, sunColour{0}, ambient{0};
  glm::vec3 toSun{0};
  float shadowStrength = 0;
  int width = 0, height = 0;
  bool shadows = false;
  bool operator==(const ViewKey&) const = default;
};

// One listed mesh as drawn: its world matrix, colour and flags.
struct MeshKey {
  const void* who = nullptr;
  glm::mat4 model{1.0f};
  glm::vec4 colour{0};
  int shape = 0;
  bool casts = false, receives = false;
  bool operator==(const MeshKey&) const = default;
};

// The world box around a unit mesh drawn with `model`: the centre moves, the
// half extents are the absolute columns of the matrix, halved.
inline glm::vec3 boxCentre(const glm::mat4& model) { return glm::vec3(model[3]); }
glm::vec3 boxHalfExtents(const glm::mat4& model);

class FrameDamage {
 public:
  // A picture kept as last drawn: whether the frame's `view` differs from the
  // last drawn one only in where it looks from (the camera's matrix and the
  // sun's box that follows it), with no redraw asked for and no particles
  // flying, so that what it shows could be held a while.
  bool couldHold(const ViewKey& view) const;
  // How far on screen, in pixels, the corners of listed mesh `index`'s box
  // have moved since it was drawn: from where that frame's view and matrix
  // put them to where `viewProj` and `key` do now. Corners off the frame both
  // times do not count. Infinite where more than its place changed (another
  // mesh, shape, colour or flags) or a corner on screen passed behind the eye.
  float motion(std::size_t index, const MeshKey& key, const glm::mat4& viewProj) const;
  // The meshes listed when the picture was last drawn.
  std::size_t drawnMeshes() const { return meshes_.size(); }
  // Starts a frame that keeps the scene as last drawn: only the interface's
  // changes are damaged (interface() as usual after it), and the view and
  // meshes stay as they were drawn for the next frame to compare with.
  void beginHeld();

  // Starts a frame. `toSun` is the unit vector towards the sun (for the
  // shadows' sweep). Everything is damaged on the first frame and when the
  // key differs from the last frame's.
  void begin(const ViewKey& view, const glm::vec3& toSun);
  // Each listed mesh, in the registry's order; `centre` and `half` its world box.
  void mesh(std::size_t index, const MeshKey& key, const glm::vec3& centre, const glm::vec3& half);
  // After the last mesh: a change in their number is a redraw.
  void endMeshes(std::size_t count);
  // Particles on screen this frame (their motion is not tracked: a redraw).
  void particles(bool any);
  // The interface list, laid out in `uiSize` units stretched over the frame.
  void interface(const UiDrawList* ui, glm::vec2 uiSize);
  // Everything in this frame, whatever changed (a buffer made anew).
  void damageAll();
  // Everything in the next frame (called between frames: a new budget, textures dropped).
  void damageNextFrame();

  // The pixels to redraw this frame, padded by `pad` and clipped to the frame:
  // the whole frame, a few rectangles, or nothing when nothing changed.
  DamageRegion region(int pad = 2) const;
  // Of those, where the interface itself changed (the whole frame when its
  // list changed shape or the frame its size).
  DamageRegion interfaceRegion(int pad = 2) const;
  // The rectangle around region(pad).
  PixelRect rect(int pad = 2) const { return region(pad).bounds(); }
  // A caster changed or the sun's box moved: the shadow map is out of date.
  // The camera alone does not make it so.
  bool shadowsChanged() const { return lightChanged_ || castersChanged_; }

 private:
  void damageBox(const glm::vec3& centre, const glm::vec3& half);
  void damageShadowOf(const glm::vec3& centre, const glm::vec3& half);
  void damagePoints(const glm::vec3* points, std::size_t count);
  void damageUi(const UiVertex* vertices, const std::uint32_t* triangle, glm::vec2 toPixels);
  DamageRegion padded(const DamageRegion& damage, bool all, int pad) const;

  ViewKey view_;
  bool haveView_ = false;
  glm::vec3 toSun_{0, 1, 0};
  bool all_ = true;
  bool forced_ = false;       // damageNextFrame() since the last begin()
  bool viewChanged_ = true;   // the view or the light
  bool lightChanged_ = true;  // the sun's box or direction: the shadow map too
  bool resized_ = true;       // the frame's size: the interface too
  bool castersChanged_ = true;
  DamageRegion damage_;    // of the scene
  DamageRegion uiDamage_;  // of the interface
  bool uiAll_ = true;
  std::vector<MeshKey> meshes_;  // last frame's, by registry slot
  float lowestReceiver_ = 0;     // the bottom of the lowest shadow receiver, last frame
  float lowestThisFrame_ = 0;
  bool hadParticles_ = false;
  std::vector<UiVertex> uiVertices_;
  std::vector<std::uint32_t> uiIndices_;
  struct UiBatchKey {
    std::uint32_t firstIndex = 0, indexCount = 0;
    const void* texture = nullptr;
    std::uint32_t version = 0;
    bool operator==(const UiBatchKey&) const = default;
  };
  std::vector<UiBatchKey> uiBatches_;
  std::vector<UiBatchKey> uiBatchesNow_;
};

}  // namespace engine::render
