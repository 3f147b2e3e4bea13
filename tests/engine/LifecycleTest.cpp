// The order of behaviour steps across a scene and across activation.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "support/Recorder.h"
#include "support/WorldFixture.h"

namespace {

using testing::ElementsAre;
using testing_support::Recorder;

class Lifecycle : public testing_support::WorldFixture {
 protected:
  Lifecycle() { Recorder::records().clear(); }
};

TEST_F(Lifecycle, SceneCreatesEveryBehaviourBeforeAnyStartsAndStartsBeforeUpdating) {
  build([](engine::World& w) {
    w.createObject("A").addComponent<Recorder>();
    w.createObject("B").addComponent<Recorder>();
  });
  EXPECT_THAT(Recorder::steps(), ElementsAre("create A", "enable A", "create B", "enable B"));
  Recorder::records().clear();
  step();
  EXPECT_THAT(Recorder::steps(), ElementsAre("start A", "start B", "update A", "update B", "late A", "late B"));
  EXPECT_EQ(Recorder::records().front().frame, 1);
}

TEST_F(Lifecycle, InactiveObjectIsCreatedAtFirstActivationAndStartsNextFrame) {
  engine::Object* hidden = nullptr;
  build([&](engine::World& w) {
    hidden = &w.createObject("Hidden");
    hidden->addComponent<Recorder>();
    hidden->setActive(false);
  });
  step(2);
  EXPECT_TRUE(Recorder::records().empty());

  hidden->setActive(true);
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
  step();
  Recorder::records().clear();
  parent->setActive(false);
  parent->setActive(false);  // no change, no step
  step();                    // an inactive child gets no per-frame step
  parent->setActive(true);
  parent->setActive(false);
  parent->setActive(true);
  EXPECT_THAT(Recorder::steps(),
              ElementsAre("disable Child", "enable Child", "disable Child", "enable Child"));
}

TEST_F(Lifecycle, ActiveFlagFollowsTheHierarchy) {
  engine::Object *root = nullptr, *mid = nullptr, *leaf = nullptr;
  build([&](engine::World& w) {
    root = &w.createObject("Root");
    mid = &w.createObject("Mid", root);
    leaf = &w.createObject("Leaf", mid);
  });
  mid->setActive(false);
  EXPECT_TRUE(leaf->activeSelf());
  EXPECT_FALSE(leaf->activeInHierarchy());
  root->setActive(false);
  mid->setActive(true);
  EXPECT_FALSE(leaf->activeInHierarchy());
  root->setActive(true);
  EXPECT_TRUE(leaf->activeInHierarchy());
  // Moving under an inactive parent makes it inactive too.
  mid->setActive(false);
  leaf->setParent(root);
  EXPECT_TRUE(leaf->activeInHierarchy());
  leaf->setParent(mid);
  EXPECT_FALSE(leaf->activeInHierarchy());
}

TEST_F(Lifecycle, BehaviourAddedDuringAFrameStartsInTheNextOne) {
  struct Spawner : engine::Behaviour {
    void onUpdate() override {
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

TEST_F(Lifecycle, DestroyWaitsForTheEndOfTheFrameAndStopsFurtherSteps) {
  struct SelfDestroyer : engine::Behaviour {
    void onUpdate() override {
      object().destroy();
      Recorder::note(*this, "still here");
    }
  };
  build([](engine::World& w) {
    engine::Object& a = w.createObject("A");
    a.addComponent<SelfDestroyer>();
    a.addComponent<Recorder>();
    w.createObject("Child", &a).addComponent<Recorder>();
  });
  Recorder::records().clear();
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
      object().setActive(false);
    }
    void onEnable() override { Recorder::note(*this, "enable"); }
  };
  build([](engine::World& w) { w.createObject("H").addComponent<Hider>(); });
  step();
  EXPECT_THAT(Recorder::steps(), ElementsAre("create H"));
}

TEST_F(Lifecycle, AFaultInOneStepIsLoggedAndTheFrameGoesOn) {
  struct Faulty : engine::Behaviour {
    static void describe(engine::ClassBuilder<Faulty>& c) { c.name("LifecycleFaulty"); }
    void onUpdate() override { throw std::runtime_error("no car"); }
  };
  build([](engine::World& w) {
    w.createObject("F").addComponent<Faulty>();
    w.createObject("B").addComponent<Recorder>();
  });
  step();
  EXPECT_THAT(Recorder::steps(), testing::Contains("update B"));
  EXPECT_THAT(logTexts(engine::LogLevel::Error),
              ElementsAre("LifecycleFaulty on 'F', per-frame step: no car"));
}

}  // namespace
