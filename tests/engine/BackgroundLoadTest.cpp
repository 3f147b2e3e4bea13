// Scenes built in the background: progress a step a frame, the hold at 0.9,
// the swap in one frame, staged objects hidden from everything until then,
// a failing step, two loads of one scene, and a normal load meanwhile.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "engine/render/RenderRegistry.h"
#include "support/Recorder.h"
#include "support/WorldFixture.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing_support::Recorder;

// Runs background loads one frame at a time: a test registers a scene as a list of steps, starts
// the load, calls step() and then examines the load's handle, the world's look-ups and the
// Recorder's events. What a load builds stays staged, present in world.objects() but hidden from
// look-ups, until the load takes over. The fixture begins each test with "Old" running and the
// shared event list emptied, so the events compared belong to that test alone. BackgroundPhysics
// adds a physics system to the same setup.
struct Marker : engine::Behaviour {
  static void describe(engine::ClassBuilder<Marker>& c) { c.name("BackgroundLoadTestMarker"); }
};
CURBSIDE_REGISTER_CLASS(Marker)

// One step per object, each a Recorder; the third object hangs under the second.
std::vector<engine::SceneStep> threeSteps(std::vector<std::string> names) {
  std::vector<engine::SceneStep> steps;
  // Each step captures its own copy of the name and index, because it runs in a later frame, when
  // the list of names is gone. Only index 2 looks for a parent, so a list of three needs "B" among
  // the first two names for the third to hang under it.
  for (std::size_t i = 0; i < names.size(); ++i)
    steps.emplace_back([name = names[i], i](engine::World& w) {
      engine::Object* parent = i == 2 ? w.find("B") : nullptr;  // a builder finds its own objects
      engine::Object& o = w.createObject(name, parent);
      o.setTag("Staged");
      o.addComponent<Recorder>();
      o.addComponent<Marker>();
    });
  return steps;
}

class BackgroundLoad : public testing_support::WorldFixture {
 protected:
  BackgroundLoad() {
    Recorder::records().clear();
    world.addScene("Old", [](engine::World& w) { w.createObject("Old").addComponent<Recorder>(); });
    world.addSteppedScene("New", [] { return threeSteps({"A", "B", "C"}); });
    // Scenes are numbered in the order they were added: "Old" is 0 and "New" is 1, which is why
    // the tests look for the event "scene=1".
    world.loadSceneNow(0);
    step();  // the old scene has started
    // Drops the events of Old's own creation and start, so the lists compared later hold only what
    // the test caused.
    Recorder::records().clear();
  }
  // The space before the name makes it match as a whole word: "update Old" counts for "Old", but
  // an object whose name merely ends in those letters does not.
  std::vector<std::string> stepsOf(const std::string& name) const {
    std::vector<std::string> out;
    for (const auto& r : Recorder::records())
      if (r.what.ends_with(" " + name)) out.push_back(r.what);
    return out;
  }
};

TEST_F(BackgroundLoad, ProgressRisesAStepAFrameAndHoldsAtNineTenthsUntilAllowed) {
  const auto load = world.loadSceneInBackground("New", false);
  EXPECT_FLOAT_EQ(load->progress(), 0.0f);
  std::vector<float> seen;
  // Three steps share the first 0.9, so each adds 0.3. The two frames after the third step show
  // that the value then holds.
  for (int i = 0; i < 5; ++i) {
    step();
    seen.push_back(load->progress());
  }
  EXPECT_THAT(seen, ElementsAre(0.3f, 0.6f, testing::FloatEq(0.9f), testing::FloatEq(0.9f), testing::FloatEq(0.9f)));
  EXPECT_FALSE(load->isDone());
  EXPECT_EQ(world.activeSceneName(), "Old");
  EXPECT_NE(world.find("Old"), nullptr);
}

