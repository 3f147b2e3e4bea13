// What a frame is drawn and laid out in for the window's drawable and window
// sizes, and the canvas scale that keeps the interface whole on any screen.
#include <gtest/gtest.h>

#include "engine/window/Viewport.h"
#include "support/UiFixture.h"

namespace {

using engine::window::viewportFor;
using namespace ui_testing;

TEST(WindowViewport, FollowsTheDrawableAndScalesTheMouseIntoIt) {
  struct Case {
    const char* name;
    glm::ivec2 drawable;
    glm::vec2 window;
    glm::ivec2 framebuffer;
    glm::vec2 interfaceSize, pointerScale;
  };
  const Case cases[] = {
      {"a plain window", {1280, 720}, {1280, 720}, {1280, 720}, {1280, 720}, {1, 1}},
      {"double density", {2560, 1440}, {1280, 720}, {2560, 1440}, {2560, 1440}, {2, 2}},
      {"fullscreen on an upright screen", {1080, 1920}, {1080, 1920}, {1080, 1920}, {1080, 1920}, {1, 1}},
      {"the drawable grown before the window's size",
       {1600, 1200},
       {1280, 720},
       {1600, 1200},
       {1600, 1200},
       {1.25f, 1200.0f / 720.0f}},
      {"minimised", {0, 0}, {0, 0}, {0, 0}, {1, 1}, {1, 1}},
      {"no window size yet", {800, 600}, {0, 0}, {800, 600}, {800, 600}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto v = viewportFor(c.drawable, c.window);
    EXPECT_EQ(v.framebuffer, c.framebuffer);
    EXPECT_EQ(v.interfaceSize, c.interfaceSize);
    EXPECT_NEAR(v.pointerScale.x, c.pointerScale.x, 1e-5f);
    EXPECT_NEAR(v.pointerScale.y, c.pointerScale.y, 1e-5f);
  }
}

class CanvasOnAnyScreen : public UiFixture, public testing::WithParamInterface<glm::vec2> {};

// A panel as large as panels are made (1500x730 under the 112-high top band,
// centred in the room below it) and elements in the four corners stay inside
// the drawable, clear of each other, at every shape of screen.
TEST_P(CanvasOnAnyScreen, KeepsTheInterfaceWholeOnTheScreen) {
  const glm::vec2 drawable = GetParam();
  input.windowSize = drawable;
  std::vector<ui::Rect*> rects;
  ui::Canvas* canvas = nullptr;
  build([&](engine::World& w) {
    engine::Object& root = UiFixture::canvas(w);
    canvas = root.getComponent<ui::Canvas>();
    rects.push_back(element(w, root, "Panel", {0, 56}, {1500, 730}, {0.5f, 0.5f}).getComponent<ui::Rect>());
    rects.push_back(element(w, root, "TopLeft", {24, 14}, {520, 84}, {0, 0}).getComponent<ui::Rect>());
    rects.push_back(element(w, root, "TopRight", {-24, 12}, {460, 100}, {1, 0}).getComponent<ui::Rect>());
    rects.push_back(element(w, root, "BottomLeft", {60, -60}, {340, 340}, {0, 1}).getComponent<ui::Rect>());
    rects.push_back(element(w, root, "BottomRight", {-60, -60}, {420, 200}, {1, 1}).getComponent<ui::Rect>());
  });
  frame();
  EXPECT_NEAR(canvas->scale(), ui::UiSystem::canvasScale(*canvas, drawable), 1e-6f);
  EXPECT_GE(canvas->size().x, 1600 - 0.01f);
  EXPECT_GE(canvas->size().y, 900 - 0.01f);
  for (const ui::Rect* r : rects) {
    SCOPED_TRACE(r->object().name());
    glm::vec2 c[4];
    r->worldCorners(c);
    for (const glm::vec2& p : c) {
      EXPECT_GE(p.x, -0.01f);
      EXPECT_GE(p.y, -0.01f);
      EXPECT_LE(p.x, drawable.x + 0.01f);
      EXPECT_LE(p.y, drawable.y + 0.01f);
    }
  }
  // The two top corners do not run into each other.
  glm::vec2 left[4], right[4];
  rects[1]->worldCorners(left);
  rects[2]->worldCorners(right);
  EXPECT_LT(left[1].x, right[0].x);
}

INSTANTIATE_TEST_SUITE_P(Shapes, CanvasOnAnyScreen,
                         testing::Values(glm::vec2(1280, 720), glm::vec2(1920, 1080), glm::vec2(2560, 1440),
                                         glm::vec2(2400, 1080), glm::vec2(5120, 1440), glm::vec2(3440, 1440),
                                         glm::vec2(1024, 768), glm::vec2(1280, 1024), glm::vec2(1080, 1920),
                                         glm::vec2(720, 1600), glm::vec2(640, 360)),
                         [](const auto& caseInfo) {
                           return std::to_string(static_cast<int>(caseInfo.param.x)) + "x" +
                                  std::to_string(static_cast<int>(caseInfo.param.y));
                         });

TEST(CanvasScale, BlendsOnUsualScreensAndHoldsBackWhereTheRoomWouldRunShort) {
  ui::Canvas canvas;
  struct Case {
    glm::vec2 drawable;
    float scale;
  };
  const Case cases[] = {
      {{1920, 1080}, 1.0f},
      {{1280, 720}, 2.0f / 3.0f},
      {{2400, 1080}, 1.118034f},          // the blend: the canvas 2147x966 still holds every panel
      {{5120, 1440}, 1440.0f / 900.0f},   // the blend would leave 764 high
      {{1080, 1920}, 1080.0f / 1600.0f},  // upright: held to the width
  };
  for (const Case& c : cases)
    EXPECT_NEAR(ui::UiSystem::canvasScale(canvas, c.drawable), c.scale, 1e-5f) << c.drawable.x << "x" << c.drawable.y;
}

}  // namespace
