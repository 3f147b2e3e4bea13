// Moving a rect's pivot leaves the rect where it is laid out, whatever its
// anchors, and from then on it turns and scales about the new pivot.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "support/UiFixture.h"

namespace {

using namespace ui_testing;

class RectPivot : public UiFixture {};

std::array<glm::vec2, 4> cornersOf(const ui::Rect& r) {
  std::array<glm::vec2, 4> c;
  r.worldCorners(c.data());
  return c;
}

TEST_F(RectPivot, MovingThePivotKeepsThePlaceAndTurnsAboutTheNewPivot) {
  struct Case {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
  };
  const Case cases[] = {
      {"anchored by its lower left corner", {0, 1}, {0, 1}, {0, 1}, {70, -50}, {340, 340}},
      {"anchored by a point inside it", {1, 0}, {1, 0}, {0.2f, 0.7f}, {-300, 120}, {200, 80}},
      {"stretched along the bottom, 40 in from each side", {0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {-80, 100}},
  };
  std::vector<ui::Rect*> rects;
  build([&](engine::World& w) {
    engine::Object& root = canvas(w);
    for (const Case& c : cases) {
      auto& r = w.createObject(c.what, &root).addComponent<ui::Rect>();
      r.anchorMin = c.anchorMin;
      r.anchorMax = c.anchorMax;
      r.pivot = c.pivot;
      r.anchoredPosition = c.position;
      r.size = c.size;
      rects.push_back(&r);
    }
  });
  frame();
  for (std::size_t k = 0; k < rects.size(); ++k) {
    SCOPED_TRACE(cases[k].what);
    ui::Rect* rect = rects[k];
    const std::array<glm::vec2, 4> before = cornersOf(*rect);
    rect->pivotInPlace({0.5f, 0.5f});
    frame();
    const std::array<glm::vec2, 4> after = cornersOf(*rect);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(glm::length(after[i] - before[i]), 0, 1e-3f) << "corner " << i << " moved";
    // A half turn swaps opposite corners about the middle, which stays put.
    rect->rotation = 180;
    frame();
    const std::array<glm::vec2, 4> turned = cornersOf(*rect);
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(glm::length(turned[i] - before[(i + 2) % 4]), 0, 1e-3f) << "corner " << i << " after a half turn";
  }
}

}  // namespace
