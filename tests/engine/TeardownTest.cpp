// What is made while objects go. An object made in a disable or destruction
// step under the dying object goes with it; one made while a scene unloads
// goes with that scene; a component added to a dying object gets no steps; a
// routine or delayed call started in a destruction step ends with its object.
// The sequences are recorded; the live paths walk every object's parents, so
// the sanitizer build sees any object left pointing at a parent that is gone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/Recorder.h"
#include "support/WorldFixture.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing_support::Recorder;

enum class Step { Disable, Destroy, ContactBegin };
enum class Made { ChildOfTheDying, AtTheRoot, ComponentOfTheDying };
enum class Goes { ByDestroy, WithItsScene };

// Records its steps and, in the chosen one, makes something.
struct Maker : Recorder {
  inline static Step step = Step::Destroy;  // set by each case
  inline static Made made = Made::ChildOfTheDying;

  void onDisable() override {
    Recorder::onDisable();
    if (step == Step::Disable) make();
  }
  void onDestroy() override {
    Recorder::onDestroy();
    if (step == Step::Destroy) make();
  }
  void onContactBegin(engine::Object& other) override {
    Recorder::onContactBegin(other);
    if (step == Step::ContactBegin) make();
  }
  void make() {
    if (made == Made::ComponentOfTheDying) {
      object().addComponent<Recorder>();
      return;
    }
    engine::Object& o = world().createObject("Made", made == Made::ChildOfTheDying ? &object() : nullptr);
    o.addComponent<Recorder>();
  }
};

// A component with no steps, as a collider is.
struct Fitting : engine::Component {};

// Touches the object once a frame in its physics phase, as a car would.
struct Bumper : engine::FrameSystem {
  engine::ObjectRef target;
  void physics(engine::World& world) override {
    if (engine::Object* o = target.get()) world.deliverContact(engine::World::ContactStep::Begin, *o, *o);
  }
};

class Teardown : public testing_support::WorldFixture {
 protected:
  Teardown() { Recorder::records().clear(); }
  ~Teardown() override { world.removeSystem(bumper); }

  // Scene 0: "Dying" with a maker; scene 1: "Level" with a recorder. Frame 1
  // (the start-ups) is run and its records dropped.
  void twoScenes() {
    addScene([](engine::World& w) {
      engine::Object& dying = w.createObject("Dying");
      dying.addComponent<Maker>();
      dying.addComponent<Fitting>();  // a second one, so that a component added mid-step moves the list
    });
    addScene([](engine::World& w) { w.createObject("Level").addComponent<Recorder>(); });
    world.loadSceneNow(0);
    step();
    Recorder::records().clear();
  }
  // Every live object's path, in creation order; each walks its parents.
  std::vector<std::string> livePaths() const {
    std::vector<std::string> out;
    for (engine::Object* o : world.objects()) out.push_back(o->path());
    return out;
  }
  Bumper bumper;
};

struct TeardownCase {
  const char* name;
  Step step;
  Made made;
  Goes goes;
  std::vector<std::string> steps;  // in the frame it goes and the frame after
  std::vector<std::string> live;   // paths after both
};
void PrintTo(const TeardownCase& c, std::ostream* os) { *os << c.name; }

const std::vector<std::string> kDyingGoes = {"disable Dying", "destroy Dying"};
const std::vector<std::string> kLevelLoads = {"update Dying",  "late Dying",   "disable Dying",
                                              "destroy Dying", "create Level", "enable Level",
                                              "start Level",   "update Level", "late Level"};

class TeardownMakes : public Teardown, public testing::WithParamInterface<TeardownCase> {};

