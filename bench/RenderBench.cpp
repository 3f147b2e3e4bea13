// One headless frame at 1280x720: 500 boxes on a ground plane, the sun with
// a 2048x2048 shadow map, and an interface list of 40 quads; timed to the
// end of the GPU's work (glFinish). The label names the GL renderer.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Offscreen.h"
#include "engine/ui/UiDrawList.h"

namespace {

// The camera, the light and everything to be drawn come from here, because the benchmark renders
// whatever the loaded scene holds.
void buildYard(engine::World& w) {
  // All 500 boxes share this one material, while each has its own object and transform.
  auto paint = engine::Material::make(engine::Color::bytes(200, 80, 60));
  auto ground = engine::Material::make(engine::Color::bytes(90, 130, 80));
  engine::Object& plane = w.createObject("Ground");
  plane.transform().setLocalScale({200, 1, 200});
  // With its shadow turned off the plane does not count among the casters; the boxes keep the
  // default.
  plane.addComponent<engine::MeshRenderer>(engine::MeshShape::Plane, ground).castShadows = false;
  for (int i = 0; i < 500; ++i) {
    engine::Object& box = w.createObject("Box");
    const int row = i / 25;  // rows of 25 boxes
    // Columns run from x -36 to 36, centred on the camera's x of 0. Box 0 is at (-36, 0.5, 0) and
    // box 499, in row 19, at (36, 0.5, 57).
    box.transform().setLocalPosition({static_cast<float>(i % 25) * 3.0f - 36.0f, 0.5f, static_cast<float>(row) * 3.0f});
    // Turns vary from 0 to 89 degrees without random numbers, so runs draw the same picture: box
    // 12 turns 84 degrees and box 13 turns 91 % 90 = 1.
    box.transform().setLocalEuler({0, static_cast<float>(i * 7 % 90), 0});
    box.addComponent<engine::MeshRenderer>(engine::MeshShape::Box, paint);
  }
  engine::Object& sun = w.createObject("Sun");
  sun.transform().setLocalEuler({50, 30, 0});
  sun.addComponent<engine::Light>().shadowMapSize = 2048;
  engine::Object& cam = w.createObject("Camera");
  cam.transform().setLocalPosition({0, 12, -14});
  cam.transform().setLocalEuler({30, 0, 0});
  cam.addComponent<engine::Camera>();
}

void BM_RenderFrame500Boxes(benchmark::State& state) {
  std::string error;
  engine::render::OffscreenRenderer* offscreen = engine::render::OffscreenRenderer::shared(error);
  // Where no GL renderer can be had, the benchmark is reported as skipped with the reason instead
  // of failing.
  if (!offscreen) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::World world;
  world.addScene("Yard", buildYard);
  world.loadSceneNow(0);
  // One untimed frame runs the scene's start-up steps; the loop below draws this state again and
  // again without stepping the world.
  world.frame();

  engine::UiTexture white;
  engine::UiDrawList ui;
  // The list holds the texture's address, so the texture is declared first and outlives it.
  ui.textures = {&white};
  for (int q = 0; q < 40; ++q) {
    const int row = q / 10;  // rows of 10 quads
    const float x = static_cast<float>(q % 10) * 120 + 20, y = static_cast<float>(row) * 60 + 20;
    // Taken before the four corners are added, so the indices below are offsets from this quad's
    // first vertex. Quad 3 has base 12 and gives 12, 13, 14 and 12, 14, 15.
    const auto base = static_cast<std::uint32_t>(ui.vertices.size());
    const engine::Color c{1, 1, 1, 0.6f};
    ui.vertices.push_back({{x, y}, {0, 0}, c});
    ui.vertices.push_back({{x + 100, y}, {1, 0}, c});
    ui.vertices.push_back({{x + 100, y + 40}, {1, 1}, c});
    ui.vertices.push_back({{x, y + 40}, {0, 1}, c});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) ui.indices.push_back(base + i);
  }
  // One batch covers all 40 quads: 40 times 6 is 240 indices.
  ui.batches.push_back({0, 0, static_cast<std::uint32_t>(ui.indices.size())});

  for (auto _ : state) {
    if (!offscreen->render(world, &ui, 1280, 720, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    offscreen->finish();
  }
  // Read after the loop, so the counters describe the last frame and are not sums.
  const auto& stats = offscreen->renderer().stats();
  state.counters["drawn"] = stats.meshesDrawn;
  state.counters["casters"] = stats.shadowCasters;
  state.SetLabel(offscreen->description());
}
BENCHMARK(BM_RenderFrame500Boxes)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
