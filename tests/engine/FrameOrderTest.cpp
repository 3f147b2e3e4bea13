// The ten phases of a frame, in their order, seen from every kind of work.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/WorldFixture.h"

namespace {

std::vector<std::string> trace;

struct Systems : engine::FrameSystem {
  void input(engine::World&) override { trace.push_back("input"); }
  void physics(engine::World&) override { trace.push_back("physics"); }
  void late(engine::World&) override { trace.push_back("late system"); }
  void render(engine::World&) override { trace.push_back("render"); }
};

struct Worker : engine::Behaviour {
  static void describe(engine::ClassBuilder<Worker>& c) {
    c.name("FrameOrderWorker");
    CURBSIDE_OPERATION(c, Delayed);
  }
  void Delayed() { trace.push_back("delayed call"); }
  engine::Routine nextFrame() {
    co_await engine::NextFrame{};
    trace.push_back("routine");
  }
  engine::Routine endOfFrame() {
    co_await engine::EndOfFrame{};
    trace.push_back("end of frame");
  }
  void onStart() override { trace.push_back("start-up"); }
  void onUpdate() override { trace.push_back("per-frame"); }
  void onLateUpdate() override { trace.push_back("late step"); }
  void onDestroy() override { trace.push_back("destroy"); }
};
CURBSIDE_REGISTER_CLASS(Worker)

struct Loaded : engine::Behaviour {
  void onCreate() override { trace.push_back("scene load"); }
};

class FrameOrder : public testing_support::WorldFixture {};

TEST_F(FrameOrder, PhasesRunInTheirOrder) {
  Systems systems;
  Worker* w = nullptr;
  build([&](engine::World& sceneWorld) { w = &sceneWorld.createObject("W").addComponent<Worker>(); });
  addScene([](engine::World& sceneWorld) { sceneWorld.createObject("L").addComponent<Loaded>(); });
  world.addSystem(systems);
  w->startRoutine(w->nextFrame());
  w->startRoutine(w->endOfFrame());
  w->invoke("Delayed", 0);
  world.mainThread().post([] { trace.push_back("posted"); });
  world.loadScene(1);
  trace.clear();
  step();
  EXPECT_THAT(trace, testing::ElementsAre("input", "posted", "start-up", "physics", "per-frame", "delayed call",
                                          "routine", "late step", "late system", "render", "end of frame", "destroy",
                                          "scene load"));
  world.removeSystem(systems);
}

TEST_F(FrameOrder, TimeAdvancesAtTheFrameStartByTheScaledStep) {
  build([](engine::World&) {});
  step(30);
  world.setTimeScale(0.5f);
  step(30);
  const engine::FrameTime& t = world.time();
  EXPECT_EQ(t.frame, 60);
  EXPECT_NEAR(t.unscaledTime, 1.0, 1e-9);
  EXPECT_NEAR(t.time, 0.75, 1e-9);
  EXPECT_FLOAT_EQ(t.deltaTime, 0.5f / 60.0f);
  EXPECT_FLOAT_EQ(t.unscaledDeltaTime, 1.0f / 60.0f);
  world.setTimeScale(-1);
  EXPECT_EQ(world.time().timeScale, 0.0f);
}

}  // namespace
