// Laying out canvases and rects, and the draw list built from them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/World.h"
#include "support/UiFixture.h"

namespace {

using namespace ui_testing;
using engine::Object;
using engine::World;
using testing::FloatNear;

// Checks where rects end up in window pixels and which quads come out of them. A test builds a
// scene once, changes a rect, a group, a button or the window size, and runs a frame. It then
// reads the corners from the rects or the vertices and batches from the system's draw list. Both
// are results of the last frame, so a change has to be followed by a frame before it is checked.
// The scale test alone needs no scene, since it asks a canvas directly.
class UiLayout : public UiFixture {};

// Compares each axis on its own within 0.01 pixel, which leaves room for rounding in scales such
// as 2/3 and 1.118034.
void expectNear(glm::vec2 actual, glm::vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
  EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

// The ratios are taken against 1920x1080, and the blend multiplies rather than averages. For
// 960x1080 they are 0.5 and 1, so a match of 0.5 gives sqrt(0.5 * 1) = 0.7071; a plain average
// would give 0.75.
TEST_F(UiLayout, CanvasScaleBlendsWidthAndHeightRatios) {
  struct Case {
    glm::vec2 window;
    float match, scale;
  };
  const Case cases[] = {
      {{1920, 1080}, 0.5f, 1.0f},      {{1280, 720}, 0.5f, 2.0f / 3.0f},
      {{2400, 1080}, 0.5f, 1.118034f},  // sqrt(1.25 * 1)
      {{2400, 1080}, 0.0f, 1.25f},      // width only
      {{2400, 1080}, 1.0f, 1.0f},       // height only
      {{960, 1080}, 0.5f, 0.7071068f},  // a narrow window
  };
  for (const Case& c : cases) {
    ui::Canvas canvas;
    canvas.matchBlend = c.match;
    EXPECT_NEAR(canvas.scaleFor(c.window), c.scale, 1e-5f) << c.window.x << "x" << c.window.y << " m=" << c.match;
  }
}

TEST_F(UiLayout, AnchoredRectsFollowTheWindowAtTwoSizes) {
  ui::Rect *corner = nullptr, *centre = nullptr, *stretched = nullptr, *child = nullptr;
  build([&](World& w) {
    Object& root = canvas(w);
    // The last argument is the anchor as a fraction of the parent, with y growing downwards, so
    // {1, 0} is the top right. The position is counted from there, hence the negative x to move
    // inwards.
    corner = element(w, root, "TopRight", {-20, 20}, {200, 100}, {1, 0}).getComponent<ui::Rect>();
    centre = element(w, root, "Centre", {0, 0}, {400, 200}, {0.5f, 0.5f}).getComponent<ui::Rect>();
    Object& bar = w.createObject("Bar", &root);
    stretched = &bar.addComponent<ui::Rect>().stretch({10, 10});
    // A child at its parent's bottom left, 5 in.
    child = element(w, bar, "Child", {5, -5}, {50, 50}, {0, 1}).getComponent<ui::Rect>();
  });
  struct Case {
    glm::vec2 window;
    float s;
  };
  for (const Case& c : {Case{{1280, 720}, 2.0f / 3.0f}, Case{{2400, 1080}, 1.118034f}}) {
    SCOPED_TRACE(c.window.x);
    // The scene is not rebuilt for the new size; the next frame has to lay out the same rects
    // again.
    input.windowSize = c.window;
    frame();
    glm::vec2 k[4];
    // The corners run clockwise from the top left: 0 top left, 1 top right, 2 bottom right, 3
    // bottom left.
    corner->worldCorners(k);
    expectNear(k[1], {c.window.x - 20 * c.s, 20 * c.s}, "top right corner stays 20 from the corner");
    expectNear(k[3], {c.window.x - 220 * c.s, 120 * c.s}, "and keeps its size in reference pixels");
    centre->worldCorners(k);
    expectNear((k[0] + k[2]) * 0.5f, c.window * 0.5f, "centred");
    expectNear(k[2] - k[0], glm::vec2(400, 200) * c.s, "centre size");
    stretched->worldCorners(k);
    expectNear(k[0], {10 * c.s, 10 * c.s}, "stretched top left");
    expectNear(k[2], {c.window.x - 10 * c.s, c.window.y - 10 * c.s}, "stretched bottom right");
    child->worldCorners(k);
    // The bar's own margin of 10 and the child's 5 add up to 15 reference pixels from each edge.
    // At a scale of 2/3 that is 10 window pixels.
    expectNear(k[3], {15 * c.s, c.window.y - 15 * c.s}, "child at the parent's bottom left");
  }
}

TEST_F(UiLayout, ExtraPoseMovesScalesAndTurnsTheRectAndItsChildren) {
  ui::Rect *panel = nullptr, *child = nullptr;
  build([&](World& w) {
    Object& root = canvas(w);
    Object& p = element(w, root, "Panel", {960, 540}, {400, 200});
    panel = p.getComponent<ui::Rect>();
    // With the pivot in the middle, (960, 540) is the panel's centre, and both scaling and turning
    // leave that point in place.
    panel->pivot = {0.5f, 0.5f};
    child = element(w, p, "Child", {0, 0}, {100, 50}).getComponent<ui::Rect>();  // at the panel's top left
  });
  panel->offset = {100, 0};
  panel->scale = {0.5f, 0.5f};
  frame();
  glm::vec2 k[4];
  panel->worldCorners(k);
  // Half of 400x200 is 200x100, so the corner lies 100 left of and 50 above the centre. The offset
  // of 100 is not halved by the scale.
  expectNear(k[0], {960 + 100 - 100, 540 - 50}, "scaled about its pivot, then moved");
  child->worldCorners(k);
  expectNear(k[0], {960, 490}, "the child goes with it");
  expectNear(k[2], {1010, 515}, "and is scaled with it");

  // The earlier offset and scale are undone so that the rotation is measured alone.
  panel->offset = {0, 0};
  panel->scale = {1, 1};
  panel->rotation = 90;  // clockwise on screen
  frame();
  panel->worldCorners(k);
  // The corner starts at (-200, -100) from the pivot. A clockwise quarter turn with y downwards
  // maps (x, y) to (-y, x), which gives (100, -200).
  expectNear(k[0], {960 + 100, 540 - 200}, "the top left corner turns to the top right");
  glm::vec2 local;
  ASSERT_TRUE(panel->toLocal({1050, 350}, local));
  expectNear(local, {10, 10}, "window points map back into the turned rect");
  EXPECT_TRUE(panel->containsWindowPoint({1050, 350}));
  // The turned panel spans x 860 to 1060, so 800 is outside it, while the unturned one began at x
  // 760.
  EXPECT_FALSE(panel->containsWindowPoint({800, 540})) << "inside the unturned rect only";
}

TEST_F(UiLayout, DrawListIsInHierarchyOrderBatchedByTextureAndSkipsInactiveObjects) {
  Object* hidden = nullptr;
  auto sprite = ui::circleTexture(16);
  build([&](World& w) {
    Object& root = canvas(w);
    Object& back = element(w, root, "Back", {0, 0}, {100, 100});
    back.addComponent<ui::Image>().color = engine::Color::bytes(255, 0, 0);
    Object& front = element(w, root, "Front", {50, 0}, {100, 100});
    front.addComponent<ui::Image>().color = engine::Color::bytes(0, 0, 255);
    Object& dot = element(w, front, "Dot", {0, 0}, {10, 10});
    dot.addComponent<ui::Image>().sprite = sprite;
    hidden = &element(w, root, "Hidden", {0, 500}, {100, 100});
    hidden->addComponent<ui::Image>();
    hidden->setActive(false);
  });
  frame();
  const engine::UiDrawList& list = system.drawList();
  ASSERT_EQ(list.vertices.size(), 12u) << "three quads: the inactive one is not drawn";
  EXPECT_EQ(list.vertices[0].color, engine::Color::bytes(255, 0, 0)) << "first in the hierarchy, first drawn";
  EXPECT_EQ(list.vertices[4].color, engine::Color::bytes(0, 0, 255));
  ASSERT_EQ(list.batches.size(), 2u);
  // A batch names its texture by index into list.textures, not by pointer. Entry 0 is the one
  // pixel wide texture used by images without a sprite.
  EXPECT_EQ(list.batches[0].texture, 0u);
  EXPECT_EQ(list.batches[0].indexCount, 12u) << "two flat quads share the white texture";
  ASSERT_EQ(list.textures.size(), 2u);
  EXPECT_EQ(list.textures[list.batches[1].texture], sprite.get());
  EXPECT_EQ(list.textures[0]->width, 1);

  hidden->setActive(true);
  frame();
  EXPECT_EQ(system.drawList().vertices.size(), 16u);
  // Hidden comes after Dot in the hierarchy, so its quad cannot join the first batch even though
  // the texture is the same: merging them would change the drawing order. Four quads of 4 vertices
  // make 16.
  EXPECT_EQ(system.drawList().batches.size(), 3u) << "back to white after the sprite";
}

TEST_F(UiLayout, GroupAlphaMultipliesThroughNestedGroups) {
  Object *outer = nullptr, *leaf = nullptr;
  build([&](World& w) {
    outer = &element(w, canvas(w), "Outer", {0, 0}, {500, 500});
    outer->addComponent<ui::OpacityGroup>().alpha = 0.5f;
    Object& inner = element(w, *outer, "Inner", {0, 0}, {200, 200});
    inner.addComponent<ui::OpacityGroup>().alpha = 0.5f;
    leaf = &element(w, inner, "Leaf", {0, 0}, {100, 100});
    leaf->addComponent<ui::Image>().color = {1, 1, 1, 0.8f};
  });
  frame();
  ASSERT_EQ(system.drawList().vertices.size(), 4u);
  // Both groups and the image's own alpha multiply: 0.5 * 0.5 * 0.8 = 0.2. Only the leaf has an
  // image, hence the single quad.
  EXPECT_FLOAT_EQ(system.drawList().vertices[0].color.a, 0.2f);
  outer->getComponent<ui::OpacityGroup>()->alpha = 0;
  frame();
  EXPECT_TRUE(system.drawList().vertices.empty()) << "a fully transparent element draws nothing";
}

TEST_F(UiLayout, ButtonTintsItsImageByState) {
  ui::Button* b = nullptr;
  build([&](World& w) {
    Object& o = element(w, canvas(w), "Button", {0, 0}, {100, 100});
    o.addComponent<ui::Image>().color = {1, 0.5f, 1, 1};
    b = &o.addComponent<ui::Button>();
    b->pressedTint = {0.5f, 0.5f, 0.5f, 1};
    b->disabledTint = {1, 1, 1, 0.25f};
  });
  frame();
  EXPECT_EQ(system.drawList().vertices[0].color, (engine::Color{1, 0.5f, 1, 1}));
  down(0, {50, 50});
  // The tint multiplies the image's colour channel by channel, so green becomes 0.5 * 0.5 = 0.25.
  // The image's own colour is not overwritten, or the disabled colour below would start from the
  // pressed one.
  EXPECT_EQ(system.drawList().vertices[0].color, (engine::Color{0.5f, 0.25f, 0.5f, 1}));
  up(0, {50, 50});
  b->interactable = false;
  frame();
  EXPECT_EQ(system.drawList().vertices[0].color, (engine::Color{1, 0.5f, 1, 0.25f}));
}

TEST_F(UiLayout, CanvasesDrawBySortOrderAndOnlyTheirOwnWorlds) {
  build([&](World& w) {
    Object& top = canvas(w, "Top");
    // Top is created first but sorted last, so creation order alone would give the wrong result.
    top.getComponent<ui::Canvas>()->sortOrder = 5;
    element(w, top, "A", {0, 0}, {10, 10}).addComponent<ui::Image>().color = engine::Color::black();
    Object& bottom = canvas(w, "Bottom");
    element(w, bottom, "B", {0, 0}, {10, 10}).addComponent<ui::Image>().color = engine::Color::white();
  });
  World other;  // its canvas is not this system's
  other.addScene("S", [](World& w) {
    w.createObject("Elsewhere").addComponent<ui::Canvas>();
    w.findByPath("Elsewhere")->addComponent<ui::Image>();
  });
  other.loadSceneNow(0);
  frame();
  // Two quads of 4 vertices, one for each canvas of this world; an image from the other world
  // would make it 12. Vertex 4 is therefore the start of the second canvas.
  ASSERT_EQ(system.drawList().vertices.size(), 8u);
  EXPECT_EQ(system.drawList().vertices[0].color, engine::Color::white()) << "sort order 0 first";
  EXPECT_EQ(system.drawList().vertices[4].color, engine::Color::black());
}

}  // namespace