TEST_P(TeardownMakes, WhatIsMadeGoesWithItsParentOrItsScene) {
  const TeardownCase& c = GetParam();
  Maker::step = c.step;
  Maker::made = c.made;
  twoScenes();
  if (c.goes == Goes::ByDestroy)
    world.find("Dying")->destroy();
  else
    world.loadScene(1);
  if (c.step == Step::ContactBegin) {  // the contact comes in the frame that asked for the load
    bumper.target = world.find("Dying")->ref();
    world.addSystem(bumper, engine::SystemSlot::Physics);
  }
  step(2);
  EXPECT_THAT(Recorder::steps(), ElementsAreArray(c.steps));
  EXPECT_THAT(livePaths(), ElementsAreArray(c.live));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TeardownMakes,
    testing::Values(
        // Made under the dying object: born marked, no steps, gone with it.
        TeardownCase{"ChildInDestructionStep", Step::Destroy, Made::ChildOfTheDying, Goes::ByDestroy, kDyingGoes, {}},
        TeardownCase{"ChildInDisableStep", Step::Disable, Made::ChildOfTheDying, Goes::ByDestroy, kDyingGoes, {}},
        TeardownCase{"ChildInDestructionStepOfALoad",
                     Step::Destroy,
                     Made::ChildOfTheDying,
                     Goes::WithItsScene,
                     kLevelLoads,
                     {"Level"}},
        // Made at the root while a scene unloads: it belongs to the old scene.
        TeardownCase{
            "RootInDestructionStepOfALoad", Step::Destroy, Made::AtTheRoot, Goes::WithItsScene, kLevelLoads, {"Level"}},
        TeardownCase{
            "RootInDisableStepOfALoad", Step::Disable, Made::AtTheRoot, Goes::WithItsScene, kLevelLoads, {"Level"}},
        // Made at the root in a contact step of the frame that asks for the load.
        TeardownCase{"RootInContactStepBeforeALoad",
                     Step::ContactBegin,
                     Made::AtTheRoot,
                     Goes::WithItsScene,
                     {"contact begin Dying", "create Made", "enable Made", "update Dying", "late Dying",
                      "disable Dying", "destroy Dying", "disable Made", "destroy Made", "create Level", "enable Level",
                      "start Level", "update Level", "late Level"},
                     {"Level"}},
        // A component added to the dying object: no steps, no fault.
        TeardownCase{
            "ComponentInDestructionStep", Step::Destroy, Made::ComponentOfTheDying, Goes::ByDestroy, kDyingGoes, {}},
        TeardownCase{
            "ComponentInDisableStep", Step::Disable, Made::ComponentOfTheDying, Goes::ByDestroy, kDyingGoes, {}},
        // Outside a load, a root object made in a destruction step (a wreck
        // left behind) is a live object of the scene like any other.
        TeardownCase{"RootInDestructionStepStays",
                     Step::Destroy,
                     Made::AtTheRoot,
                     Goes::ByDestroy,
                     {"disable Dying", "destroy Dying", "create Made", "enable Made", "start Made", "update Made",
                      "late Made"},
                     {"Made"}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// A destruction step that moves its object's child away (to the root, or
// under an object that stays): the child's steps have run, so it goes all the
// same, once, and the object that stays is left without it.
class MovedOutInADestructionStep : public Teardown, public testing::WithParamInterface<bool> {};

TEST_P(MovedOutInADestructionStep, GoesOnceWithItsParent) {
  struct Mover : Recorder {
    bool toShelf = false;
    void onDestroy() override {
      Recorder::onDestroy();
      object().findChild("Child")->setParent(toShelf ? world().findByPath("Shelf") : nullptr);
    }
  };
  const bool toShelf = GetParam();
  build([toShelf](engine::World& w) {
    w.createObject("Shelf");
    engine::Object& parent = w.createObject("Parent");
    parent.addComponent<Mover>().toShelf = toShelf;
    w.createObject("Child", &parent).addComponent<Recorder>();
  });
  step();
  Recorder::records().clear();
  world.find("Parent")->destroy();
  step(2);
  EXPECT_THAT(Recorder::steps(), ElementsAre("disable Parent", "disable Child", "destroy Parent", "destroy Child"));
  EXPECT_THAT(livePaths(), ElementsAre("Shelf"));
  EXPECT_TRUE(world.findByPath("Shelf")->children().empty());
}

INSTANTIATE_TEST_SUITE_P(Where, MovedOutInADestructionStep, testing::Bool(),
                         [](const auto& caseInfo) { return caseInfo.param ? "UnderAnObjectThatStays" : "ToTheRoot"; });

TEST_F(Teardown, RoutinesAndDelayedCallsStartedInADestructionStepEndWithTheirObject) {
  struct Leaver : Recorder {
    static void describe(engine::ClassBuilder<Leaver>& c) {
      c.name("TeardownTestLeaver");
      CURBSIDE_OPERATION(c, Note);
    }
    void Note() { note(*this, "delayed call"); }
    engine::Routine lingers() {
      note(*this, "routine begins");
      for (;;) {
        co_await engine::NextFrame{};
        note(*this, "routine resumes");
      }
    }
    void onDestroy() override {
      Recorder::onDestroy();
      startRoutine(lingers());
      invoke("Note", 0);
    }
  };
  build([](engine::World& w) { w.createObject("L").addComponent<Leaver>(); });
  step();
  Recorder::records().clear();
  const engine::ObjectId id = world.find("L")->id();
  world.find("L")->destroy();
  step(3);
  EXPECT_THAT(Recorder::steps(), ElementsAre("disable L", "destroy L", "routine begins L"));
  EXPECT_EQ(world.routineCount(id), 0u);
  EXPECT_EQ(world.delayedCallCount(id), 0u);
}

}  // namespace