TEST_F(BackgroundLoad, AllowedActivationSwapsTheScenesAtTheEndOfThatFrameAsANormalLoadDoes) {
  const auto load = world.loadSceneInBackground("New", false);
  // Three frames build the scene and the fourth only waits, so permission is all that is still
  // lacking.
  step(4);
  Recorder::records().clear();
  load->allowActivation(true);
  // The old scene still gets its update and late update in this frame, and the swap follows. The
  // new objects are created and enabled here, but start only in the next frame.
  step();
  EXPECT_TRUE(load->isDone());
  EXPECT_FLOAT_EQ(load->progress(), 1.0f);
  EXPECT_EQ(world.activeSceneName(), "New");
  EXPECT_EQ(eventFrames("scene=1"), std::vector<std::int64_t>{world.time().frame});
  // The old scene goes first; then creation and enable, object by object, in creation order.
  EXPECT_THAT(Recorder::steps(), ElementsAre("update Old", "late Old", "disable Old", "destroy Old", "create A",
                                             "enable A", "create B", "enable B", "create C", "enable C"));
  EXPECT_EQ(world.find("Old"), nullptr);
  ASSERT_NE(world.find("C"), nullptr);
  // Taking the objects off the staging root must leave the links between them alone: C still hangs
  // under B.
  EXPECT_EQ(world.find("C")->parent(), world.find("B"));
  EXPECT_EQ(world.findByPath("B/C"), world.find("C"));
  EXPECT_EQ(world.rootObjects().size(), 2u);  // A and B: the staging root is gone
  EXPECT_EQ(world.backgroundLoadCount(), 0u);
  step();
  EXPECT_THAT(Recorder::steps(), testing::Contains("start A"));
}

TEST_F(BackgroundLoad, AllowedFromTheStartItTakesOverInTheFrameOfItsLastStep) {
  const auto load = world.loadSceneInBackground("New");
  step(2);
  EXPECT_FALSE(load->isDone());
  // The third frame runs the last build step and swaps in one go, without stopping at 0.9.
  step();
  EXPECT_TRUE(load->isDone());
  EXPECT_EQ(eventFrames("scene=1"), std::vector<std::int64_t>{world.time().frame});
}

TEST_F(BackgroundLoad, StagedObjectsAreHiddenFromEveryLookupAndGetNoStepsUntilTheyTakeOver) {
  world.addSteppedScene("Lit", [] {
    std::vector<engine::SceneStep> steps = threeSteps({"A", "B", "C"});
    // The light is there for the render registry, which keeps a list of its own and so has to
    // leave out staged objects separately.
    steps.emplace_back([](engine::World& w) { w.createObject("Sun").addComponent<engine::Light>(); });
    return steps;
  });
  const auto load = world.loadSceneInBackground("Lit", false);
  // Four steps need four frames; the other six give a staged object time to receive an update it
  // should not get.
  step(10);
  ASSERT_FLOAT_EQ(load->progress(), 0.9f);
  EXPECT_EQ(world.find("A"), nullptr);
  EXPECT_EQ(world.findWithTag("Staged"), nullptr);
  EXPECT_TRUE(world.findAllWithTag("Staged").empty());
  EXPECT_EQ(world.findByPath("B/C"), nullptr);
  EXPECT_EQ(world.findFirst<Marker>(), nullptr);  // not even as an inactive one
  EXPECT_EQ(world.firstOfClass(*engine::classInfoOf<Marker>()), nullptr);
  EXPECT_EQ(world.rootObjects().size(), 1u);  // the old scene's only
  int behaviours = 0;
  world.forEachBehaviour([&](const engine::Behaviour&) { ++behaviours; });
  EXPECT_EQ(behaviours, 1);  // the old scene's recorder
  EXPECT_TRUE(engine::RenderRegistry::of(world).lights().empty());
  EXPECT_THAT(stepsOf("A"), testing::IsEmpty());
  EXPECT_THAT(stepsOf("C"), testing::IsEmpty());

  load->allowActivation(true);
  step();
  EXPECT_EQ(engine::RenderRegistry::of(world).lights().size(), 1u);
  // Three and not four, because the Sun was given no tag.
  EXPECT_EQ(world.findAllWithTag("Staged").size(), 3u);
  EXPECT_NE(world.findFirst<Marker>(), nullptr);
}

