// The level scene's play rules through the real level scene: every bay with
// its detector on the one meter, every car with its checkpoint chain and its
// hit and finish rules, the chosen car's chain gathered and its first marker
// the only one shown right after start-up; then the chosen car driven
// (placed) through a marker, into the bay and through a finish.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/ClassInfo.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Image.h"
#include "level/GameManager.h"
#include "level/LevelFile.h"
#include "level/ParkingDetector.h"
#include "level/PlayerCheckPoints.h"
#include "level/Player_Colliders.h"
#include "scenes/LevelPlay.h"
#include "scenes/LevelScene.h"
#include "support/WorldFixture.h"

namespace {

using engine::Object;
using level::GameManager;
using level::ParkingDetector;
using level::PlayerCheckPoints;

// Needs no world, because the class registry is looked up by name directly. Player_Colliders has
// empty lists, so for it only the registration of the class itself is checked.
TEST(LevelPlayClasses, AreRegisteredWithTheirOperationsAndFieldsByName) {
  struct Case {
    const char* name;
    std::vector<const char*> operations, fields;
  };
  const Case cases[] = {
      {"ParkingDetector", {"ResetParkingDectector"}, {"parkingSlider"}},
      {"PlayerCheckPoints",
       {"LevelOn", "GetCheckPointsAdded", "ResetCheckPoints"},
       {"i", "TotalCheckPoints", "CPs", "CheckPoints"}},
      {"Player_Colliders", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::ClassInfo* info = engine::ClassRegistry::find(c.name);
    ASSERT_NE(info, nullptr);
    for (const char* op : c.operations) EXPECT_NE(info->findOperation(op), nullptr) << op;
    for (const char* field : c.fields) EXPECT_NE(info->findField(field), nullptr) << field;
  }
}

class LevelPlay : public testing_support::WorldFixture {
 protected:
  // The level and the car are chosen through preferences, which must be written before the scene
  // is built from them. The two steps afterwards let start-up run, so the chosen car's markers are
  // already gathered when a test begins.
  void start(int levelNumber, int car) {
    core::Prefs(prefs).set(core::keys::Level, levelNumber);
    core::Prefs(prefs).set(core::keys::PlayerCar, car);
    build(scenes::buildLevelScene);
    step(2);
  }
  GameManager& manager() { return *world.findFirst<GameManager>(); }
  // Level numbers count from 1 while the list counts from 0, so level(3) is levels[2].
  Object& level(int n) { return *manager().levels[n - 1].get(); }
  Object& car() { return *manager().playerCar(); }
  Object& meter() { return *world.findByPath("Canvas/ParkingMeter"); }

  // Places the car standing on the floor of a trigger volume (its bottom is the road there).
  void placeCarIn(const Object& volume) {
    // The volume's position is its centre, so half its height is taken off to reach its floor: a
    // volume 4 high centred at y = 2 puts the car at y = 0. The volume must carry a Collider.
    const float halfHeight = volume.getComponent<engine::physics::Collider>()->size().y * 0.5f;
    car().transform().setPosition(volume.transform().position() - engine::Vec3(0, halfHeight, 0));
    car().transform().setRotation(volume.transform().rotation());
  }

  host::GameSystems& runtime = gameHost.addGameSystems();
};

TEST_F(LevelPlay, ThePlayedBayFillsTheOneMeterAndEveryCarCarriesItsRules) {
  start(3, 0);
  auto* detector = level(3).findChild("ParkingZone")->getComponent<ParkingDetector>();
  ASSERT_NE(detector, nullptr);
  EXPECT_EQ(detector->parkingSlider.get(), &meter());
  int detectors = 0;
  // Each comparison adds 0 or 1, so the sum is the number of detectors in the whole world.
  for (const Object* o : world.objects()) detectors += o->getComponent<ParkingDetector>() != nullptr;
  EXPECT_EQ(detectors, 1) << "only the level played is built";
  // Covers every car in the manager's list, not just the chosen one, so that any choice of car
  // finds its rules in place.
  for (const engine::ObjectRef& c : manager().playerCars) {
    SCOPED_TRACE(c->name());
    EXPECT_NE(c->getComponent<PlayerCheckPoints>(), nullptr);
    EXPECT_NE(c->getComponent<level::Player_Colliders>(), nullptr);
  }
  EXPECT_FALSE(meter().activeSelf());
  EXPECT_EQ(meter().getComponent<engine::ui::Image>()->fillAmount(), 0.0f);
}

TEST_F(LevelPlay, TheChosenCarDrivesThroughItsFirstMarkerAndParksToCompleteTheLevel) {
  start(3, 0);
  auto& chain = *car().getComponent<PlayerCheckPoints>();
  Object& points = *level(3).findChild("CheckPoints");
  EXPECT_EQ(chain.CPs.get(), &points);
  // An ASSERT because the lambda below indexes exactly three markers.
  ASSERT_EQ(chain.CheckPoints.size(), 3u);
  const auto shown = [&] {
    std::array<bool, 3> out{};
    for (int n = 0; n < 3; ++n) out[n] = chain.CheckPoints[n]->activeSelf();
    return out;
  };
  EXPECT_EQ(shown(), (std::array<bool, 3>{true, false, false})) << "only the first marker, from the start";
  EXPECT_EQ(chain.i, 0);

  placeCarIn(*chain.CheckPoints[0].get());
  // Reaching the marker must move the index on and pass visibility to the next one, so exactly one
  // marker shows at a time.
  EXPECT_TRUE(runUntil([&] { return chain.i == 1; }, 30));
  EXPECT_EQ(shown(), (std::array<bool, 3>{false, true, false}));

  Object& bay = *level(3).findChild("ParkingZone");
  // The car goes to the bay with only the first marker taken, so completing the level here does
  // not depend on finishing the chain.
  placeCarIn(bay);
  ASSERT_TRUE(runUntil([&] { return meter().activeSelf(); }, 30)) << "the meter shows on the entry";
  const std::int64_t entered = world.time().frame;
  ASSERT_TRUE(runUntil([&] { return !eventFrames("LevelComplete").empty(); }, 200));
  // The frame in which the meter first shows is itself the first of the 125, hence 124 more: an
  // entry seen in frame 40 completes in frame 164. ElementsAre also demands that the event comes
  // only once.
  EXPECT_THAT(eventFrames("LevelComplete"), testing::ElementsAre(entered + 124)) << "the 125th frame of filling";
  EXPECT_FALSE(meter().activeSelf());
  EXPECT_FALSE(GameManager::levelFail);
}

TEST_F(LevelPlay, TheChosenCarStopsAtTheFinishAndCompletesTheLevel) {
  start(5, 2);
  Object& finish = *level(5).findChild("Finish");
  // The car is put straight into the finish without passing any marker, and the level must still
  // complete.
  placeCarIn(finish);
  ASSERT_TRUE(runUntil([&] { return !eventFrames("LevelComplete").empty(); }, 30));
  // Being kinematic is how the stop shows: the body no longer responds to physics forces, so the
  // car cannot roll on past the finish.
  EXPECT_TRUE(car().getComponent<engine::physics::RigidBody>()->isKinematic());
  EXPECT_FALSE(finish.activeSelf());
  EXPECT_EQ(eventFrames("LevelComplete").size(), 1u);
}

TEST_F(LevelPlay, AddingThePlayRulesBeforeTheControllerOrOverALostLevelIsRefused) {
  // The steps share one world and their order matters: the first call must fail because no
  // GameManager exists yet, the second because of the empty level ref alone, and the last shows
  // that empty lists are accepted once the controller is there.
  build([](engine::World& w) {
    EXPECT_THROW(scenes::buildLevelPlay(w, {}, {}), engine::ProgrammerError) << "no level controller yet";
    w.createObject("GameManager").addComponent<GameManager>();
    EXPECT_THROW(scenes::buildLevelPlay(w, {engine::ObjectRef()}, {}), engine::ProgrammerError) << "a lost level";
    EXPECT_NO_THROW(scenes::buildLevelPlay(w, {}, {}));
  });
}

}  // namespace
