// Drawing only what changed: a still frame costs a copy, a moved box redraws
// its old and new place and its shadow, and every such frame looks exactly
// as a frame drawn whole would.
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "support/OffscreenParts.h"

namespace {

using namespace offscreen_parts;  // the tests' own parts

// Renders a small scene offscreen with partial redrawing switched on, and compares both the cost
// and the picture with a full drawing. The fixture sets up the camera, the ground, one box and a
// sun, and puts the renderer's own budget back afterwards. A test draws once to settle, changes
// something, draws again, reads the statistics and then compares the image with drawnWhole. That
// order matters, because the statistics describe the latest drawing and drawnWhole makes another
// one.
constexpr engine::render::RenderBudget kOnlyChanges{.maxShadowMap = 1024,
                                                    .filteredShadowTaps = false,
                                                    .redrawOnlyChanges = true};

class OnlyChanges : public Offscreen {
 protected:
  void SetUp() override {
    // The budget is saved before it is replaced, so that TearDown can hand the renderer back as it
    // was found.
    kept_ = offscreen().renderer().budget();
    camera = &addCamera(world, {0, 8, -10}, {38, 0, 0}, Color{0.2f, 0.3f, 0.5f, 1});
    auto& ground = addMesh(world, "Ground", engine::MeshShape::Box, {0, -0.5f, 0}, {40, 1, 40}, Color::white());
    // With the ground casting nothing, the box is the one mesh that can change the shadow map.
    ground.castShadows = false;
    box = &addMesh(world, "Box", engine::MeshShape::Box, {-2, 1, 0}, {1.5f, 2, 1.5f}, Color{0.8f, 0.2f, 0.2f, 1});
    addSun(world, {60, 20, 0}, 0.7f, 0.3f);
    offscreen().renderer().setBudget(kOnlyChanges);
  }
  void TearDown() override { offscreen().renderer().setBudget(kept_); }

  const engine::render::FrameStats& stats() { return offscreen().renderer().stats(); }
  // The same world drawn whole, under the same budget otherwise.
  Image drawnWhole(const engine::UiDrawList* ui = nullptr) {
    // Starting from the same budget keeps the shadow map size and taps equal, so a differing pixel
    // can only come from the partial redraw.
    engine::render::RenderBudget whole = kOnlyChanges;
    whole.redrawOnlyChanges = false;
    offscreen().renderer().setBudget(whole);
    Image image = shot(ui);
    // Partial redrawing goes back on here, so callers can carry on without touching the budget.
    offscreen().renderer().setBudget(kOnlyChanges);
    return image;
  }
  static int differingPixels(const Image& a, const Image& b) {
    int n = 0;
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) {
        const Image::Pixel p = a.at(x, y), q = b.at(x, y);
        // A difference of one level per channel is tolerated as rounding; two levels in a single
        // channel count the pixel. Alpha is not compared.
        if (std::abs(p.r - q.r) > 1 || std::abs(p.g - q.g) > 1 || std::abs(p.b - q.b) > 1) ++n;
      }
    return n;
  }

  engine::Camera* camera = nullptr;
  engine::MeshRenderer* box = nullptr;
  engine::render::RenderBudget kept_;
};

// The pixel count of a whole frame, which pixelsRedrawn equals when nothing of the last frame was
// reused.
constexpr int kFrame = kW * kH;

TEST_F(OnlyChanges, AStillFrameRedrawsNothingAndKeepsItsShadowMap) {
  const Image first = shot();
  EXPECT_EQ(stats().pixelsRedrawn, kFrame);
  EXPECT_TRUE(stats().shadowMapDrawn);
  const Image still = shot();
  // Nothing changed between the two shots, so the second one must reuse both the picture and the
  // shadow map.
  EXPECT_EQ(stats().pixelsRedrawn, 0);
  EXPECT_FALSE(stats().shadowMapDrawn);
  EXPECT_EQ(differingPixels(first, still), 0);
}

// Both ways of keeping the frame: in the renderer's own buffer, copied to
// the target, and in a target that keeps its last frame.
class OnlyChangesKeptIn : public OnlyChanges, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    // The base sets up the scene and budget first; the parameter then picks where the last frame
    // is kept.
    OnlyChanges::SetUp();
    offscreen().setKeepsLastFrame(GetParam());
  }
  void TearDown() override {
    // The flag is put back to false so that it does not carry over into tests that never set it.
    offscreen().setKeepsLastFrame(false);
    OnlyChanges::TearDown();
  }
};
INSTANTIATE_TEST_SUITE_P(Frames, OnlyChangesKeptIn, testing::Bool(), [](const testing::TestParamInfo<bool>& caseInfo) {
  return caseInfo.param ? std::string("InTheTarget") : std::string("InItsOwnBuffer");
});