TEST_F(BackgroundLoad, ABuildStepThatThrowsFailsTheLoadWithItsSceneNamedAndTheSceneGoesOn) {
  world.addSteppedScene("Broken", [] {
    // One name gives one step, so the step that throws is number 2 of 3, and the third must not
    // run.
    std::vector<engine::SceneStep> steps = threeSteps({"A"});
    steps.emplace_back([](engine::World&) { throw std::runtime_error("level file unreadable"); });
    steps.emplace_back([](engine::World& w) { w.createObject("Never"); });
    return steps;
  });
  const auto load = world.loadSceneInBackground("Broken");
  step(3);
  EXPECT_TRUE(load->failed());
  EXPECT_FALSE(load->isDone());
  EXPECT_THAT(load->failure(), HasSubstr("build step 2 of 3"));
  // ElementsAre with a single matcher allows exactly one error, which names the failed scene, the
  // reason and the scene that goes on running.
  EXPECT_THAT(logTexts(engine::LogLevel::Error),
              ElementsAre(AllOf(HasSubstr("'Broken'"), HasSubstr("level file unreadable"), HasSubstr("'Old'"))));
  EXPECT_EQ(world.activeSceneName(), "Old");
  EXPECT_THAT(stepsOf("Old"), testing::Contains("update Old"));
  EXPECT_EQ(world.backgroundLoadCount(), 0u);
  // The staged objects went with the load: nothing of it is left to take over.
  for (const engine::Object* o : world.objects()) EXPECT_FALSE(o->staged()) << o->path();
  // world.objects() includes staged objects, so a count of one proves that A was destroyed and not
  // merely hidden.
  EXPECT_EQ(world.objects().size(), 1u);
}

TEST_F(BackgroundLoad, OfTwoLoadsOfOneSceneTheFirstToTakeOverWinsAndTheOtherIsDropped) {
  const auto first = world.loadSceneInBackground("New", false);
  step();
  const auto second = world.loadSceneInBackground("New", false);
  // The first load is a frame ahead, and three more frames are enough for the second to finish its
  // three steps as well.
  step(3);
  EXPECT_FLOAT_EQ(first->progress(), 0.9f);
  EXPECT_FLOAT_EQ(second->progress(), 0.9f);
  // Permission is given in the reverse order, so the order of these calls cannot be what decides
  // the winner.
  second->allowActivation(true);
  first->allowActivation(true);
  step();
  // Both were allowed in one frame: the one started first takes over.
  EXPECT_TRUE(first->isDone());
  EXPECT_TRUE(second->failed());
  // Both loads had built three objects, so a count of six would mean the loser's were left behind.
  EXPECT_EQ(world.findAllWithTag("Staged").size(), 3u);
  EXPECT_EQ(world.objects().size(), 3u);
  EXPECT_EQ(eventFrames("scene=1").size(), 1u);
}

TEST_F(BackgroundLoad, ALoadThatIsReadyFirstTakesOverBeforeOneStartedEarlier) {
  world.addSteppedScene("Short", [] { return threeSteps({"S"}); });
  const auto slow = world.loadSceneInBackground("New");
  const auto quick = world.loadSceneInBackground("Short");
  // In this one frame the quick load finishes its only step and takes over, while the slow one has
  // done a single step of three.
  step();
  EXPECT_TRUE(quick->isDone());
  EXPECT_TRUE(slow->failed());
  EXPECT_EQ(world.activeSceneName(), "Short");
  // Long enough for the slow load to have finished its other two steps, had it still been running.
  step(5);
  EXPECT_EQ(world.activeSceneName(), "Short");
  EXPECT_EQ(world.find("A"), nullptr);
}

TEST_F(BackgroundLoad, ANormalLoadDropsTheBackgroundLoadWithItsObjects) {
  const auto load = world.loadSceneInBackground("New", false);
  step(2);
  // Reloading the scene that is already running counts as a scene change too, and drops the
  // pending load.
  world.loadScene("Old");
  step();
  EXPECT_TRUE(load->failed());
  EXPECT_THAT(load->failure(), HasSubstr("'Old' was loaded first"));
  EXPECT_EQ(world.backgroundLoadCount(), 0u);
  EXPECT_EQ(world.objects().size(), 1u);
  // Permission must not revive a dropped load: the four frames that follow would have been enough
  // for its last step and the swap.
  load->allowActivation(true);
  step(4);
  EXPECT_EQ(world.activeSceneName(), "Old");
  EXPECT_EQ(world.find("A"), nullptr);
}

