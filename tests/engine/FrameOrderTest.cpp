// The ten phases of a frame, in their order, seen from every kind of work.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/WorldFixture.h"

namespace {

// Drives one world a frame at a time and checks the order in which work of different kinds ran.
// Behaviours, systems, routines, delayed calls and posted work append a word to the shared
// `trace`; a test clears it after set-up, runs a frame with `step()` and compares the whole
// sequence. Systems are handed to the world by reference, so each test takes its own out again
// before they go out of scope. The last test leaves `trace` alone and checks the frame clock
// instead.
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
    // `invoke` looks the method up by this name, so the string passed to it must match.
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

// One frame holds a sample of every kind of work, so a phase that moved would show up as two
// swapped words.
TEST_F(FrameOrder, PhasesRunInTheirOrder) {
  Systems systems;
  Worker* w = nullptr;
  build([&](engine::World& sceneWorld) { w = &sceneWorld.createObject("W").addComponent<Worker>(); });
  // This second scene is the one `loadScene(1)` asks for below.
  addScene([](engine::World& sceneWorld) { sceneWorld.createObject("L").addComponent<Loaded>(); });
  world.addSystem(systems, engine::SystemSlot::ScriptedInput);
  w->startRoutine(w->nextFrame());
  w->startRoutine(w->endOfFrame());
  // With no delay the call is due in the very next frame, which puts it in the same trace as the
  // rest.
  w->invoke("Delayed", 0);
  world.mainThread().post([] { trace.push_back("posted"); });
  // The load is requested before the frame but carried out at its end. Had it happened here, the
  // clear on the next line would have wiped "scene load" and the comparison would fail.
  world.loadScene(1);
  trace.clear();
  step();
  // "destroy" comes from the worker of the old scene, which is torn down before the new scene's
  // objects are created.
  EXPECT_THAT(trace,
              testing::ElementsAre("input", "posted", "start-up", "physics", "per-frame", "delayed call", "routine",
                                   "late step", "late system", "render", "end of frame", "destroy", "scene load"));
  // `systems` is a local, and the world must not keep a reference to it once the test returns.
  world.removeSystem(systems);
}

// Inside a phase the systems run in the order of their slots, whatever the
// order they were added in; one slot keeps its systems in the order of adding.
struct Named : engine::FrameSystem {
  explicit Named(std::string n) : name(std::move(n)) {}
  // Two overridden phases are enough to show that the slot order is applied afresh within each
  // phase.
  void input(engine::World&) override { trace.push_back(name + " input"); }
  void late(engine::World&) override { trace.push_back(name + " late"); }
  std::string name;
};

TEST_F(FrameOrder, SystemsRunInSlotOrderWhateverTheOrderOfAdding) {
  using engine::SystemSlot;
  struct Added {
    const char* name;
    SystemSlot slot;
  };
  // Each row adds the same systems in another order; the run order is always the slots'.
  const std::vector<std::vector<Added>> orders = {
      {{"window", SystemSlot::WindowInput},
       {"physics", SystemSlot::Physics},
       {"ui", SystemSlot::Ui},
       {"audio", SystemSlot::Audio},
       {"shot", SystemSlot::Screenshot}},
      {{"shot", SystemSlot::Screenshot},
       {"audio", SystemSlot::Audio},
       {"ui", SystemSlot::Ui},
       {"physics", SystemSlot::Physics},
       {"window", SystemSlot::WindowInput}},
      {{"ui", SystemSlot::Ui},
       {"window", SystemSlot::WindowInput},
       {"shot", SystemSlot::Screenshot},
       {"physics", SystemSlot::Physics},
       {"audio", SystemSlot::Audio}},
  };
  build([](engine::World&) {});
  for (const std::vector<Added>& order : orders) {
    // Names the failing row by its first system, since the expected trace is the same for all
    // rows.
    SCOPED_TRACE(testing::Message() << "first added: " << order.front().name);
    // The world is given references to the systems, so they live on the heap: their addresses stay
    // put while the vector grows.
    std::vector<std::unique_ptr<Named>> systems;
    for (const Added& a : order) {
      systems.push_back(std::make_unique<Named>(a.name));
      world.addSystem(*systems.back(), a.slot);
    }
    trace.clear();
    step();
    // Every system's input comes before the first late step: the phase is the outer order and the
    // slot the inner one.
    EXPECT_THAT(trace, testing::ElementsAre("window input", "physics input", "ui input", "audio input", "shot input",
                                            "window late", "physics late", "ui late", "audio late", "shot late"));
    // Must come before `systems` is destroyed at the end of this pass, and it gives the next row
    // an empty world.
    for (const auto& s : systems) world.removeSystem(*s);
    trace.clear();
    step();
    EXPECT_THAT(trace, testing::IsEmpty()) << "removed systems no longer run";
  }
}

TEST_F(FrameOrder, OneSlotKeepsTheOrderOfAddingAndASystemIsAddedOnce) {
  Named first("first"), second("second"), input("input");
  build([](engine::World&) {});
  world.addSystem(first, engine::SystemSlot::Ui);
  world.addSystem(second, engine::SystemSlot::Ui);
  // Added last but run first, because its slot comes before Ui.
  world.addSystem(input, engine::SystemSlot::ScriptedInput);
  trace.clear();
  step();
  EXPECT_THAT(trace, testing::ElementsAre("input input", "first input", "second input", "input late", "first late",
                                          "second late"));
  // A second add is refused even for a different slot. The failed call leaves `first` where it
  // was, so the removal below still finds it.
  EXPECT_THROW(world.addSystem(first, engine::SystemSlot::Audio), engine::ProgrammerError);
  world.removeSystem(first);
  world.addSystem(first, engine::SystemSlot::Ui);  // back, now after `second`
  trace.clear();
  step();
  EXPECT_THAT(trace, testing::ElementsAre("input input", "second input", "first input", "input late", "second late",
                                          "first late"));
  for (Named* s : {&first, &second, &input}) world.removeSystem(*s);
}

TEST_F(FrameOrder, TimeAdvancesAtTheFrameStartByTheScaledStep) {
  build([](engine::World&) {});
  // 30 frames of 1/60 s give 0.5 s on both clocks. The next 30 at half scale add 0.5 s unscaled
  // but 0.25 s of game time, hence 1.0 and 0.75 below.
  step(30);
  world.setTimeScale(0.5f);
  step(30);
  const engine::FrameTime& t = world.time();
  EXPECT_EQ(t.frame, 60);
  EXPECT_NEAR(t.unscaledTime, 1.0, 1e-9);
  EXPECT_NEAR(t.time, 0.75, 1e-9);
  EXPECT_FLOAT_EQ(t.deltaTime, 0.5f / 60.0f);
  EXPECT_FLOAT_EQ(t.unscaledDeltaTime, 1.0f / 60.0f);
  // A negative scale is clamped to zero, so game time can stop but not run backwards.
  world.setTimeScale(-1);
  EXPECT_EQ(world.time().timeScale, 0.0f);
}

}  // namespace
