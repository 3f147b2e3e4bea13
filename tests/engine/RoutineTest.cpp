// Routines and delayed calls: when they run, what time they count, and what
// ends them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/Recorder.h"
#include "support/WorldFixture.h"

namespace {

using testing::ElementsAre;
using testing_support::Recorder;

// Counts its routine's and delayed call's progress in a counter that outlives
// it, so a test can see that nothing touches it after it is gone.
struct Waiter : engine::Behaviour {
  // The operation name is what `invoke` looks up, and the class name is what error lines and
  // messages show.
  static void describe(engine::ClassBuilder<Waiter>& c) {
    c.name("RoutineTestWaiter");
    CURBSIDE_OPERATION(c, Tick);
  }
  // Has to be set before a routine or delayed call gets to run, as they write through it
  // unchecked.
  int* counter = nullptr;
  void Tick() { ++*counter; }

  engine::Routine waitSeconds(double s) {
    co_await engine::Seconds{s};
    ++*counter;
  }
  // Has no end of its own; it stops when its object is destroyed.
  engine::Routine everyFrame() {
    for (;;) {
      co_await engine::NextFrame{};
      ++*counter;
    }
  }
  engine::Routine failNextFrame() {
    co_await engine::NextFrame{};
    throw std::runtime_error("the bay is gone");
  }
};

class Routines : public testing_support::WorldFixture {
 protected:
  Routines() { Recorder::records().clear(); }

