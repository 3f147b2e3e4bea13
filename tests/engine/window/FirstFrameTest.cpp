// The window's first frame: the title in the middle of the window at the
// size the window's interface has, and the frame drawn (offscreen, as the
// window's renderer draws it): the background alone, then with the title.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/render/Offscreen.h"
#include "engine/window/FirstFrame.h"

namespace {

using engine::Color;
using engine::UiDrawList;
using engine::window::FirstFrame;
using engine::window::FirstFrameLook;

// Checks one title on a plain background in two ways: as geometry in the draw list, and as pixels
// of a rendered image. The layout test walks batches, indices and vertices to box the title's
// glyphs at several window sizes; the drawing test renders the same frame without and then with
// its draw list and samples pixels. Both find the title by its colour in kLook, so that colour
// must stay well apart from the background.
const FirstFrameLook kLook{.background = Color::bytes(22, 26, 34),
                           .title = "CURBSIDE",
                           .titleColor = Color::bytes(246, 248, 252),
                           .titleSize = 120};

struct Box {
  // Starts inside out so that the first point sets both corners. With no point added the size
  // stays negative, which the layout test's ASSERT_GT catches.
  glm::vec2 min{std::numeric_limits<float>::max()}, max{std::numeric_limits<float>::lowest()};
  void add(glm::vec2 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  glm::vec2 centre() const { return (min + max) * 0.5f; }
  glm::vec2 size() const { return max - min; }
};

// The corners of the glyphs (the batches drawn from a font's atlas) in that colour.
Box boxOf(const UiDrawList& list, Color color) {
  Box box;
  for (const engine::UiBatch& b : list.batches) {
    if (b.texture == 0) continue;
    // A batch is a run in the shared index list, and each index picks a vertex; corners shared by
    // triangles are added again without changing the box.
    for (std::uint32_t i = b.firstIndex; i < b.firstIndex + b.indexCount; ++i) {
      const engine::UiVertex& v = list.vertices[list.indices[i]];
      if (v.color == color) box.add(v.position);
    }
  }
  return box;
}

struct WindowCase {
  const char* what;
  glm::vec2 size;
};
class FirstFrameLayout : public testing::TestWithParam<WindowCase> {};

TEST_P(FirstFrameLayout, CentresTheTitleAtTheWindowsScale) {
  const glm::vec2 size = GetParam().size;
  FirstFrame frame(kLook);
  const Box title = boxOf(frame.drawList(size), kLook.titleColor);
  ASSERT_GT(title.size().x, 0) << "no glyph of the title is drawn";
  EXPECT_NEAR(title.centre().x, size.x * 0.5f, size.x * 0.01f);
  EXPECT_NEAR(title.centre().y, size.y * 0.5f, size.y * 0.05f);
  // Its capitals stand about as tall as the title's size at the window's scale.
  const float scale = std::min(size.x / 1920.0f, size.y / 1080.0f);
  // The smaller ratio rules: 720x1280 gives 0.375, so a title of 120 becomes 45 and its height
  // must lie between 22.5 and 49.5.
  EXPECT_GT(title.size().y, kLook.titleSize * scale * 0.5f);
  EXPECT_LT(title.size().y, kLook.titleSize * scale * 1.1f);
  EXPECT_LT(title.size().x, size.x) << "the title runs off the window";
}

// GoogleTest takes the returned text as the test's name suffix, so it must be unique and hold no
// spaces.
INSTANTIATE_TEST_SUITE_P(Windows, FirstFrameLayout,
                         testing::Values(WindowCase{"Reference", {1920, 1080}}, WindowCase{"Small", {1280, 720}},
                                         WindowCase{"DoubleDensity", {2560, 1440}}, WindowCase{"Upright", {720, 1280}}),
                         [](const testing::TestParamInfo<WindowCase>& caseInfo) { return caseInfo.param.what; });

int channelByte(float channel) { return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); }

bool nearColour(const engine::render::Image::Pixel& p, Color c, int tolerance = 3) {
  return std::abs(p.r - channelByte(c.r)) <= tolerance && std::abs(p.g - channelByte(c.g)) <= tolerance &&
         std::abs(p.b - channelByte(c.b)) <= tolerance;
}

TEST(FirstFrame, DrawsTheBackgroundAloneThenTheTitleInItsColourOnIt) {
  constexpr int kW = 320, kH = 180;
  std::string error;
  engine::render::OffscreenRenderer* offscreen = engine::render::OffscreenRenderer::shared(error);
  if (!offscreen) throw std::runtime_error(error);
  FirstFrame frame(kLook);
  const auto titlePixelsInTheMiddleRow = [&](const engine::render::Image& shot) {
    int lit = 0;
    // The wide tolerance of 24 also counts strokes softened a little at their edges: red from 222
    // up passes for 246.
    for (int x = 0; x < kW; ++x) lit += nearColour(shot.at(x, kH / 2), kLook.titleColor, 24) ? 1 : 0;
    return lit;
  };
  for (const bool withTitle : {false, true}) {
    SCOPED_TRACE(withTitle ? "with the title" : "the background alone");
    ASSERT_TRUE(offscreen->render(frame.world(), withTitle ? &frame.drawList({kW, kH}) : nullptr, kW, kH, error))
        << error;
    engine::render::Image shot;
    offscreen->readPixels(shot);
    // At this size the title is about 20 pixels high round row 90, so the corners, row 10 and
    // column 10 should show background.
    for (const auto& [x, y] : {std::pair{0, 0}, {kW - 1, kH - 1}, {kW / 2, 10}, {10, kH / 2}})
      EXPECT_TRUE(nearColour(shot.at(x, y), kLook.background)) << "at " << x << ", " << y;
    if (withTitle)
      EXPECT_GT(titlePixelsInTheMiddleRow(shot), 8) << "the title's strokes cross the middle row";
    else
      EXPECT_EQ(titlePixelsInTheMiddleRow(shot), 0);
  }
}

}  // namespace
