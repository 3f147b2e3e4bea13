// The safety net under a level: a car that leaves it, by falling below its
// lowest ground or by getting outside its bounds, fails the level once; a car
// that drives on it never does. The level here is an unfenced 20 x 30 m lot.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/vehicle/Autopilot.h"
#include "level/GameManager.h"
#include "level/LevelBuilder.h"
#include "level/LevelFile.h"
#include "level/OffLevelWatcher.h"
#include "level/ReferenceRoute.h"
#include "scenes/CarFleet.h"
#include "support/LevelPlayFixture.h"

namespace {

using engine::Vec3;
using level::GameManager;
using level::LevelExtent;

// The lot's surface is at y = 2, so that below the ground is not below zero.
level::LevelFile openLot() {
  level::LevelFile f;
  f.level = 5;
  f.name = "Open Lot";
  f.start.position = {0, 2, -10};
  f.ground = {{{0, 1.75f, 0}, {20, 0.5f, 30}, {0, 0, 0}, {}}};
  f.checkpoints = {{{0, 3, 0}, {6, 2, 1}}};
  f.zone = level::Volume{{0, 3, 10}, {0, 0, 0}, {3, 2, 6.2f}};
  f.route = {{0, -10}, {0, 0}, {0, 10}};
  return f;
}

TEST(LevelExtentOf, ALevelIsItsGroundSeenFromAboveAndItsLowestSurface) {
  level::LevelFile f = openLot();
  // A ramp down to the south, 10 m long, tilted 10 degrees: its low end is its lowest surface.
  f.ground.push_back({{0, 1.75f - 0.87f, -19.9f}, {6, 0.5f, 10}, {-10, 0, 0}, {}});
  const LevelExtent e = level::levelExtent(f);
  EXPECT_NEAR(e.lowestGround,
              2.0f - 0.87f - 5 * std::sin(glm::radians(10.0f)) + 0.25f * (1 - std::cos(glm::radians(10.0f))), 0.01f);
  EXPECT_NEAR(e.min.x, -10, 1e-4f);
  EXPECT_NEAR(e.max.x, 10, 1e-4f);
  EXPECT_NEAR(e.max.y, 15, 1e-4f);
  EXPECT_LT(e.min.y, -24.8f) << "the ramp reaches further south than the lot";
}

TEST(LevelExtentOf, OffTheLevelIsThreeMetresBelowItsLowestGroundOrFiveOutsideItsGround) {
  const LevelExtent e = level::levelExtent(openLot());  // x -10..10, z -15..15, ground at 2
  struct ExtentCase {
    Vec3 at;
    bool off;
  };
  const ExtentCase cases[] = {
      {{0, 2, 0}, false},     {{0, -0.99f, 0}, false},  // on the lot; just short of 3 m below it
      {{0, -1.01f, 0}, true}, {{14.9f, 2, 0}, false},   // 3 m below; beside the lot within the margin
      {{15.1f, 2, 0}, true},  {{-15.1f, 2, 0}, true},   // beyond the margin east and west
      {{0, 2, 20.1f}, true},  {{0, 2, -20.1f}, true},   // north and south
      {{0, 40, 0}, false},                              // high above is still over the lot
  };
  for (const ExtentCase& c : cases)
    EXPECT_EQ(level::offLevel(e, c.at), c.off) << c.at.x << ", " << c.at.y << ", " << c.at.z;
}

class OffLevel : public level_play::LevelPlayFixture {
 protected:
  void buildLot(int levelNumber) {
    buildLevel(levelNumber, 1, [this](engine::World& w) {
      lot = &level::buildLevel(w, openLot(), nullptr);
      car = &scenes::buildFleetCar(w, nullptr, 0);
      car->transform().setPosition({0, 2, -10});
    });
    step(2);  // the level controller and the watcher start
  }
  // Frames at the normal time scale, even after a fail has slowed the game.
  void stepAtFullSpeed(int frames) {
    for (int i = 0; i < frames; ++i) {
      world.setTimeScale(1);
      step();
    }
  }
  engine::Object* lot = nullptr;
  engine::vehicle::VehicleController* car = nullptr;
};

class OffLevelOnEveryLevel : public OffLevel, public testing::WithParamInterface<int> {};

TEST_P(OffLevelOnEveryLevel, ACarDrivenOffAnUnfencedEdgeFailsTheLevelOnce) {
  buildLot(GetParam());
  car->transform().setEuler({0, 90, 0});  // facing the east edge, 10 m away
  car->setCodeInput({1, 0, 0, false});
  ASSERT_TRUE(runUntil([] { return GameManager::levelFail.get(); }, 600)) << "still on the level, or falling";
  // Over the edge and falling: 3 m below the lot or 5 m past its edge, whichever comes first.
  const Vec3 at = car->transform().position();
  EXPECT_TRUE(at.y < 2 - level::kFallBelowGround + 0.1f || at.x > 10 + level::kBoundsMargin - 0.5f)
      << "failed still on the lot, at " << at.x << ", " << at.y;
  EXPECT_LT(at.y, 1.5f) << "not falling";
  EXPECT_EQ(eventFrames("LevelFail").size(), 1u);
  stepAtFullSpeed(120);  // falling on, further and further below
  EXPECT_LT(car->transform().position().y, -5);
  EXPECT_EQ(eventFrames("LevelFail").size(), 1u) << "the level is lost once";
  EXPECT_THAT(errorsOf("OffLevelWatcher"), testing::IsEmpty());
}

// A practice level too: a car off the level cannot go on.
INSTANTIATE_TEST_SUITE_P(PracticeAndCounting, OffLevelOnEveryLevel, testing::Values(1, 5),
                         [](const testing::TestParamInfo<int>& caseInfo) {
                           return "Level" + std::to_string(caseInfo.param);
                         });

TEST_F(OffLevel, ACarOutsideTheBoundsFailsEvenWhereSomethingHoldsItUp) {
  buildLot(5);
  // A slab beside the lot, as a level's felt scenery might be, 8 m off its east edge.
  level_play::LevelPlayFixture::solid(world, "Slab", {25, 1.75f, 0}, {10, 0.5f, 10});
  car->transform().setPosition({25, 2.5f, 0});
  ASSERT_TRUE(runUntil([] { return GameManager::levelFail.get(); }, 30));
  EXPECT_NEAR(car->transform().position().y, 2, 0.6f) << "standing on the slab, not falling";
  EXPECT_EQ(eventFrames("LevelFail").size(), 1u);
}

TEST_F(OffLevel, ACarDrivingAroundTheLotNeverFailsIt) {
  buildLot(5);
  auto& pilot = car->object().addComponent<engine::vehicle::Autopilot>();
  // Up the lot to the far end of the bay, then backing most of the way down.
  pilot.drive(*car, level::autopilotRoute({{0, -10}, {0, 12}, {0, -11, level::Drive::Reverse}}));
  ASSERT_TRUE(runUntil([&] { return pilot.finished(); }, 60 * 60));
  step(60);
  EXPECT_FALSE(GameManager::levelFail);
  EXPECT_TRUE(eventFrames("LevelFail").empty());
}

TEST_F(OffLevel, ALevelAlreadyLostIsNotFailedAgain) {
  buildLot(5);
  GameManager::levelFail = true;  // as the hit rule leaves it after the last chance
  car->transform().setPosition({0, -10, 0});
  step(10);
  EXPECT_TRUE(eventFrames("LevelFail").empty());
}

TEST_F(OffLevel, TheBuilderGivesEveryLevelItsWatcherWithItsExtent) {
  buildLot(5);
  const auto* watcher = lot->getComponent<level::OffLevelWatcher>();
  ASSERT_NE(watcher, nullptr);
  EXPECT_FLOAT_EQ(watcher->lowestGround, 2);
  EXPECT_FLOAT_EQ(watcher->minX, -10);
  EXPECT_FLOAT_EQ(watcher->maxZ, 15);
}

}  // namespace
