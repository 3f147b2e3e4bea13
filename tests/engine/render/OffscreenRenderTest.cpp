// Frames drawn offscreen (EGL, no display) and read back: the lit scene, what
// is not drawn, light, shadow and fog, particles, the interface draw list and
// the screenshot file. Small images: llvmpipe on two cores is slow.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Offscreen.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UiDrawList.h"
#include "scenes/TestScene.h"
#include "support/OffscreenParts.h"
#include "support/WorldFixture.h"

namespace {

using namespace offscreen_parts;  // the tests' own parts

// The two lit passes: the full budget's filtered one and the software
// budget's plain one, which must light, shadow and fog alike.
struct LitPassCase {
  const char* name;
  engine::render::RenderBudget budget;
};
const LitPassCase kLitPasses[] = {
    {"filtered", {}},
    {"plain", {.maxShadowMap = 1024, .filteredShadowTaps = false}},
};

// Draws with a pass's budget while it lives.
class WithBudget {
 public:
  WithBudget(engine::render::Renderer& renderer, const engine::render::RenderBudget& budget)
      : renderer_(renderer), kept_(renderer.budget()) {
    renderer_.setBudget(budget);
  }
  ~WithBudget() { renderer_.setBudget(kept_); }
  WithBudget(const WithBudget&) = delete;
  WithBudget& operator=(const WithBudget&) = delete;