TEST_F(BackgroundLoad, AStagedBuilderFindsItsOwnObjectsAndTheKeptOnesButNotTheRunningScene) {
  // The running scene has an "Old" and a kept object; the step sees only the kept one and its own.
  world.createObject("B").setTag("Kept");
  world.keepAcrossScenes(*world.find("B"));
  std::vector<engine::Object*> seen;
  world.addSteppedScene("Looks", [&seen] {
    return std::vector<engine::SceneStep>{[&seen](engine::World& w) {
      // The look-ups are made inside the step and their results kept, because the same calls give
      // other answers once the step has returned.
      seen = {w.find("Old"), w.findWithTag("Kept")};
      w.createObject("Own").setTag("Mine");
      seen.push_back(w.findWithTag("Mine"));
    }};
  });
  world.loadSceneInBackground("Looks", false);
  step();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], nullptr);
  EXPECT_EQ(seen[1], world.findWithTag("Kept"));
  ASSERT_NE(seen[2], nullptr);
  EXPECT_EQ(seen[2]->name(), "Own");
  EXPECT_EQ(world.findWithTag("Mine"), nullptr);  // out of its step, hidden again
}

TEST_F(BackgroundLoad, AKeptObjectMadeInTheBackgroundOutlivesTheNextLoad) {
  world.addSteppedScene("Keeps", [] {
    return std::vector<engine::SceneStep>{[](engine::World& w) {
      engine::Object& keeper = w.createObject("Keeper");
      // The object is marked while still staged. The mark has to survive the takeover, or the load
      // of "Old" below would destroy the keeper.
      w.keepAcrossScenes(keeper);
    }};
  });
  world.loadSceneInBackground("Keeps");
  step();
  ASSERT_EQ(world.activeSceneName(), "Keeps");
  world.loadScene("Old");
  step();
  EXPECT_NE(world.find("Keeper"), nullptr);
}

TEST_F(BackgroundLoad, ASceneGivenAsOneBuilderIsOneStepAndAnUnknownSceneIsAProgrammersError) {
  const auto load = world.loadSceneInBackground("Old", false);
  step();
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  // An unknown name throws at the call itself, whereas an error inside a known scene's step is
  // reported through failed().
  EXPECT_THROW(world.loadSceneInBackground("Nowhere"), engine::ProgrammerError);
}

// A crate built in the background hangs in the air until its scene takes over, then falls.
class BackgroundPhysics : public BackgroundLoad {
 protected:
  BackgroundPhysics() : physics(world) {
    world.provide<engine::physics::PhysicsWorld>(&physics);
    world.addSystem(physics, engine::SystemSlot::Physics);
    world.addSteppedScene("Crate", [] {
      return std::vector<engine::SceneStep>{[](engine::World& w) {
        engine::Object& crate = w.createObject("Crate");
        crate.transform().setPosition({0, 5, 0});
        crate.addComponent<engine::physics::Collider>().setBox({1, 1, 1});
        crate.addComponent<engine::physics::RigidBody>().mass = 10;
      }};
    });
  }
  // The physics member is destroyed before the world, which belongs to the base fixture, so the
  // world has to let go of it first.
  ~BackgroundPhysics() override { world.removeSystem(physics); }
  engine::physics::PhysicsWorld physics;
};

TEST_F(BackgroundPhysics, AStagedBodyTakesNoPartInPhysicsUntilItsSceneTakesOver) {
  const auto load = world.loadSceneInBackground("Crate", false);
  // As many frames as later bring the crate below 4, so a staged body that was already falling
  // would show it.
  step(60);
  ASSERT_FLOAT_EQ(load->progress(), 0.9f);
  // find does not see staged objects, so the crate is taken from the full list, where it stands
  // last as the newest.
  const engine::Object* crate = world.objects().back();
  ASSERT_EQ(crate->name(), "Crate");
  EXPECT_FLOAT_EQ(crate->transform().position().y, 5.0f);
  load->allowActivation(true);
  step(60);
  EXPECT_LT(world.find("Crate")->transform().position().y, 4.0f);
}

}  // namespace
