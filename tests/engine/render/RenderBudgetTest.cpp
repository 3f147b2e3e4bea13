// What each GL is given to draw with: software rasterisers trade (a smaller
// map with plain taps, only changes redrawn, a slow motion drawn at a lower
// rate), a GPU draws everything at full quality every frame.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Renderer.h"

namespace {

using engine::render::budgetFor;
using engine::render::RenderBudget;

TEST(RenderBudget, SoftwareGlTradesAndAGpuDrawsEverythingEveryFrame) {
  struct Case {
    const char* glRenderer;
    bool software;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits) (OpenGL 4.5 (Core Profile) Mesa 22.3.6)", true},
      {"softpipe", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce GTX 1650/PCIe/SSE2", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.glRenderer);
    const RenderBudget b = budgetFor(c.glRenderer);
    const std::string said = engine::render::describeBudget(b);
    if (!c.software) {
      EXPECT_EQ(b, RenderBudget{});
      EXPECT_EQ(b.heldSceneFrames, 1) << "every motion drawn at once";
      EXPECT_EQ(said.find("held"), std::string::npos) << said;
      continue;
    }
    EXPECT_LE(b.maxShadowMap, 1024);
    EXPECT_FALSE(b.filteredShadowTaps) << "the plain lit pass";
    EXPECT_TRUE(b.redrawOnlyChanges);
    EXPECT_GT(b.heldSceneFrames, 1);
    EXPECT_GT(b.heldMotionPixels, 0);
    EXPECT_NE(said.find("held up to " + std::to_string(b.heldSceneFrames) + " frames"), std::string::npos) << said;
  }
}

}  // namespace