  // Builds a scene with one waiter, wired to the fixture's counter. The waiter belongs to the
  // world, so the returned reference is good until its object is destroyed.
  Waiter& makeWaiter(const std::string& name = "W") {
    Waiter* w = nullptr;
    build([&](engine::World& sceneWorld) {
      w = &sceneWorld.createObject(name).addComponent<Waiter>();
      w->counter = &counter;
    });
    return *w;
  }
  int counter = 0;
};

TEST_F(Routines, StartedRoutineRunsToItsFirstWaitInsideTheCall) {
  struct Starter : engine::Behaviour {
    engine::Routine body() {
      Recorder::note(*this, "routine begins");
      co_await engine::NextFrame{};
      Recorder::note(*this, "routine resumes");
    }
    void onStart() override {
      Recorder::note(*this, "before");
      // Returns as soon as the body reaches its first wait, which is why "routine begins" lands
      // between "before" and "after".
      startRoutine(body());
      Recorder::note(*this, "after");
    }
  };
  build([](engine::World& w) { w.createObject("S").addComponent<Starter>(); });
  step();
  EXPECT_THAT(Recorder::steps(), ElementsAre("before S", "routine begins S", "after S"));
  step();
  EXPECT_THAT(Recorder::records().back(), (testing_support::Record{"routine resumes S", 2}));
}

TEST_F(Routines, NestedRoutineRunsInPlaceAndItsCallerGoesOnAfterIt) {
  struct Nest : engine::Behaviour {
    engine::Routine inner() {
      Recorder::note(*this, "inner waits");
      co_await engine::NextFrame{};
      Recorder::note(*this, "inner ends");
    }
    engine::Routine outer() {
      Recorder::note(*this, "outer begins");
      // Awaiting a routine runs it at once up to its first wait, and suspends this one until it
      // has finished.
      co_await inner();
      Recorder::note(*this, "outer ends");
    }
    void onStart() override { startRoutine(outer()); }
  };
  build([](engine::World& w) { w.createObject("N").addComponent<Nest>(); });
  step(2);
  // Both ends fall in frame 2: the caller goes on in the frame its callee finishes, without losing
  // another one.
  EXPECT_THAT(Recorder::records(),
              ElementsAre(testing_support::Record{"outer begins N", 1}, testing_support::Record{"inner waits N", 1},
                          testing_support::Record{"inner ends N", 2}, testing_support::Record{"outer ends N", 2}));
  // Finished routines, nested ones included, are no longer counted.
  EXPECT_EQ(world.routineCount(world.find("N")->id()), 0u);
}

// Seconds waits and delayed calls count game time: at time scale 0.0001 a 1 s
// wait lasts 10,000 s of unscaled time.
enum class Delay { RoutineSeconds, DelayedCall };
// Runs the same checks on both ways of waiting, since they have to agree on what a delay means.
class GameTimeDelays : public Routines, public testing::WithParamInterface<Delay> {};

TEST_P(GameTimeDelays, CountGameTimeNotUnscaledTime) {
  Waiter& w = makeWaiter();
  world.setTimeScale(0.0001f);
  if (GetParam() == Delay::RoutineSeconds)
    w.startRoutine(w.waitSeconds(1.0));
  else
    w.invoke("Tick", 1.0);
  const double bigStep = 10.0;  // 10 s unscaled, 0.001 s of game time a frame
  // 990 frames of 0.001 s make 0.99 s of game time, just short of the 1 s delay.
  step(990, bigStep);
  EXPECT_EQ(counter, 0) << "after 9,900 s unscaled";
  // Due near frame 1000. The margin of 20 frames allows for rounding in the summed time.
  EXPECT_TRUE(runUntil([&] { return counter == 1; }, 20, bigStep));
  EXPECT_NEAR(world.time().unscaledTime, 10000.0, 20.0);
  // A delayed call is not repeated, so the counter must stay at 1 as more frames go by.
  step(10, bigStep);
  EXPECT_EQ(counter, 1) << "runs once";
}

TEST_P(GameTimeDelays, AtNormalScaleRunAfterTheirTime) {
  Waiter& w = makeWaiter();
  if (GetParam() == Delay::RoutineSeconds)
    w.startRoutine(w.waitSeconds(0.5));
  else
    w.invoke("Tick", 0.5);
  // 29 frames are 0.483 s and 31 are 0.517 s. Frame 30 falls right on 0.5 s, where rounding could
  // go either way, so it is not checked.
  step(29);
  EXPECT_EQ(counter, 0);
  step(2);
  EXPECT_EQ(counter, 1);
}

TEST_P(GameTimeDelays, ZeroDelayWaitsForTheNextFrame) {
  Waiter& w = makeWaiter();
  step();
  if (GetParam() == Delay::RoutineSeconds)
    w.startRoutine(w.waitSeconds(0));
  else
    w.invoke("Tick", 0);
  // A zero delay is still a wait: nothing has run inside the starting call.
  EXPECT_EQ(counter, 0);
  step();
  EXPECT_EQ(counter, 1);
}

INSTANTIATE_TEST_SUITE_P(Both, GameTimeDelays, testing::Values(Delay::RoutineSeconds, Delay::DelayedCall),
                         [](const auto& caseInfo) {
                           return caseInfo.param == Delay::RoutineSeconds ? "RoutineSeconds" : "DelayedCall";
                         });

TEST_F(Routines, NextFrameAndUntilAreTestedEveryFrameWhateverTheTimeScale) {
  struct Watcher : engine::Behaviour {
    bool flag = false;
    int frames = 0, untilAt = 0;
    engine::Routine perFrame() {
      for (;;) {
        co_await engine::NextFrame{};
        ++frames;
      }
    }
    engine::Routine untilFlag() {
      // The condition reads `flag` through `this` at each test, so a change made between frames is
      // seen in the next one.
      co_await engine::Until{[this] { return flag; }};
      untilAt = static_cast<int>(world().time().frame);
    }
  };
  Watcher* w = nullptr;
  build([&](engine::World& sceneWorld) { w = &sceneWorld.createObject("W").addComponent<Watcher>(); });
  // Hardly any game time passes at this scale, so a wait that counted it would not get through
  // five frames.
  world.setTimeScale(0.0001f);
  w->startRoutine(w->perFrame());
  w->startRoutine(w->untilFlag());
  step(5);
  EXPECT_EQ(w->frames, 5);
  w->flag = true;
  step();
  // The flag was set after frame 5, so frame 6 is the first whose test finds it true.
  EXPECT_EQ(w->untilAt, 6);
}

TEST_F(Routines, UntilThatAlreadyHoldsDoesNotWait) {
  struct Quick : engine::Behaviour {
    bool done = false;
    engine::Routine body() {
      co_await engine::Until{[] { return true; }};
      done = true;
    }
  };
  Quick* q = nullptr;
  build([&](engine::World& w) { q = &w.createObject("Q").addComponent<Quick>(); });
  q->startRoutine(q->body());
  // No frame has been stepped: a condition that is true from the start lets the routine run to its
  // end inside `startRoutine`.
  EXPECT_TRUE(q->done);
}

TEST_F(Routines, KeepRunningOnADeactivatedObject) {
  Waiter& w = makeWaiter();
  w.startRoutine(w.everyFrame());
  // Due after about six frames at 1/60 s, well inside the ten stepped below.
  w.invoke("Tick", 0.1);
  w.object().setActive(false);
  step(10);
  EXPECT_EQ(counter, 11);  // ten frames of the routine and the delayed call
}

TEST_F(Routines, EndWithoutTouchingTheirObjectOnceItIsDestroyed) {
  Waiter& w = makeWaiter();
  w.startRoutine(w.everyFrame());
  // This wait and the delayed call below are both still pending when the object goes: three frames
  // are just 0.05 s.
  w.startRoutine(w.waitSeconds(0.5));
  w.invoke("Tick", 0.5);
  const engine::ObjectId id = w.object().id();
  step(3);
  EXPECT_EQ(counter, 3);
  // Called between frames, so the object is marked but still exists when the next frame begins.
  w.object().destroy();
  step();  // a marked object's routines are not resumed; it goes at the frame's end
  EXPECT_EQ(counter, 3);
  // The entries themselves are gone, rather than left waiting and skipped when they come due.
  EXPECT_EQ(world.routineCount(id), 0u);
  EXPECT_EQ(world.delayedCallCount(id), 0u);
  // A full second, well past the 0.5 s at which the two pending waits would have fired.
  step(60);
  EXPECT_EQ(counter, 3);  // and the sanitizer build sees no use after free
}

TEST_F(Routines, EndOfFrameWaitResumesAfterLateStepsInTheSameFrame) {
  struct Ender : engine::Behaviour {
    engine::Routine body() {
      co_await engine::EndOfFrame{};
      Recorder::note(*this, "end of frame");
    }
    void onUpdate() override {
      // Started from a per-frame step, so the late step of the same frame is still to come when
      // the wait begins.
      if (world().time().frame == 1) startRoutine(body());
    }
    void onLateUpdate() override { Recorder::note(*this, "late"); }
  };
  build([](engine::World& w) { w.createObject("E").addComponent<Ender>(); });
  step();
  EXPECT_THAT(Recorder::records(),
              ElementsAre(testing_support::Record{"late E", 1}, testing_support::Record{"end of frame E", 1}));
}

TEST_F(Routines, AnErrorEscapingARoutineEndsItAndIsLogged) {
  // Gives itself no name through `describe`, and the log line expected below carries no class
  // name.
  struct Thrower : engine::Behaviour {
    engine::Routine body() {
      co_await engine::NextFrame{};
      throw std::runtime_error("lost the panel");
    }
  };
  Thrower* t = nullptr;
  build([&](engine::World& w) { t = &w.createObject("T").addComponent<Thrower>(); });
  t->startRoutine(t->body());
  // The second frame shows that the failed routine is not resumed and the error is not logged
  // twice.
  step(2);
  EXPECT_THAT(logTexts(engine::LogLevel::Error), ElementsAre("a routine ended with an error: lost the panel"));
  EXPECT_EQ(world.routineCount(t->object().id()), 0u);
}

TEST_F(Routines, TheErrorLineNamesTheClassThatStartedTheRoutine) {
  Waiter& w = makeWaiter();
  w.startRoutine(w.failNextFrame());
  step(2);
  EXPECT_THAT(logTexts(engine::LogLevel::Error),
              ElementsAre("RoutineTestWaiter: a routine ended with an error: the bay is gone"));
}

// A wait condition that throws, when first tested (inside the start) or in a
// later frame's routines phase: that routine ends and the error is logged,
// while the owner's other routine and the rest of the frame go on.
class FaultyWaitCondition : public Routines, public testing::WithParamInterface<int> {};

TEST_P(FaultyWaitCondition, EndsThatRoutineOnly) {
  // Built on `Recorder`, so its own lifecycle steps are logged along with the ticks and show that
  // the frame carried on.
  struct Asker : Recorder {
    // `asked` counts the tests of the condition, and the one numbered `throwAt` throws.
    int throwAt = 1, asked = 0;
    engine::Routine waitForNetwork() {
      co_await engine::Until{[this] {
        if (++asked == throwAt) throw std::runtime_error("no ad network");
        return false;
      }};
      // Not expected in the log: the condition either returns false or throws, so the wait does
      // not end normally.
      note(*this, "condition held");
    }
    engine::Routine tick() {
      for (;;) {
        co_await engine::NextFrame{};
        note(*this, "tick");
      }
    }
  };
  Asker* a = nullptr;
  build([&](engine::World& w) { a = &w.createObject("A").addComponent<Asker>(); });
  Recorder::records().clear();
  // Set before the start, because starting already tests the condition once.
  a->throwAt = GetParam();
  // With `throwAt` 1 the condition throws inside this call, and the error must not escape it, or
  // the second routine would not be started. With 2 it throws in the first frame.
  a->startRoutine(a->waitForNetwork());
  a->startRoutine(a->tick());
  step(2);
  // The same for both parameters: ticks in both frames, and no step missing around the failure.
  EXPECT_THAT(Recorder::steps(),
              ElementsAre("start A", "update A", "tick A", "late A", "update A", "tick A", "late A"));
  EXPECT_THAT(logTexts(engine::LogLevel::Error), ElementsAre("a routine ended with an error: no ad network"));
  // The one left is `tick`.
  EXPECT_EQ(world.routineCount(a->object().id()), 1u);
  EXPECT_EQ(a->asked, GetParam()) << "an ended routine's condition is not tested again";
}

INSTANTIATE_TEST_SUITE_P(WhenTested, FaultyWaitCondition, testing::Values(1, 2),
                         [](const auto& caseInfo) { return caseInfo.param == 1 ? "AtOnce" : "InALaterFrame"; });

// The same, waited on in a routine that another awaits: the error comes out
// of the wait, so the caller can catch it like any error of its callee.
TEST_F(Routines, AnErrorInANestedWaitConditionReachesTheCaller) {
  struct Caller : engine::Behaviour {
    int asked = 0;
    engine::Routine inner() {
      co_await engine::Until{[this] {
        // The first test happens at the start and returns false; the second, in frame 1, throws.
        // So the error comes up after both routines have been suspended.
        if (++asked == 2) throw std::runtime_error("no ad network");
        return false;
      }};
    }
    engine::Routine outer() {
      try {
        co_await inner();
      } catch (const std::runtime_error& e) {
        Recorder::note(*this, std::string("caught ") + e.what());
      }
    }
  };
  Caller* c = nullptr;
  build([&](engine::World& w) { c = &w.createObject("C").addComponent<Caller>(); });
  c->startRoutine(c->outer());
  step();
  EXPECT_THAT(Recorder::records(), ElementsAre(testing_support::Record{"caught no ad network C", 1}));
  // A caught error counts as handled and is not logged.
  EXPECT_TRUE(logTexts(engine::LogLevel::Error).empty());
  // After the catch `outer` runs to its end, so neither routine is left behind.
  EXPECT_EQ(world.routineCount(c->object().id()), 0u);
}

TEST_F(Routines, DelayedCallOfAnUnregisteredNameFailsAtOnce) {
  Waiter& w = makeWaiter();
  try {
    // The name is checked when the call is scheduled, so the mistake surfaces here and not a
    // second later inside a frame.
    w.invoke("Tock", 1);
    FAIL() << "expected a ProgrammerError";
  } catch (const engine::ProgrammerError& e) {
    // The message has to give both the missing operation and the class it was looked for in.
    EXPECT_THAT(e.what(), testing::HasSubstr("Tock"));
    EXPECT_THAT(e.what(), testing::HasSubstr("RoutineTestWaiter"));
  }
}

}  // namespace
