// The hold under a full-screen ad: which phases of a frame still run, and
// that the game's time and its waits stand still until it is released.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/WorldFixture.h"

namespace {

// Shared by the systems and behaviours below, so one list shows the order across both. It outlives
// a test, so each test clears it just before the frames it checks.
std::vector<std::string> holdTrace;

struct HoldSystems : engine::FrameSystem {
  void input(engine::World&) override { holdTrace.push_back("input"); }
  void physics(engine::World&) override { holdTrace.push_back("physics"); }
  void late(engine::World&) override { holdTrace.push_back("late system"); }
  void render(engine::World&) override { holdTrace.push_back("render"); }
};

struct HoldWorker : engine::Behaviour {
  static void describe(engine::ClassBuilder<HoldWorker>& c) {
    c.name("HoldWorker");
    CURBSIDE_OPERATION(c, Delayed);
  }
  void Delayed() { holdTrace.push_back("delayed call"); }
  engine::Routine nextFrame() {
    co_await engine::NextFrame{};
    holdTrace.push_back("routine");
  }
  engine::Routine endOfFrame() {
    co_await engine::EndOfFrame{};
    holdTrace.push_back("end of frame");
  }
  engine::Routine oneSecond() {
    co_await engine::Seconds{1};
    holdTrace.push_back("one second");
  }
  void onStart() override { holdTrace.push_back("start-up"); }
  void onUpdate() override { holdTrace.push_back("per-frame"); }
  void onLateUpdate() override { holdTrace.push_back("late step"); }
  void onDestroy() override { holdTrace.push_back("destroy"); }
};
CURBSIDE_REGISTER_CLASS(HoldWorker)

struct HoldLoaded : engine::Behaviour {
  void onCreate() override { holdTrace.push_back("scene load"); }
};

class WorldHold : public testing_support::WorldFixture {
 protected:
  // The members of this fixture are destroyed before the world in its base, so the system is taken
  // out of the world first.
  void TearDown() override { world.removeSystem(systems); }
  HoldSystems systems;
};

TEST_F(WorldHold, AHeldFrameRunsInputPostedWorkDrawingAndItsEndOnly) {
  HoldWorker* w = nullptr;
  build([&](engine::World& sceneWorld) { w = &sceneWorld.createObject("W").addComponent<HoldWorker>(); });
  addScene([](engine::World& sceneWorld) { sceneWorld.createObject("L").addComponent<HoldLoaded>(); });
  world.addSystem(systems, engine::SystemSlot::ScriptedInput);
  w->startRoutine(w->nextFrame());
  w->startRoutine(w->endOfFrame());
  // Already due with a delay of 0, so its absence from the trace shows that the hold stops it, as
  // it does the two routines above.
  w->invoke("Delayed", 0);
  world.mainThread().post([] { holdTrace.push_back("posted"); });
  world.setHeld(true);
  world.loadScene(1);
  holdTrace.clear();
  step();
  // Physics, the start-up, the per-frame and late steps, both routines and the delayed call are
  // absent. The load still goes through at the end of the frame: "destroy" comes from W leaving
  // with scene 0, "scene load" from L.
  EXPECT_THAT(holdTrace, testing::ElementsAre("input", "posted", "late system", "render", "destroy", "scene load"));
  EXPECT_EQ(world.time().frame, 1);
  EXPECT_EQ(world.time().time, 0.0);
  EXPECT_EQ(world.time().unscaledTime, 0.0);
  EXPECT_EQ(world.time().deltaTime, 0.0f);
  EXPECT_EQ(world.time().unscaledDeltaTime, 0.0f);
  EXPECT_DOUBLE_EQ(world.time().frameStep, 1.0 / 60.0);
}

TEST_F(WorldHold, WaitsStandStillWhileHeldAndGoOnFromWhereTheyWere) {
  HoldWorker* w = nullptr;
  build([&](engine::World& sceneWorld) { w = &sceneWorld.createObject("W").addComponent<HoldWorker>(); });
  world.addSystem(systems, engine::SystemSlot::ScriptedInput);
  step();  // the start-up
  // Both waits begin after frame 1, at 1/60 s of game time. At 60 frames a second the delayed call
  // needs 30 unheld frames and the routine 60.
  w->startRoutine(w->oneSecond());
  w->invoke("Delayed", 0.5);
  step(15);
  world.setHeld(true);
  holdTrace.clear();
  step(120);  // two seconds that the game does not see
  EXPECT_THAT(holdTrace, testing::Not(testing::Contains("one second")));
  EXPECT_THAT(holdTrace, testing::Not(testing::Contains("delayed call")));
  EXPECT_THAT(holdTrace, testing::Not(testing::Contains("per-frame")));
  // Only the 1 + 15 unheld frames add to the time, while the frame count also takes in the held
  // ones: 1 + 15 + 120 = 136.
  EXPECT_NEAR(world.time().time, 16.0 / 60.0, 1e-9);
  EXPECT_EQ(world.time().frame, 136);

  world.setHeld(false);
  holdTrace.clear();
  // 15 frames before the hold and 14 now make 29, one short of the delayed call's 30.
  step(14);
  EXPECT_THAT(holdTrace, testing::Not(testing::Contains("delayed call")));
  step(1);  // half a second of game time
  EXPECT_THAT(holdTrace, testing::Contains("delayed call"));
  // Brings the unheld count to 59, one short of the routine's 60.
  step(29);
  EXPECT_THAT(holdTrace, testing::Not(testing::Contains("one second")));
  step(1);
  EXPECT_THAT(holdTrace, testing::Contains("one second"));
}

TEST_F(WorldHold, ABehaviourWokenWhileHeldStartsOnceReleased) {
  build([](engine::World&) {});
  world.addSystem(systems, engine::SystemSlot::ScriptedInput);
  world.setHeld(true);
  // Made while the world is already held. Its start waits through the three held frames, then runs
  // in the first released one along with its first update.
  world.createObject("Late").addComponent<HoldWorker>();
  holdTrace.clear();
  step(3);
  EXPECT_THAT(holdTrace, testing::Not(testing::Contains("start-up")));
  world.setHeld(false);
  step();
  EXPECT_THAT(holdTrace, testing::Contains("start-up"));
  EXPECT_THAT(holdTrace, testing::Contains("per-frame"));
}

}  // namespace
