// The order of behaviour steps across a scene and across activation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "support/Recorder.h"
#include "support/WorldFixture.h"

namespace {

using testing::ElementsAre;
using testing_support::Recorder;

// Checks which lifecycle steps a behaviour gets, in what order and in which frame. `build` makes a
// scene, `step` runs frames, and a `Recorder` component writes its steps with the frame number to
// a log shared by all recorders, which the tests read back. Because that log is static, the
// fixture empties it before each test, and tests clear it again to drop the steps of their set-up.
// A `Presser` system lets a test act from inside the input phase rather than between frames.
class Lifecycle : public testing_support::WorldFixture {
 protected:
  Lifecycle() { Recorder::records().clear(); }
};

TEST_F(Lifecycle, SceneCreatesEveryBehaviourBeforeAnyStartsAndStartsBeforeUpdating) {
  build([](engine::World& w) {
    w.createObject("A").addComponent<Recorder>();
    w.createObject("B").addComponent<Recorder>();
  });
  // Creation and enabling go object by object while the scene is built, before a frame has run.
  // Start-up and the later steps go phase by phase across both objects.
  EXPECT_THAT(Recorder::steps(), ElementsAre("create A", "enable A", "create B", "enable B"));
  Recorder::records().clear();
  step();
  EXPECT_THAT(Recorder::steps(), ElementsAre("start A", "start B", "update A", "update B", "late A", "late B"));
  // Building the scene does not count as a frame: the first step is frame 1.
  EXPECT_EQ(Recorder::records().front().frame, 1);
}

TEST_F(Lifecycle, InactiveObjectIsCreatedAtFirstActivationAndStartsNextFrame) {
  engine::Object* hidden = nullptr;
  build([&](engine::World& w) {
    hidden = &w.createObject("Hidden");
    hidden->addComponent<Recorder>();
    // Switched off while the scene is still being built, before its creation step is due, so the
    // recorder gets no step at all until it is activated.
    hidden->setActive(false);
  });
  step(2);
  EXPECT_TRUE(Recorder::records().empty());

  hidden->setActive(true);
  // Both steps run inside `setActive`, without waiting for a frame.
  EXPECT_THAT(Recorder::steps(), ElementsAre("create Hidden", "enable Hidden"));
  Recorder::records().clear();
  step();
  EXPECT_THAT(Recorder::steps(), ElementsAre("start Hidden", "update Hidden", "late Hidden"));
}

TEST_F(Lifecycle, EnableAtEachActivationAndDisableAtEachDeactivationThroughParents) {
  engine::Object* parent = nullptr;
  build([&](engine::World& w) {
    parent = &w.createObject("Parent");
    w.createObject("Child", parent).addComponent<Recorder>();
  });
  // Gets the start-up and first update out of the way, so that the log below holds activation
  // changes alone.
  step();
  Recorder::records().clear();
  parent->setActive(false);
  parent->setActive(false);  // no change, no step
  step();                    // an inactive child gets no per-frame step
  parent->setActive(true);
  parent->setActive(false);
  parent->setActive(true);
  // Five `setActive` calls on the parent give four records, as the repeated deactivation changes
  // nothing.
  EXPECT_THAT(Recorder::steps(), ElementsAre("disable Child", "enable Child", "disable Child", "enable Child"));
}

TEST_F(Lifecycle, ActiveFlagFollowsTheHierarchy) {
  engine::Object *root = nullptr, *mid = nullptr, *leaf = nullptr;
  build([&](engine::World& w) {
    root = &w.createObject("Root");
    mid = &w.createObject("Mid", root);
    leaf = &w.createObject("Leaf", mid);
  });
  mid->setActive(false);
  // `activeSelf` is the object's own switch and ignores its parents; `activeInHierarchy` also
  // needs every ancestor to be on.
  EXPECT_TRUE(leaf->activeSelf());
  EXPECT_FALSE(leaf->activeInHierarchy());
  root->setActive(false);
  // Mid is on again, but Root is still off, so Leaf stays inactive until Root returns.
  mid->setActive(true);
  EXPECT_FALSE(leaf->activeInHierarchy());
  root->setActive(true);
  EXPECT_TRUE(leaf->activeInHierarchy());
  // Moving under an inactive parent makes it inactive too.
  mid->setActive(false);
  // Leaves the inactive Mid for the active Root, so Leaf becomes active though its own switch was
  // not touched.
  leaf->setParent(root);
  EXPECT_TRUE(leaf->activeInHierarchy());
  leaf->setParent(mid);
  EXPECT_FALSE(leaf->activeInHierarchy());
}

TEST_F(Lifecycle, BehaviourAddedDuringAFrameStartsInTheNextOne) {
  struct Spawner : engine::Behaviour {
    void onUpdate() override {
      // The frame check makes one object only; without it, later frames would add more recorders
      // to the log.
      if (world().time().frame == 1) world().createObject("Late").addComponent<Recorder>();
    }
  };
  build([](engine::World& w) { w.createObject("S").addComponent<Spawner>(); });
  step();
  // Made in a per-frame step: created and enabled at once, but no late step
  // before its start-up.
  EXPECT_THAT(Recorder::steps(), ElementsAre("create Late", "enable Late"));
  Recorder::records().clear();
  step();
  EXPECT_THAT(Recorder::steps(), ElementsAre("start Late", "update Late", "late Late"));
}

// Woken in the frame's first phases (a press or a --call in the input phase,
// an ad network's callback in posted work): created and enabled at once, but
// its start-up waits for the next frame, as for a behaviour woken anywhere in
// a frame.
enum class Wakes { ActivatedInInput, MadeInInput, ActivatedInPostedWork };

// Runs a test's action from within the input phase, where a real press would arrive.
struct Presser : engine::FrameSystem {
  std::function<void(engine::World&)> press;  // once, in the next input phase
  void input(engine::World& w) override {
    // The exchange empties `press` before the call, so the action runs once, and an action that
    // sets a new `press` does not have it wiped afterwards.
    if (press) std::exchange(press, nullptr)(w);
  }
};

class WokenEarlyInAFrame : public Lifecycle, public testing::WithParamInterface<Wakes> {
 protected:
  // Derived parts are destroyed first, so the presser has to leave the world here, while both
  // still exist. Doing it in the destructor also covers a test that stops at a failed ASSERT.
  ~WokenEarlyInAFrame() override { world.removeSystem(presser); }
  Presser presser;
};

TEST_P(WokenEarlyInAFrame, StartsInTheNextFrame) {
  build([](engine::World& w) {
    engine::Object& panel = w.createObject("Woken");
    panel.addComponent<Recorder>();
    panel.setActive(false);
  });
  world.addSystem(presser, engine::SystemSlot::ScriptedInput);
  step();
  ASSERT_TRUE(Recorder::records().empty());
  // The path lookup finds the object although it is inactive.
  engine::Object* woken = world.findByPath("Woken");
  switch (GetParam()) {
    case Wakes::ActivatedInInput: presser.press = [woken](engine::World&) { woken->setActive(true); }; break;
    case Wakes::MadeInInput:
      // The scene's own object has to go first, and destruction takes effect at a frame's end,
      // hence the extra step. It was never activated, so it leaves no records.
      woken->destroy();
      step();
      presser.press = [](engine::World& w) { w.createObject("Woken").addComponent<Recorder>(); };
      break;
    case Wakes::ActivatedInPostedWork: world.mainThread().post([woken] { woken->setActive(true); }); break;
  }
  // The frame in which the object wakes. It is computed because the cases use different numbers of
  // frames so far: 2 for the two activations, 3 for MadeInInput.
  const std::int64_t f = world.time().frame + 1;
  // One frame to wake in and one to start in; a start-up in the waking frame would be recorded
  // with `f` instead of `f + 1`.
  step(2);
  EXPECT_THAT(Recorder::records(),
              ElementsAre(testing_support::Record{"create Woken", f}, testing_support::Record{"enable Woken", f},
                          testing_support::Record{"start Woken", f + 1}, testing_support::Record{"update Woken", f + 1},
                          testing_support::Record{"late Woken", f + 1}));
}

INSTANTIATE_TEST_SUITE_P(Phases, WokenEarlyInAFrame,
                         testing::Values(Wakes::ActivatedInInput, Wakes::MadeInInput, Wakes::ActivatedInPostedWork),
                         [](const auto& caseInfo) {
                           // Gives each case a readable name in the test output in place of its
                           // index.
                           switch (caseInfo.param) {
                             case Wakes::ActivatedInInput: return "ActivatedInInput";
                             case Wakes::MadeInInput: return "MadeInInput";
                             case Wakes::ActivatedInPostedWork: return "ActivatedInPostedWork";
                           }
                           return "";
                         });

// Enabled, hidden again before its start-up, then pressed back in an input
// phase: it waits for the frame after the press, not the one it was first woken in.
TEST_F(Lifecycle, ReenabledInTheInputPhaseBeforeItsStartUpStartsInTheNextFrame) {
  Presser presser;
  build([](engine::World& w) {
    engine::Object& panel = w.createObject("Woken");
    panel.addComponent<Recorder>();
    panel.setActive(false);
  });
  world.addSystem(presser, engine::SystemSlot::ScriptedInput);
  step();
  engine::Object* woken = world.findByPath("Woken");
  // Done between frames, so these steps carry the number of the last frame run, 1. The object is
  // created and enabled, but hidden again before its start-up came round.
  woken->setActive(true);
  woken->setActive(false);
  step();
  // Frame 2 has passed with the object hidden, so the press lands in frame 3 and the start-up in
  // frame 4.
  presser.press = [woken](engine::World&) { woken->setActive(true); };
  step(2);
  // The presser is a local here, so it is taken out by hand before it goes out of scope.
  world.removeSystem(presser);
  using testing_support::Record;
  // "create" appears once: the second activation enables the object again without creating it
  // anew.
  EXPECT_THAT(Recorder::records(),
              ElementsAre(Record{"create Woken", 1}, Record{"enable Woken", 1}, Record{"disable Woken", 1},
                          Record{"enable Woken", 3}, Record{"start Woken", 4}, Record{"update Woken", 4},
                          Record{"late Woken", 4}));
}

TEST_F(Lifecycle, DestroyWaitsForTheEndOfTheFrameAndStopsFurtherSteps) {
  struct SelfDestroyer : engine::Behaviour {
    void onUpdate() override {
      object().destroy();
      // `destroy()` merely marks the object, so the rest of this step still runs and can still
      // reach it.
      Recorder::note(*this, "still here");
    }
  };
  build([](engine::World& w) {
    engine::Object& a = w.createObject("A");
    // Added before the recorder so that its update comes first. In the other order A's recorder
    // would log an update before the object was marked.
    a.addComponent<SelfDestroyer>();
    a.addComponent<Recorder>();
    w.createObject("Child", &a).addComponent<Recorder>();
  });
  Recorder::records().clear();
  // A reference, not a pointer, so that the test can ask after the frame whether the object is
  // gone.
  engine::ObjectRef a = world.find("A")->ref();
  step();
  // Marked in A's first per-frame step: no more steps for A or its child, then both go.
  EXPECT_THAT(Recorder::steps(), ElementsAre("start A", "start Child", "still here A", "disable A", "disable Child",
                                             "destroy A", "destroy Child"));
  EXPECT_FALSE(a);
  EXPECT_EQ(world.find("Child"), nullptr);
}

TEST_F(Lifecycle, CreationStepThatDeactivatesItsObjectSkipsEnable) {
  struct Hider : engine::Behaviour {
    void onCreate() override {
      Recorder::note(*this, "create");
      // Switched off between its creation and enable steps, so enabling is skipped, and no disable
      // is owed either.
      object().setActive(false);
    }
    void onEnable() override { Recorder::note(*this, "enable"); }
  };
  build([](engine::World& w) { w.createObject("H").addComponent<Hider>(); });
  // A whole frame passes to show that the skipped enable is not made up for later.
  step();
  EXPECT_THAT(Recorder::steps(), ElementsAre("create H"));
}

TEST_F(Lifecycle, AFaultInOneStepIsLoggedAndTheFrameGoesOn) {
  struct Faulty : engine::Behaviour {
    // The log line identifies the behaviour by this name.
    static void describe(engine::ClassBuilder<Faulty>& c) { c.name("LifecycleFaulty"); }
    void onUpdate() override { throw std::runtime_error("no car"); }
  };
  build([](engine::World& w) {
    w.createObject("F").addComponent<Faulty>();
    w.createObject("B").addComponent<Recorder>();
  });
  step();
  // B comes after F in the per-frame order, so its update shows that the exception did not cut the
  // phase short.
  EXPECT_THAT(Recorder::steps(), testing::Contains("update B"));
  // The line is put together from the class name, the object's name, the step that failed and the
  // exception's text.
  EXPECT_THAT(logTexts(engine::LogLevel::Error), ElementsAre("LifecycleFaulty on 'F', per-frame step: no car"));
}

}  // namespace
