// The level scene as the game runs it: loading it (all 45 levels built from
// their files, the cars, the interface), and one headless frame of level 1
// with the car turning circles, the interface laid out and the sound mixed.
#include <benchmark/benchmark.h>

#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/Log.h"
#include "engine/vehicle/VehicleController.h"
#include "scenes/GameRuntime.h"
#include "scenes/GameScenes.h"
#include "services/AnalyticsLog.h"
#include "services/MemoryPreferenceStore.h"

namespace {

struct LevelRun {
  services::MemoryPreferenceStore prefs;
  engine::World world;
  services::AnalyticsLog analytics{std::nullopt, [this] { return world.time().frame; }};
  scenes::GameRuntime runtime{world};

  LevelRun() {
    engine::Log::setEcho(false);
    engine::Log::setCapture(false);
    core::Prefs(prefs).set(core::keys::Level, 1);
    world.provide<platform::PreferenceStore>(&prefs);
    world.provide<platform::Analytics>(&analytics);
    scenes::addGameScenes(world);
  }
};

void BM_LevelSceneLoad(benchmark::State& state) {
  LevelRun run;
  for (auto _ : state) run.world.loadSceneNow(scenes::kLevelScene);
  state.counters["objects"] = static_cast<double>(run.world.objects().size());
}
BENCHMARK(BM_LevelSceneLoad)->Unit(benchmark::kMillisecond);

void BM_LevelFrame(benchmark::State& state) {
  LevelRun run;
  run.world.loadSceneNow(scenes::kLevelScene);
  for (int i = 0; i < 120; ++i) run.world.frame();  // start-up, the play panel in
  engine::vehicle::VehicleController::findActive(run.world)->setCodeInput({0.3f, 1.0f, 0, false});
  for (auto _ : state) run.world.frame();
}
BENCHMARK(BM_LevelFrame);

}  // namespace
