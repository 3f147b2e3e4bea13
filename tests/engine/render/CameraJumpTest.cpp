// A camera that jumps to another view (the player picks the next car view)
// changes the whole picture, even where every corner of the big meshes (the
// ground, a wall) lies off the frame both before and after: the kept frame
// must then show what a whole redraw of the same moment shows, on the frame
// of the jump and on every still frame after it.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Renderer.h"
#include "support/OffscreenParts.h"

namespace {

using namespace offscreen_parts;  // the tests' own parts

struct Eye {
  Vec3 at, euler;
};

// Over the car looking straight down; low at its tail looking back and down
// at a wall 2 m behind it; behind it looking along it.
constexpr Eye kTopDown{{0, 12, 0}, {90, 0, 0}};
constexpr Eye kBumperBack{{0, 0.55f, -2.3f}, {16, 180, 0}};
constexpr Eye kChase{{0, 2.5f, 7}, {12, 180, 0}};

class CameraJump : public Offscreen {
 protected:
  void SetUp() override {
    kept_ = offscreen().renderer().budget();
    camera = &addCamera(world, kTopDown.at, kTopDown.euler, Color{0.6f, 0.75f, 0.9f, 1});
    addMesh(world, "Ground", engine::MeshShape::Box, {0, -0.25f, 0}, {8.4f, 0.5f, 40}, Color{0.24f, 0.24f, 0.26f, 1})
        .castShadows = false;
    addMesh(world, "Wall", engine::MeshShape::Box, {0, 2, -4.8f}, {8.4f, 4, 1}, Color{0.49f, 0.42f, 0.55f, 1});
    addMesh(world, "Car", engine::MeshShape::Box, {0, 0.7f, 0}, {1.8f, 1.4f, 4.4f}, Color{0.95f, 0.85f, 0.2f, 1});
    addSun(world, {50, 30, 0}, 0.8f, 0.35f);
    software_ = engine::render::budgetFor("llvmpipe");
    offscreen().renderer().setBudget(software_);
  }
  void TearDown() override { offscreen().renderer().setBudget(kept_); }

  void lookFrom(const Eye& eye) {
    camera->transform().setLocalPosition(eye.at);
    camera->transform().setLocalEuler(eye.euler);
  }
  // The world as it is now, drawn whole under the software budget otherwise.
  Image drawnWhole() {
    engine::render::RenderBudget whole = software_;
    whole.redrawOnlyChanges = false;
    offscreen().renderer().setBudget(whole);
    Image image = shot();
    offscreen().renderer().setBudget(software_);
    return image;
  }
  // Empty when the two agree within a step of a channel; else the first pixel that does not.
  static std::string firstDifference(const Image& kept, const Image& whole) {
    for (int y = 0; y < kept.height; ++y)
      for (int x = 0; x < kept.width; ++x) {
        const Image::Pixel p = kept.at(x, y), q = whole.at(x, y);
        if (std::abs(p.r - q.r) > 1 || std::abs(p.g - q.g) > 1 || std::abs(p.b - q.b) > 1)
          return "at " + std::to_string(x) + ", " + std::to_string(y) + " the kept frame has " + show(p) +
                 " and the whole redraw " + show(q);
      }
    return {};
  }

  engine::Camera* camera = nullptr;
  engine::render::RenderBudget kept_, software_;
};

TEST_F(CameraJump, TheKeptFrameShowsTheNewViewWholeOnTheJumpAndWhileStillAfterIt) {
  struct Case {
    const char* jump;
    Eye from, to;
    bool creeping;    // the eye was sliding slowly before the jump, so the picture was being held
    int stillFrames;  // frames drawn after the jump before the comparison
  };
  const Case cases[] = {
      {"top-down to bumper, the frame of the jump", kTopDown, kBumperBack, false, 0},
      {"top-down to bumper, still after it", kTopDown, kBumperBack, false, 6},
      {"top-down to bumper, out of a held creep", kTopDown, kBumperBack, true, 0},
      {"top-down to bumper, still after a held creep", kTopDown, kBumperBack, true, 6},
      {"chase to bumper", kChase, kBumperBack, false, 6},
      {"bumper to top-down", kBumperBack, kTopDown, true, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.jump);
    lookFrom(c.from);
    for (int i = 0; i < 3; ++i) shot();
    if (c.creeping)
      for (int i = 1; i <= 2; ++i) {
        // 1 cm a frame: well under the budget's pixels, so the picture is held.
        lookFrom({c.from.at + Vec3{0, 0, -0.01f * static_cast<float>(i)}, c.from.euler});
        shot();
        ASSERT_TRUE(offscreen().renderer().stats().sceneHeld) << "the creep is held";
      }
    lookFrom(c.to);
    Image kept = shot();
    EXPECT_FALSE(offscreen().renderer().stats().sceneHeld) << "a jump is not a slow motion";
    for (int i = 0; i < c.stillFrames; ++i) kept = shot();
    const std::string difference = firstDifference(kept, drawnWhole());
    EXPECT_TRUE(difference.empty()) << difference;
  }
}

}  // namespace
