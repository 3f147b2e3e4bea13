// The level scene as the game runs it: loading it (the stored level built
// from its file, the cars, the interface), and one headless frame of level 1
// with the car turning circles, the interface laid out and the sound mixed,
// beside one of the idle menu.
// Building one level of many checkpoints or obstacles shows how building grows
// with the objects built: 10,000 should take about ten times 1,000, not a
// hundred.
#include <benchmark/benchmark.h>

#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/Log.h"
#include "engine/vehicle/VehicleController.h"
#include "host/GameHost.h"
#include "level/LevelBuilder.h"
#include "scenes/GameScenes.h"

namespace {

// The game's own host: its scenes, systems and services, the store in memory.
struct LevelRun {
  host::GameHost game;
  engine::World& world = game.world();

  LevelRun() {
    engine::Log::setEcho(false);
    engine::Log::setCapture(false);
    core::Prefs(game.store()).set(core::keys::Level, 1);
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

// The menu standing idle on its main panel with the showroom turning, to set
// against a level's frame: the idle menu should cost no more than driving.
void BM_MenuIdleFrame(benchmark::State& state) {
  LevelRun run;
  run.world.loadSceneNow(scenes::kMenuScene);
  for (int i = 0; i < 300; ++i) run.world.frame();  // start-up, the main panel in, the energy row lit
  for (auto _ : state) run.world.frame();
  state.counters["objects"] = static_cast<double>(run.world.objects().size());
}
BENCHMARK(BM_MenuIdleFrame);

// A lot with `count` checkpoints (or obstacles) in one long row, as a fence
// of cones or a chain of gates along a route is laid: each a trigger with its
// ring and arrow (or a collider with its look).
level::LevelFile crowdedLevel(int count, bool obstacles) {
  level::LevelFile f;
  f.level = 3;
  f.name = "Crowded";
  f.ground = {{{0, -0.25f, 0}, {400, 0.5f, 400}, {0, 0, 0}, engine::Color::black()}};
  for (int i = 0; i < count; ++i) {
    const engine::Vec3 at(0, 1, static_cast<float>(i) * 1.5f);
    if (obstacles)
      f.obstacles.push_back({engine::MeshShape::Box, at, {1, 2, 1}, {0, 0, 0}, {}, "Fuck"});
    else
      f.checkpoints.push_back({at, {2, 2, 1}});
  }
  f.zone = level::Volume{};
  f.route = {{0, 0, level::Drive::Forward}, {0, 10, level::Drive::Forward}};
  return f;
}

void buildCrowded(benchmark::State& state, bool obstacles) {
  engine::Log::setEcho(false);
  engine::Log::setCapture(false);
  const level::LevelFile file = crowdedLevel(static_cast<int>(state.range(0)), obstacles);
  host::GameHost game(host::HostOptions{.scenes = {}});
  engine::World& world = game.world();
  world.addScene("Crowded", [&file](engine::World& w) { level::buildLevel(w, file); });
  for (auto _ : state) {
    world.loadSceneNow(0);
    world.frame();  // the colliders join the physics world in its first step
  }
  state.counters["objects"] = static_cast<double>(world.objects().size());
}

void BM_BuildCheckpoints(benchmark::State& state) { buildCrowded(state, false); }
BENCHMARK(BM_BuildCheckpoints)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_BuildObstacles(benchmark::State& state) { buildCrowded(state, true); }
BENCHMARK(BM_BuildObstacles)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
