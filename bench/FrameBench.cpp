// One headless frame of a scene with 1,000 behaviours that have per-frame
// steps and 100 routines: waiting on a timer, or on a condition tested every
// frame (as the offer panels watch an ad network).
#include <benchmark/benchmark.h>

#include "engine/World.h"

namespace {

struct Spinner : engine::Behaviour {
  float angle = 0;
  void onUpdate() override {
    angle += 90.0f * world().time().deltaTime;
    if (angle > 360.0f) angle -= 360.0f;
  }
};

struct Timer : engine::Behaviour {
  int fired = 0;
  engine::Routine waitLong() {
    for (;;) {
      co_await engine::Seconds{1e6};
      ++fired;
    }
  }
  void onStart() override { startRoutine(waitLong()); }
};

struct Watcher : engine::Behaviour {
  bool ready = false;
  engine::Routine waitReady() {
    co_await engine::Until{[this] { return ready; }};
    ready = false;
  }
  void onStart() override { startRoutine(waitReady()); }
};

template <class Waiting>
void headlessFrame(benchmark::State& state) {
  engine::World world;
  world.addScene("Bench", [](engine::World& w) {
    engine::Object& root = w.createObject("Props");
    for (int i = 0; i < 1000; ++i) w.createObject("Prop", &root).addComponent<Spinner>();
    for (int i = 0; i < 100; ++i) w.createObject("Waiting").addComponent<Waiting>();
  });
  world.loadSceneNow(0);
  world.frame();  // start-up steps
  for (auto _ : state) world.frame();
  state.SetItemsProcessed(state.iterations());
}

void BM_HeadlessFrame(benchmark::State& state) { headlessFrame<Timer>(state); }
BENCHMARK(BM_HeadlessFrame);

void BM_HeadlessFrameUntil(benchmark::State& state) { headlessFrame<Watcher>(state); }
BENCHMARK(BM_HeadlessFrameUntil);

}  // namespace
