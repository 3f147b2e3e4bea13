// A 3D picture that only moves slowly is kept as drawn for a few frames,
// under the interface drawn at every frame, and then drawn where it is now:
// the software budget's way of drawing a slow orbit at a lower rate.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Renderer.h"
#include "support/OffscreenParts.h"

namespace {

using namespace offscreen_parts;  // the tests' own parts

constexpr engine::render::RenderBudget kHolding{.maxShadowMap = 1024,
                                                .filteredShadowTaps = false,
                                                .redrawOnlyChanges = true,
                                                .heldSceneFrames = 3,
                                                .heldMotionPixels = 4};

constexpr Vec3 kEye{0, 8, -10};

class HeldScene : public Offscreen {
 protected:
  void SetUp() override {
    kept_ = offscreen().renderer().budget();
    camera = &addCamera(world, kEye, {38, 0, 0}, Color{0.2f, 0.3f, 0.5f, 1});
    addMesh(world, "Ground", engine::MeshShape::Box, {0, -0.5f, 0}, {40, 1, 40}, Color::white()).castShadows = false;
    addMesh(world, "Box", engine::MeshShape::Box, {-2, 1, 0}, {1.5f, 2, 1.5f}, Color{0.8f, 0.2f, 0.2f, 1});
    addSun(world, {60, 20, 0}, 0.7f, 0.3f);
    offscreen().renderer().setBudget(kHolding);
  }
  void TearDown() override { offscreen().renderer().setBudget(kept_); }

  const engine::render::FrameStats& stats() { return offscreen().renderer().stats(); }
  void lookFrom(float x) { camera->transform().setLocalPosition(kEye + Vec3{x, 0, 0}); }
  // The world as it is now, drawn whole under the same budget otherwise.
  Image drawnWhole(const engine::UiDrawList* ui = nullptr) {
    engine::render::RenderBudget whole = kHolding;
    whole.redrawOnlyChanges = false;
    offscreen().renderer().setBudget(whole);
    Image image = shot(ui);
    offscreen().renderer().setBudget(kHolding);
    return image;
  }
  static bool same(const Image& a, const Image& b) {
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) {
        const Image::Pixel p = a.at(x, y), q = b.at(x, y);
        if (std::abs(p.r - q.r) > 1 || std::abs(p.g - q.g) > 1 || std::abs(p.b - q.b) > 1) return false;
      }
    return true;
  }

  engine::Camera* camera = nullptr;
  engine::render::RenderBudget kept_;
};

// 5 cm a frame is well under a pixel here; 1 m is many.
TEST_F(HeldScene, ASlowMoveIsHeldItsFramesThenDrawnWhereItIsAndAFastOneAtOnce) {
  struct Case {
    const char* motion;
    int heldFrames;  // the budget's
    float step;      // m the eye slides a frame
    std::vector<bool> held;
  };
  const Case cases[] = {
      {"slow", 3, 0.05f, {true, true, false, true, true, false}},
      {"slow, on a budget that follows every motion", 1, 0.05f, {false, false, false}},
      {"fast", 3, 1.0f, {false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.motion);
    engine::render::RenderBudget budget = kHolding;
    budget.heldSceneFrames = c.heldFrames;
    offscreen().renderer().setBudget(budget);
    lookFrom(0);
    Image drawn = shot();
    shot();  // still: nothing to hold
    EXPECT_FALSE(stats().sceneHeld);
    for (std::size_t frame = 0; frame < c.held.size(); ++frame) {
      SCOPED_TRACE("frame " + std::to_string(frame + 1));
      lookFrom(c.step * static_cast<float>(frame + 1));
      const Image now = shot();
      ASSERT_EQ(stats().sceneHeld, c.held[frame]);
      if (c.held[frame]) {
        EXPECT_EQ(stats().pixelsRedrawn, 0);
        EXPECT_FALSE(stats().shadowMapDrawn);
        EXPECT_TRUE(same(now, drawn)) << "the picture as it was drawn";
      } else {
        EXPECT_EQ(stats().pixelsRedrawn, kW * kH);
        offscreen().renderer().setBudget(budget);
        drawn = now;
        EXPECT_TRUE(same(now, drawnWhole())) << "the picture where the eye is now";
        offscreen().renderer().setBudget(budget);
        shot();  // settled after the whole drawing, which asks the next frame for everything
      }
    }
  }
}

TEST_F(HeldScene, TheInterfaceIsDrawnAtEveryFrameOverTheHeldPicture) {
  engine::UiDrawList ui;
  ui.textures = {nullptr};
  addQuad(ui, {10, 10}, {60, 40}, Color{1, 0.8f, 0, 0.9f});
  shot(&ui);
  shot(&ui);
  lookFrom(0.05f);
  for (auto& v : ui.vertices) v.color = Color{0.2f, 0.9f, 0.3f, 0.8f};
  const Image held = shot(&ui);
  ASSERT_TRUE(stats().sceneHeld);
  EXPECT_TRUE(stats().interfaceDrawn);
  EXPECT_GT(stats().pixelsRedrawn, 0) << "under the quad";
  EXPECT_LT(stats().pixelsRedrawn, kW * kH / 4);
  // The new quad over the scene as it was drawn, from where the eye was.
  lookFrom(0);
  EXPECT_TRUE(same(held, drawnWhole(&ui)));
}

}  // namespace
