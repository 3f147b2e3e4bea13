#pragma once
// The forward renderer. Each frame, for the world's main camera and sun:
//  1. shadow pass: the shadow casters inside the sun's shadow box, into a depth map;
//  2. lit pass: every visible mesh renderer, instanced by shape, with the sun,
//     ambient light, filtered (PCF) shadows and distance fog over the sky colour;
//  3. particles: camera-facing quads, additive or alpha blended, no depth writes;
//  4. the interface draw list, in window pixels, alpha blended.
// Mesh renderers outside the camera's view are not drawn; those whose
// objects are inactive are not listed at all. The shadow map is drawn again
// only when a caster or the light has moved.
//
// Under a budget that redraws only changes, the frame is kept in the target
// itself when it holds its last frame, in a buffer of the renderer's own otherwise.
//
// It needs a current OpenGL 3.3 core context (the window's or the offscreen
// one) for its whole life, and nothing of GL shows in this header.
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

namespace engine {
class World;
struct UiDrawList;
}  // namespace engine

namespace engine::render {

struct RenderTarget {
  int width = 0, height = 0;      // pixels of the framebuffer
  glm::vec2 uiSize{0, 0};         // pixels the interface is laid out in, stretched over the framebuffer
                                  // (0: the framebuffer's own; the window lays it out in those)
  std::uint32_t framebuffer = 0;  // GL framebuffer name; 0 the window's
  // The framebuffer still holds the last frame drawn into it when the next
  // begins (a window whose swap copies, an offscreen buffer): where only
  // changes are redrawn they are drawn straight into it. Otherwise the frame
  // is kept in a buffer of the renderer's own and copied over.
  bool keepsLastFrame = false;
};

struct FrameStats {
  int meshesListed = 0;   // enabled mesh renderers
  int meshesDrawn = 0;    // after culling to the view
  int shadowCasters = 0;  // drawn into the shadow map
  int particles = 0;
  int drawCalls = 0;
  int uiBatches = 0;
  bool shadowMapDrawn = false;  // false: last frame's map still held
  int pixelsRedrawn = 0;        // of the frame, where only changes are redrawn (otherwise all of it)
  bool interfaceDrawn = false;  // false: the interface's kept layer was laid over the frame
  bool sceneHeld = false;       // the 3D picture kept as last drawn (only the interface's changes drawn)
};

// How much drawing the renderer spends on a frame, set for the GL it runs on.
struct RenderBudget {
  int maxShadowMap = 4096;         // texels a side at most, whatever the sun asks
  bool filteredShadowTaps = true;  // four filtered taps (soft edges); false: one bilinear tap made of four plain ones
  bool redrawOnlyChanges = false;  // keep the last frame and redraw only where it changed
  // Where only changes are redrawn: a 3D picture that only moves (the camera,
  // the meshes; nothing comes, goes or changes colour) is kept as drawn for up
  // to this many frames in a row, all told, while no corner of a mesh on
  // screen has moved `heldMotionPixels` since; the interface is drawn over it
  // at every frame. 1: the picture follows every motion at once.
  int heldSceneFrames = 1;
  float heldMotionPixels = 0;
  bool operator==(const RenderBudget&) const = default;
};

// What a GL of that name (GL_RENDERER) can afford. A software rasteriser
// (Mesa's llvmpipe and softpipe) spends its time on pixels: the shadows come
// from a smaller map with plain taps (its filtered compare is slow), and a
// still view redraws only what moved. A GPU draws everything every frame.
RenderBudget budgetFor(const std::string& glRenderer);
std::string describeBudget(const RenderBudget& budget);

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Compiles the shaders and makes the buffers. False, with the reason in
  // `error`, when the context cannot run them.
  bool init(std::string& error);

  void render(World& world, const UiDrawList* ui, const RenderTarget& target);
  const FrameStats& stats() const;

  // Full quality, every frame, until set otherwise.
  void setBudget(const RenderBudget& budget);
  const RenderBudget& budget() const;

  // Drops the interface textures it uploaded, so the next frame uploads
  // them again whatever their versions.
  void forgetUiTextures();

  // GL_RENDERER and GL_VERSION of the current context.
  static std::string describeContext();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::render