 private:
  engine::render::Renderer& renderer_;
  engine::render::RenderBudget kept_;
};

TEST_F(Offscreen, TheTestSceneShowsTheLitBoxWhereTheCameraPutsIt) {
  build(scenes::buildTestScene);
  step(20);  // the fountain is going
  const Image image = shot();

  std::set<int> colours;
  for (int y = 0; y < image.height; y += 4)
    for (int x = 0; x < image.width; x += 4) {
      const auto p = image.at(x, y);
      colours.insert(p.r << 16 | p.g << 8 | p.b);
    }
  // Each flat face takes one colour from the sun; the sky, the fog's band
  // over the far ground, three faces, the shadow and the spray make more than ten.
  EXPECT_GT(colours.size(), 10u) << "the frame is nearly flat";

  auto* camera = world.find("Camera")->getComponent<engine::Camera>();
  engine::Object* box = world.find(scenes::kTestBoxName);
  const auto* light = world.find("Sun")->getComponent<engine::Light>();
  const Color paint = box->getComponent<engine::MeshRenderer>()->color();
  const Image::Pixel p = at(image, *camera, box->transform().position());
  // The box's red, brighter than the ambient light alone would make it.
  EXPECT_GT(p.r, 2 * p.g) << show(p);
  EXPECT_GT(p.r, 2 * p.b) << show(p);
  EXPECT_GT(p.r, byte(paint.r * light->ambient.r) + 15) << show(p);
  EXPECT_LE(p.r, byte(paint.r * (light->ambient.r + light->intensity * light->color.r)) + 3) << show(p);
  // Sky at the top of the frame.
  EXPECT_TRUE(
      near(image.at(kW / 2, 2), byte(camera->skyColor.r), byte(camera->skyColor.g), byte(camera->skyColor.b), 12))
      << show(image.at(kW / 2, 2));
}

TEST_F(Offscreen, InactiveObjectsAreNotDrawn) {
  engine::Camera* camera = nullptr;
  engine::Object *front = nullptr, *parent = nullptr;
  build([&](engine::World& w) {
    camera = &addCamera(w, {0, 0, 0}, {0, 0, 0});
    addMesh(w, "Wall", engine::MeshShape::Box, {0, 0, 10}, {20, 20, 1}, Color{0, 0, 1, 1});
    front = &addMesh(w, "Front", engine::MeshShape::Box, {-1, 0, 5}, {1, 1, 1}, Color{1, 0, 0, 1}).object();
    parent = &w.createObject("Car");
    addMesh(w, "Door", engine::MeshShape::Box, {1, 0, 5}, {1, 1, 1}, Color{0, 1, 0, 1}, parent);
  });
  Image image = shot();
  EXPECT_TRUE(near(at(image, *camera, {-1, 0, 4.5f}), 255, 0, 0)) << show(at(image, *camera, {-1, 0, 4.5f}));
  EXPECT_TRUE(near(at(image, *camera, {1, 0, 4.5f}), 0, 255, 0));

  front->setActive(false);
  parent->setActive(false);
  image = shot();
  EXPECT_TRUE(near(at(image, *camera, {-1, 0, 4.5f}), 0, 0, 255)) << show(at(image, *camera, {-1, 0, 4.5f}));
  EXPECT_TRUE(near(at(image, *camera, {1, 0, 4.5f}), 0, 0, 255)) << show(at(image, *camera, {1, 0, 4.5f}));
}

TEST_F(Offscreen, SunlightFollowsTheAngleOfTheSurface) {
  struct Case {
    float sunPitch;  // degrees; 90 shines straight down
    float expectedFactor;
  };
  const Color paint{0.5f, 0.25f, 0.1f, 1};
  for (const Case c : {Case{90, 0.2f + 0.8f}, Case{30, 0.2f + 0.8f * 0.5f}, Case{-90, 0.2f}}) {
    engine::World w;
    engine::Camera& camera = addCamera(w, {0, 10, 0}, {90, 0, 0});
    addMesh(w, "Top", engine::MeshShape::Box, {0, 0, 0}, {4, 1, 4}, paint);
    addSun(w, {c.sunPitch, 0, 0}, 0.8f, 0.2f);
    std::string error;
    ASSERT_TRUE(offscreen().render(w, nullptr, kW, kH, error)) << error;
    Image image;
    offscreen().readPixels(image);
    const auto p = at(image, camera, {0, 0.5f, 0});
    EXPECT_TRUE(
        near(p, byte(paint.r * c.expectedFactor), byte(paint.g * c.expectedFactor), byte(paint.b * c.expectedFactor)))
        << "sun pitch " << c.sunPitch << ": " << show(p);
  }
}

TEST_F(Offscreen, ShadowsFallOnlyFromCastersOntoReceivers) {
  struct Case {
    bool lightShadows, boxCasts, groundReceives, shaded;
  };
  for (const LitPassCase& pass : kLitPasses)
    for (const Case c : {Case{true, true, true, true}, Case{false, true, true, false}, Case{true, false, true, false},
                         Case{true, true, false, false}}) {
      SCOPED_TRACE(pass.name);
      const WithBudget budget(offscreen().renderer(), pass.budget);
      engine::World w;
      engine::Camera& camera = addCamera(w, {0, 10, -8}, {51.34f, 0, 0});
      auto& ground = addMesh(w, "Ground", engine::MeshShape::Plane, {0, 0, 0}, {30, 1, 30}, Color::white());
      ground.receiveShadows = c.groundReceives;
      auto& box = addMesh(w, "Box", engine::MeshShape::Box, {0, 3, 0}, {2, 2, 2}, Color::white());
      box.castShadows = c.boxCasts;
      addSun(w, {90, 0, 0}, 0.6f, 0.3f).shadows = c.lightShadows;
      std::string error;
      ASSERT_TRUE(offscreen().render(w, nullptr, kW, kH, error)) << error;
      Image image;
      offscreen().readPixels(image);
      const auto under = at(image, camera, {0, 0, 0});
      const auto open = at(image, camera, {4, 0, 0});
      EXPECT_TRUE(near(open, byte(0.9f), byte(0.9f), byte(0.9f))) << show(open);
      if (c.shaded)
        EXPECT_TRUE(near(under, byte(0.3f), byte(0.3f), byte(0.3f))) << show(under);
      else
        EXPECT_TRUE(near(under, open.r, open.g, open.b)) << "shadows " << c.lightShadows << ", casts " << c.boxCasts
                                                         << ", receives " << c.groundReceives << ": " << show(under);
    }
}

TEST_F(Offscreen, FogHidesFarThingsInItsColour) {
  struct Case {
    bool fog;
    float distance;
    float fogShare;
  };
  const Color fogColour{0.6f, 0.7f, 0.8f, 1};
  for (const LitPassCase& pass : kLitPasses)
    for (const Case c : {Case{true, 200, 1.0f}, Case{true, 60, 0.5f}, Case{true, 15, 0.0f}, Case{false, 200, 0.0f}}) {
      SCOPED_TRACE(pass.name);
      const WithBudget budget(offscreen().renderer(), pass.budget);
      engine::World w;
      engine::Camera& camera = addCamera(w, {0, 0, 0}, {0, 0, 0});
      camera.fog = {c.fog, fogColour, 20.0f, 100.0f};
      camera.farClip = 500;
      addMesh(w, "Wall", engine::MeshShape::Box, {0, 0, c.distance + 0.5f}, {400, 400, 1}, Color{1, 0, 0, 1});
      std::string error;
      ASSERT_TRUE(offscreen().render(w, nullptr, kW, kH, error)) << error;
      Image image;
      offscreen().readPixels(image);
      const auto p = image.at(kW / 2, kH / 2);
      const float f = c.fogShare;
      EXPECT_TRUE(near(p, byte(1 - f + fogColour.r * f), byte(fogColour.g * f), byte(fogColour.b * f)))
          << "fog " << c.fog << " at " << c.distance << " m: " << show(p);
    }
}

TEST_F(Offscreen, OnlyWhatTheCameraSeesIsDrawnAndOnlyCastersGoIntoTheShadowMap) {
  build([&](engine::World& w) {
    addCamera(w, {0, 2, 0}, {0, 0, 0});
    addSun(w, {60, 0, 0}, 1, 0.2f);
    for (int i = 0; i < 6; ++i)
      addMesh(w, "Ahead", engine::MeshShape::Box, {static_cast<float>(i) * 1.5f - 4, 0, 10}, {1, 1, 1}, Color::white());
    for (int i = 0; i < 4; ++i)
      addMesh(w, "Behind", engine::MeshShape::Cone, {0, 0, -80.0f - static_cast<float>(i)}, {1, 1, 1}, Color::white());
    addMesh(w, "FarAway", engine::MeshShape::Box, {0, 0, 1000}, {1, 1, 1}, Color::white());
    addMesh(w, "Ground", engine::MeshShape::Plane, {0, 0, 0}, {40, 1, 40}, Color::white()).castShadows = false;
  });
  shot();
  const engine::render::FrameStats& s = offscreen().renderer().stats();
  EXPECT_EQ(s.meshesListed, 12);
  EXPECT_EQ(s.meshesDrawn, 7);    // six boxes and the ground
  EXPECT_EQ(s.shadowCasters, 6);  // the boxes ahead: not the ground, nor what is far behind
}

TEST_F(Offscreen, ParticlesAreDrawnBrightOverTheScene) {
  engine::Camera* camera = nullptr;
  engine::ParticleSystem* sparks = nullptr;
  build([&](engine::World& w) {
    camera = &addCamera(w, {0, 0, -5}, {0, 0, 0});
    engine::Object& o = w.createObject("Sparks");
    sparks = &o.addComponent<engine::ParticleSystem>();
    sparks->playOnEnable = false;
    sparks->speedMin = sparks->speedMax = 0;
    sparks->gravityScale = 0;
    sparks->sizeStart = sparks->sizeEnd = 1.0f;
    sparks->startColors = {Color{1, 0.8f, 0.2f, 1}};
    sparks->fadeTo = 1.0f;
  });
  EXPECT_TRUE(near(at(shot(), *camera, {0, 0, 0}), 0, 0, 0));
  sparks->emit(3);
  const auto lit = at(shot(), *camera, {0, 0, 0});
  EXPECT_GT(lit.r, 200) << show(lit);
  EXPECT_GT(lit.r, lit.b + 100) << show(lit);
  sparks->object().setActive(false);
  EXPECT_TRUE(near(at(shot(), *camera, {0, 0, 0}), 0, 0, 0));
}

TEST_F(Offscreen, TheInterfaceIsDrawnLastInOrderWithAlphaBlending) {
  build([&](engine::World& w) { addCamera(w, {0, 0, 0}, {0, 0, 0}, Color{0, 0, 0, 1}); });
  engine::UiTexture checker;
  checker.width = 2;
  checker.height = 2;
  checker.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  engine::UiDrawList ui;
  ui.textures = {&whiteTexture_, &checker};
  addQuad(ui, {10, 10}, {60, 40}, Color{1, 0, 0, 1});
  addQuad(ui, {40, 20}, {80, 40}, Color{0, 1, 0, 1});       // over the red one
  addQuad(ui, {100, 10}, {140, 50}, Color{1, 1, 1, 0.5f});  // half over black
  addQuad(ui, {200, 100}, {300, 180}, Color::white(), 1);   // the 2x2 image, stretched
  const Image image = shot(&ui);
  EXPECT_TRUE(near(image.at(20, 20), 255, 0, 0)) << show(image.at(20, 20));
  EXPECT_TRUE(near(image.at(50, 30), 0, 255, 0)) << show(image.at(50, 30));
  EXPECT_TRUE(near(image.at(120, 30), 128, 128, 128)) << show(image.at(120, 30));
  EXPECT_TRUE(near(image.at(90, 30), 0, 0, 0));
  // Texel centres: rows from the top, as the image stores them.
  EXPECT_TRUE(near(image.at(210, 105), 255, 0, 0)) << show(image.at(210, 105));
  EXPECT_TRUE(near(image.at(290, 105), 0, 255, 0)) << show(image.at(290, 105));
  EXPECT_TRUE(near(image.at(210, 175), 0, 0, 255)) << show(image.at(210, 175));
  EXPECT_TRUE(near(image.at(290, 175), 255, 255, 255)) << show(image.at(290, 175));
  EXPECT_EQ(image.at(5, 5).a, 255);
  EXPECT_EQ(image.at(120, 30).a, 255);  // the frame stays opaque under blending
}

// A font sheet goes up as one byte a texel and draws as white with that
// alpha, tinted by the quad's colour, as its RGBA twin would.
TEST_F(Offscreen, AnAlphaSheetDrawsAsWhiteWithItsBytesAsAlpha) {
  build([&](engine::World& w) { addCamera(w, {0, 0, 0}, {0, 0, 0}, Color{0, 0, 0, 1}); });
  engine::UiTexture sheet;
  sheet.width = 2;
  sheet.height = 1;
  sheet.format = engine::TexelFormat::Alpha;
  sheet.rgba = {255, 128};
  engine::UiDrawList ui;
  ui.textures = {&whiteTexture_, &sheet};
  addQuad(ui, {0, 0}, {80, 40}, Color{1, 1, 0, 1}, 1);
  offscreen().renderer().forgetUiTextures();  // another test's texture may have had this address and version
  const Image image = shot(&ui);
  EXPECT_TRUE(near(image.at(20, 20), 255, 255, 0)) << show(image.at(20, 20));
  EXPECT_TRUE(near(image.at(60, 20), 128, 128, 0)) << show(image.at(60, 20));
}

TEST_F(Offscreen, InterfaceTexturesAreUploadedWhenTheirVersionChanges) {
  build([&](engine::World& w) { addCamera(w, {0, 0, 0}, {0, 0, 0}); });
  engine::UiTexture image;
  image.rgba = {255, 0, 0, 255};
  engine::UiDrawList ui;
  ui.textures = {&whiteTexture_, &image};
  addQuad(ui, {0, 0}, {40, 40}, Color::white(), 1);
  offscreen().renderer().forgetUiTextures();
  EXPECT_TRUE(near(shot(&ui).at(20, 20), 255, 0, 0));
  image.rgba = {0, 0, 255, 255};  // changed without a new version: the upload stands
  EXPECT_TRUE(near(shot(&ui).at(20, 20), 255, 0, 0));
  ++image.version;
  EXPECT_TRUE(near(shot(&ui).at(20, 20), 0, 0, 255));
}

// Pixels that a painter can make again go once they are on the GPU, which
// keeps its copy over frames that do not draw the texture (opening a panel
// again paints nothing) for as long as the texture keeps it; uploaded anew
// (a new context), the texture is painted again and drawn the same. Others
// keep their pixels, and their GPU copy goes when they are not drawn.
TEST_F(Offscreen, PaintedPixelsLiveOnTheGpuAloneOnceUploaded) {
  build([&](engine::World& w) { addCamera(w, {0, 0, 0}, {0, 0, 0}, Color{0, 0, 0, 1}); });
  int painted = 0;
  engine::UiTexture shape;
  shape.rgba.clear();
  shape.keepOnGpuOnly();
  shape.painter = [&painted](std::vector<std::uint8_t>& rgba) {
    ++painted;
    rgba = {0, 0, 255, 255};
  };
  engine::UiTexture kept;
  kept.rgba = {255, 0, 0, 255};
  engine::UiDrawList ui, without;
  ui.textures = {&whiteTexture_, &shape, &kept};
  addQuad(ui, {0, 0}, {40, 40}, Color::white(), 1);
  addQuad(ui, {50, 0}, {90, 40}, Color::white(), 2);
  addQuad(without, {0, 0}, {10, 10}, Color::white());
  offscreen().renderer().forgetUiTextures();
  const auto drawnRight = [&] {
    const Image image = shot(&ui);
    EXPECT_TRUE(near(image.at(20, 20), 0, 0, 255)) << show(image.at(20, 20));
    EXPECT_TRUE(near(image.at(70, 20), 255, 0, 0)) << show(image.at(70, 20));
  };
  drawnRight();
  EXPECT_EQ(painted, 1);
  EXPECT_TRUE(shape.rgba.empty()) << "let go once on the GPU";
  EXPECT_EQ(kept.rgba.size(), 4u) << "nothing to paint it again with: kept";
  static_cast<void>(shot(&without));
  drawnRight();
  EXPECT_EQ(painted, 1) << "the GPU's copy stayed over a frame that did not draw it";

  offscreen().renderer().forgetUiTextures();  // as a new context does
  drawnRight();
  EXPECT_EQ(painted, 2) << "painted again for the upload anew";
  EXPECT_TRUE(shape.rgba.empty());

  shape.gpuCopyKeptWhile.reset();  // the texture no longer keeps its GPU copy
  static_cast<void>(shot(&without));
  drawnRight();
  EXPECT_EQ(painted, 3) << "its GPU copy went with the frame that did not draw it";
}

TEST_F(Offscreen, ABrokenDrawListIsSkippedAndNamed) {
  build([&](engine::World& w) { addCamera(w, {0, 0, 0}, {0, 0, 0}); });
  struct Case {
    const char* what;
    void (*spoil)(engine::UiDrawList&);
    const char* named;
  };
  const Case cases[] = {
      {"an index past the vertices", [](engine::UiDrawList& l) { l.indices[2] = 99; }, "index 2 is 99"},
      {"a batch past the indices", [](engine::UiDrawList& l) { l.batches[0].indexCount = 12; },
       "batch 0 reaches index 12"},
      {"a texture not listed", [](engine::UiDrawList& l) { l.batches[0].texture = 5; }, "uses texture 5"},
      {"pixels short of the size",
       [](engine::UiDrawList& l) { const_cast<engine::UiTexture*>(l.textures[0])->width = 3; }, "texture 0 is 3x1"},
  };
  for (const Case& c : cases) {
    engine::UiTexture white;
    engine::UiDrawList ui;
    ui.textures = {&white};
    addQuad(ui, {0, 0}, {40, 40}, Color{1, 0, 0, 1});
    c.spoil(ui);
    engine::Log::clearCapture();
    const Image image = shot(&ui);
    EXPECT_EQ(offscreen().renderer().stats().uiBatches, 0) << c.what;
    EXPECT_TRUE(near(image.at(20, 20), 0, 0, 0)) << c.what << ": " << show(image.at(20, 20));
    const auto errors = logTexts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << c.what;
    shot(&ui);  // still broken the same way: not said again
    EXPECT_EQ(logTexts(engine::LogLevel::Error).size(), 1u) << c.what;
    EXPECT_NE(errors[0].find(c.named), std::string::npos) << c.what << ": " << errors[0];
  }
}

TEST_F(Offscreen, ScreenshotsAreWrittenTopRowFirst) {
  build([&](engine::World& w) { addCamera(w, {0, 0, 0}, {0, 0, 0}, Color{0, 0, 1, 1}); });
  engine::UiDrawList ui;
  ui.textures = {&whiteTexture_};
  addQuad(ui, {0, 0}, {20, 10}, Color{1, 0, 0, 1});  // top left
  const auto file = std::filesystem::temp_directory_path() / ("curbside-shot-" + std::to_string(::getpid())) / "a.png";
  std::string error;
  ASSERT_TRUE(engine::render::writeScreenshot(world, &ui, file, 64, 48, error)) << error;
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
  ASSERT_NE(data, nullptr) << stbi_failure_reason();
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 48);
  EXPECT_EQ(data[0], 255);  // the red corner is the file's first pixel
  EXPECT_EQ(data[2], 0);
  const std::size_t last = (static_cast<std::size_t>(47) * 64 + 63) * 4;
  EXPECT_EQ(data[last + 2], 255);  // blue sky at the bottom right
  EXPECT_EQ(data[last + 3], 255);
  stbi_image_free(data);
  std::filesystem::remove_all(file.parent_path());
}

TEST_F(Offscreen, ScreenshotsThatCannotBeMadeSayWhy) {
  build([&](engine::World& w) { addCamera(w, {0, 0, 0}, {0, 0, 0}); });
  struct Case {
    std::filesystem::path file;
    int width, height;
    const char* named;
  };
  const auto ok = std::filesystem::temp_directory_path() / "curbside-never-written.png";
  for (const Case& c : {Case{ok, 0, 10, "0x10"}, Case{ok, 10, 9000, "10x9000"},
                        Case{"/proc/curbside/shot.png", 16, 16, "/proc/curbside"}}) {
    std::string error;
    EXPECT_FALSE(engine::render::writeScreenshot(world, nullptr, c.file, c.width, c.height, error));
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
  }
  EXPECT_FALSE(std::filesystem::exists(ok));
}

}  // namespace