TEST_P(OnlyChangesKeptIn, WhatMovedIsRedrawnWithItsShadowAndTheFrameIsAsIfDrawnWhole) {
  struct Case {
    const char* change;
    // A plain function pointer is enough because the lambdas below capture nothing; they get the
    // box and camera as arguments.
    void (*apply)(engine::MeshRenderer& box, engine::Camera& camera);
    // wholeFrame expects all pixels redrawn, otherwise some but fewer than half. The two flags are
    // independent: repainting the box changes pixels but not its shadow, so the map is kept.
    bool wholeFrame, shadowMapRedrawn;
  };
  const Case cases[] = {
      {"the box slides",
       [](engine::MeshRenderer& b, engine::Camera&) {
         b.transform().setLocalPosition({1.5f, 1, 0});
       },
       false, true},
      {"the box turns",
       [](engine::MeshRenderer& b, engine::Camera&) {
         b.transform().setLocalEuler({0, 35, 0});
       },
       false, true},
      {"the box is repainted",
       [](engine::MeshRenderer& b, engine::Camera&) {
         b.setColor(Color{0.1f, 0.7f, 0.2f, 1});
       },
       false, false},
      {"the box stops casting", [](engine::MeshRenderer& b, engine::Camera&) { b.castShadows = false; }, false, true},
      {"the box is hidden", [](engine::MeshRenderer& b, engine::Camera&) { b.object().setActive(false); }, true, true},
      {"the camera moves",
       [](engine::MeshRenderer&, engine::Camera& c) {
         c.transform().setLocalPosition({0.5f, 8, -10});
       },
       true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    shot();  // settled
    c.apply(*box, *camera);
    // The statistics checked below belong to this shot, so they have to be read before drawnWhole
    // draws again.
    const Image changed = shot();
    if (c.wholeFrame) {
      EXPECT_EQ(stats().pixelsRedrawn, kFrame);
    } else {
      EXPECT_GT(stats().pixelsRedrawn, 0);
      EXPECT_LT(stats().pixelsRedrawn, kFrame / 2);
    }
    EXPECT_EQ(stats().shadowMapDrawn, c.shadowMapRedrawn);
    EXPECT_EQ(differingPixels(changed, drawnWhole()), 0);
    // Back as it was, for the next case.
    box->object().setActive(true);
    // Whatever a case alters has to be undone in this block; a new case that touches another
    // property needs its own line here, or the later cases start from a different scene.
    box->castShadows = true;
    box->setColor(Color{0.8f, 0.2f, 0.2f, 1});
    box->transform().setLocalPosition({-2, 1, 0});
    box->transform().setLocalEuler({0, 0, 0});
    camera->transform().setLocalPosition({0, 8, -10});
  }
}

TEST_F(OnlyChanges, AnInterfaceQuadThatChangesIsRedrawnAloneOverTheScene) {
  engine::UiDrawList ui;
  ui.textures = {nullptr};
  addQuad(ui, {10, 10}, {60, 40}, Color{1, 1, 1, 0.5f});
  addQuad(ui, {200, 120}, {300, 170}, Color{0, 0, 1, 0.7f});
  shot(&ui);
  // Each quad has four vertices, so 4 to 7 are the second one. Only its colour changes; the number
  // of vertices stays the same.
  ui.vertices[4].color = ui.vertices[5].color = ui.vertices[6].color = ui.vertices[7].color = Color{1, 0, 0, 0.7f};
  const Image changed = shot(&ui);
  // The quad covers 100 by 50 pixels, and the upper bound of 110 by 60 leaves room for a margin of
  // five pixels on each side.
  EXPECT_GT(stats().pixelsRedrawn, 100 * 50);
  EXPECT_LT(stats().pixelsRedrawn, 110 * 60);
  EXPECT_EQ(differingPixels(changed, drawnWhole(&ui)), 0);

  addQuad(ui, {100, 100}, {120, 120}, Color::white());  // a new quad: the list's shape changed
  shot(&ui);
  EXPECT_EQ(stats().pixelsRedrawn, kFrame);
  EXPECT_TRUE(stats().interfaceDrawn);
}

TEST_F(OnlyChanges, TwoChangesFarApartAreRedrawnAsTwoSmallRectangles) {
  engine::UiDrawList ui;
  ui.textures = {nullptr};
  addQuad(ui, {5, 5}, {35, 25}, Color{1, 1, 1, 0.8f});        // top left
  addQuad(ui, {280, 150}, {310, 170}, Color{1, 1, 1, 0.8f});  // bottom right
  shot(&ui);
  for (auto& v : ui.vertices) v.color = Color{0.2f, 0.9f, 0.3f, 0.8f};
  const Image changed = shot(&ui);
  EXPECT_GT(stats().pixelsRedrawn, 2 * 30 * 20);
  // The two quads of 30 by 20 come to 1200 pixels and may grow to 2400 with margins. One rectangle
  // around both would be 305 by 165, over 50000 pixels.
  EXPECT_LT(stats().pixelsRedrawn, 2 * 40 * 30) << "not the box around both";
  EXPECT_EQ(differingPixels(changed, drawnWhole(&ui)), 0);
}

TEST_F(OnlyChanges, WhileTheCameraMovesUnderAStillInterfaceItsLayerIsKept) {
  engine::UiDrawList ui;
  ui.textures = {nullptr};
  addQuad(ui, {10, 10}, {200, 90}, Color{0.1f, 0.1f, 0.1f, 0.6f});
  addQuad(ui, {40, 30}, {120, 60}, Color{1, 0.8f, 0, 0.9f});
  shot(&ui);
  for (int step = 1; step <= 3; ++step) {
    // The camera goes to x = 0.4, 0.8 and 1.2, so the scene differs in each round while the
    // interface list stays untouched.
    camera->transform().setLocalPosition({0.4f * static_cast<float>(step), 8, -10});
    const Image moved = shot(&ui);
    EXPECT_EQ(stats().pixelsRedrawn, kFrame);
    // The whole frame is redrawn, yet the interface is not drawn anew: its kept layer goes over
    // the new scene, and the translucent quads must blend as they would in a full drawing.
    EXPECT_FALSE(stats().interfaceDrawn);
    EXPECT_EQ(differingPixels(moved, drawnWhole(&ui)), 0) << "step " << step;
    shot(&ui);  // settled again after the whole drawing
  }
}

}  // namespace
