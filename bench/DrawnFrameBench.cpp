// What a drawn frame of the game costs the CPU on software GL: the idle menu
// (the showroom turning) and level 10 on its route, each stepped and drawn at
// 1280x720 to the end of llvmpipe's work. llvmpipe is asked to rasterise on
// the calling thread (LP_NUM_THREADS=0, unless the caller set it), so the
// time is the whole CPU cost of the frame, not a share of it spread over
// cores; 16.7 ms is a full core at 60 frames a second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/render/Offscreen.h"
#include "engine/ui/UiDrawList.h"
#include "host/GameHost.h"
#include "level/ReferenceRoute.h"
#include "scenes/GameScenes.h"

namespace {

engine::render::OffscreenRenderer* singleThreadedRenderer(benchmark::State& state) {
  setenv("LP_NUM_THREADS", "0", 0);  // NOLINT(concurrency-mt-unsafe): before the context, on the one thread
  std::string error;
  engine::render::OffscreenRenderer* offscreen = engine::render::OffscreenRenderer::shared(error);
  if (!offscreen) state.SkipWithError(error.c_str());
  return offscreen;
}

// Arg 0: everything drawn every frame at full quality (screenshots); 1: with
// the budget the window sets for this GL; 2: that budget drawing every
// motion at once (what holding a slow one saves).
void drawnFrames(benchmark::State& state, int scene, int warmFrames) {
  engine::render::OffscreenRenderer* offscreen = singleThreadedRenderer(state);
  if (!offscreen) return;
  engine::render::Renderer& renderer = offscreen->renderer();
  const engine::render::RenderBudget kept = renderer.budget();
  engine::render::RenderBudget budget = engine::render::budgetFor(offscreen->description());
  if (state.range(0) == 2) budget.heldSceneFrames = 1;
  if (state.range(0) >= 1) renderer.setBudget(budget);
  engine::Log::setEcho(false);
  engine::Log::setCapture(false);
  host::GameHost game;
  engine::World& world = game.world();
  core::Prefs prefs(game.store());
  prefs.set(core::keys::Privacy, 1);
  prefs.set(core::keys::Level, 10);
  world.loadSceneNow(scene);
  for (int i = 0; i < warmFrames; ++i) world.frame();
  if (scene == scenes::kLevelScene) level::driveReferenceRoute(world);
  const auto* ui = world.findService<const engine::UiDrawList>();
  std::string error;
  double interfaceDrawn = 0, redrawn = 0, held = 0, shadowMaps = 0;
  for (auto _ : state) {
    world.frame();
    if (!offscreen->render(world, ui, 1280, 720, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    offscreen->finish();
    interfaceDrawn += renderer.stats().interfaceDrawn ? 1 : 0;
    redrawn += renderer.stats().pixelsRedrawn;
    held += renderer.stats().sceneHeld ? 1 : 0;
    shadowMaps += renderer.stats().shadowMapDrawn ? 1 : 0;
  }
  const auto frames = static_cast<double>(state.iterations());
  const engine::render::FrameStats& s = renderer.stats();
  state.counters["drawn"] = s.meshesDrawn;
  state.counters["casters"] = s.shadowCasters;
  state.counters["calls"] = s.drawCalls;
  state.counters["uiBatches"] = s.uiBatches;
  // Of the frames, how often the interface was drawn, and how much of the frame was redrawn.
  state.counters["interface%"] = 100.0 * interfaceDrawn / frames;
  state.counters["redrawn%"] = 100.0 * redrawn / frames / (1280.0 * 720.0);
  // How often the 3D picture was kept as drawn, and the shadow map drawn anew.
  state.counters["held%"] = 100.0 * held / frames;
  state.counters["shadowMap%"] = 100.0 * shadowMaps / frames;
  state.SetLabel(state.range(0) >= 1 ? engine::render::describeBudget(renderer.budget()) : "full quality");
  renderer.setBudget(kept);
}

void BM_DrawnMenuFrame(benchmark::State& state) { drawnFrames(state, scenes::kMenuScene, 300); }
BENCHMARK(BM_DrawnMenuFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_DrawnLevelFrame(benchmark::State& state) { drawnFrames(state, scenes::kLevelScene, 120); }
BENCHMARK(BM_DrawnLevelFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
