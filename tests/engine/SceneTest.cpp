// Scenes: loading at the end of the frame, what a load ends, kept objects
// and the self-destroying duplicate, lookups.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/Recorder.h"
#include "support/WorldFixture.h"

namespace {

using testing::ElementsAre;
using testing_support::Recorder;

// A behaviour that must exist once for the whole run, as the ad controller does.
struct Keeper : engine::Behaviour {
  static void describe(engine::ClassBuilder<Keeper>& c) {
    c.name("SceneTestKeeper");
    CURBSIDE_CLASS_WIDE_FIELD(c, Instance);
  }
  inline static engine::InstanceSlot<Keeper> Instance;
  int ticks = 0;
  void onCreate() override {
    // The first keeper finds the slot empty and claims it. A later one finds another keeper there,
    // destroys its own object and returns; without the return it would take over the slot and have
    // itself kept across loads.
    if (Instance && Instance.get() != this) {
      object().destroy();
      return;
    }
    Instance = refAs(this);
    world().keepAcrossScenes(object());
  }
  engine::Routine tick() {
    for (;;) {
      co_await engine::NextFrame{};
      ++ticks;
    }
  }
  void onStart() override { startRoutine(tick()); }
};
CURBSIDE_REGISTER_CLASS(Keeper)

struct Counter : engine::Behaviour {
  static void describe(engine::ClassBuilder<Counter>& c) {
    c.name("SceneTestCounter");
    CURBSIDE_OPERATION(c, Bump);
  }
  // Static, so the total can still be read once the counter that added to it is destroyed; the
  // Scenes constructor sets it back to zero.
  inline static int bumps = 0;
  void Bump() { ++bumps; }
  engine::Routine forever() {
    for (;;) {
      co_await engine::NextFrame{};
      ++bumps;
    }
  }
};

class Scenes : public testing_support::WorldFixture {
 protected:
  Scenes() {
    Recorder::records().clear();
    Counter::bumps = 0;
  }
  // Scene 0 and 1 both make a keeper, a recorder and a counter.
  void twoScenes() {
    for (const char* name : {"Menu", "Level"})
      addScene([name](engine::World& w) {
        w.createObject(std::string("Keeper in ") + name).addComponent<Keeper>();
        w.createObject(name).addComponent<Recorder>();
        w.createObject("Counter").addComponent<Counter>();
      });
    world.loadSceneNow(0);
  }
};

TEST_F(Scenes, LoadHappensAtTheEndOfTheFrameThatAskedAndRecordsIt) {
  twoScenes();
  step();
  // Asked between frames 1 and 2: the active scene stays 0 until the step below, in which Menu
  // still gets its update and late steps before it goes. The load is therefore recorded with frame
  // 2, and Level has only been created and enabled, not started.
  world.loadScene(1);
  EXPECT_EQ(world.activeScene(), 0);
  Recorder::records().clear();
  step();
  EXPECT_EQ(world.activeScene(), 1);
  EXPECT_THAT(Recorder::steps(),
              ElementsAre("update Menu", "late Menu", "disable Menu", "destroy Menu", "create Level", "enable Level"));
  ASSERT_EQ(world.events().size(), 2u);
  EXPECT_EQ(world.events()[0].what, "scene=0");
  EXPECT_EQ(world.events()[0].frame, 0);
  EXPECT_EQ(world.events()[1].what, "scene=1");
  EXPECT_EQ(world.events()[1].frame, 2);
  EXPECT_EQ(world.find("Menu"), nullptr);
}

TEST_F(Scenes, LoadEndsTheRoutinesAndDelayedCallsOfDestroyedObjectsAndKeepsTheKeptOnes) {
  twoScenes();
  auto* counter = world.find("Counter")->getComponent<Counter>();
  counter->startRoutine(counter->forever());
  // At 60 frames a second this falls due about frame 300, long after the load in frame 4, so only
  // the load can keep it from running.
  counter->invoke("Bump", 5.0);
  // Read before the load, after which the counter pointer must not be used. The new scene has a
  // Counter of its own, so a lookup by name would give the wrong object.
  const engine::ObjectId counterId = counter->object().id();
  step(3);
  EXPECT_EQ(Counter::bumps, 3);
  const int keeperTicks = Keeper::Instance->ticks;

  world.loadScene(1);
  step();
  EXPECT_EQ(world.routineCount(counterId), 0u);
  EXPECT_EQ(world.delayedCallCount(counterId), 0u);
  // Read after the load frame, since the old routine may still add a bump in it before its object
  // goes. The new scene's counter starts no routine, so from here the total must stand still.
  const int bumpsAfterLoad = Counter::bumps;
  step(400);  // past the 5 s delayed call
  EXPECT_EQ(Counter::bumps, bumpsAfterLoad);
  // One tick for the frame of the load and 400 for those after it: the kept routine misses none.
  EXPECT_EQ(Keeper::Instance->ticks, keeperTicks + 401);
}

TEST_F(Scenes, SecondInstanceOfAKeptBehaviourDestroysItself) {
  twoScenes();
  Keeper* first = Keeper::Instance.get();
  world.loadScene(1);
  step();
  EXPECT_EQ(Keeper::Instance.get(), first);
  EXPECT_EQ(first->object().name(), "Keeper in Menu");
  EXPECT_EQ(world.findByPath("Keeper in Level"), nullptr) << "the duplicate goes right after the load";
  world.loadScene(0);
  step();
  int keepers = 0;
  // Counts by type and not by name, since the keeper made by loading scene 0 again has the same
  // name as the kept one.
  world.forEachBehaviour([&](engine::Behaviour& b) { keepers += dynamic_cast<Keeper*>(&b) != nullptr; });
  EXPECT_EQ(keepers, 1);
}

TEST_F(Scenes, OfTwoLoadsAskedInOneFrameTheLastWinsWithAWarningNamingBoth) {
  twoScenes();
  addScene([](engine::World& w) { w.createObject("Shop").addComponent<Recorder>(); });
  step();
  Recorder::records().clear();
  world.loadScene(1);
  world.loadScene("Scene2");
  step();
  EXPECT_EQ(world.activeScene(), 2);
  EXPECT_THAT(Recorder::steps(),
              ElementsAre("update Menu", "late Menu", "disable Menu", "destroy Menu", "create Shop", "enable Shop"));
  EXPECT_THAT(logTexts(engine::LogLevel::Warning),
              ElementsAre("two scene loads were asked in one frame: 'Scene1' (build index 1), then 'Scene2' (build "
                          "index 2); the last one is loaded"));
  // The same scene asked twice (a double tap) is one load and no conflict.
  Recorder::records().clear();
  world.loadScene(0);
  world.loadScene(0);
  step();
  EXPECT_EQ(world.activeScene(), 0);
  // Shop was made at the end of the frame before, so its start comes first in this one, ahead of
  // its only update.
  EXPECT_THAT(Recorder::steps(), ElementsAre("start Shop", "update Shop", "late Shop", "disable Shop", "destroy Shop",
                                             "create Menu", "enable Menu"));
  EXPECT_EQ(logTexts(engine::LogLevel::Warning).size(), 1u);
}

TEST_F(Scenes, ByNameAndUnknownScenesFailClearly) {
  twoScenes();
  world.loadScene("Scene1");
  step();
  EXPECT_EQ(world.activeScene(), 1);
  EXPECT_EQ(world.activeSceneName(), "Scene1");
  // Only build indices 0 and 1 were added, so neither request can be met. The request itself
  // throws, without waiting for a step.
  EXPECT_THROW(world.loadScene("Game"), engine::ProgrammerError);
  EXPECT_THROW(world.loadScene(7), engine::ProgrammerError);
}

TEST_F(Scenes, LookupsByNameAndTagSeeActiveObjectsOnly) {
  build([](engine::World& w) {
    engine::Object& levels = w.createObject("Levels");
    for (int i = 1; i <= 3; ++i) {
      engine::Object& level = w.createObject("Level" + std::to_string(i), &levels);
      engine::Object& points = w.createObject("CheckPoints", &level);
      w.createObject("P", &points).setTag("point");
      // Leaves Level2 as the only active one of three alike branches. A lookup that checked an
      // object's own flag but not its parents' would count three points where one is expected.
      level.setActive(i == 2);
    }
    w.createObject("Hidden").setActive(false);
  });
  engine::Object* points = world.find("CheckPoints");
  ASSERT_NE(points, nullptr);
  EXPECT_EQ(points->parent()->name(), "Level2");
  EXPECT_EQ(world.find("Hidden"), nullptr);
  EXPECT_EQ(world.findAllWithTag("point").size(), 1u);
  EXPECT_EQ(world.findWithTag("point")->parent(), points);
  EXPECT_EQ(world.findWithTag("Point"), nullptr) << "tags compare case-sensitively";
  // Paths find inactive objects too, for bindings and the simulator.
  EXPECT_NE(world.findByPath("Hidden"), nullptr);
  EXPECT_EQ(world.findByPath("Levels/Level3/CheckPoints/P")->tag(), "point");
  EXPECT_EQ(world.findByPath("Levels/Level3/CheckPoints/P")->path(), "Levels/Level3/CheckPoints/P");
}

TEST_F(Scenes, RefsTurnNullWhenTheirObjectGoesEvenIfTheSlotIsReused) {
  build([](engine::World& w) { w.createObject("Old"); });
  engine::ObjectRef old = world.find("Old")->ref();
  old->destroy();
  step();
  EXPECT_FALSE(old);
  engine::Object& fresh = world.createObject("New");
  // The same index is what gives the next check its meaning: a reference must tell the old object
  // from the new one by more than its slot.
  EXPECT_EQ(fresh.id().index, old.owner().index) << "the slot is reused";
  EXPECT_FALSE(old) << "but the old reference stays null";
  EXPECT_TRUE(fresh.ref());
}

}  // namespace
