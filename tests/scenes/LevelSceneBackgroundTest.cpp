// The level scene built in the background, a step a frame, from a test world:
// it holds at 0.9 while the running scene goes on, and takes over as the same
// scene a normal load builds, with the stored level started.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "support/SmallLevelScene.h"

namespace {

class LevelSceneInBackground : public testing_support::SmallLevelScene {
 protected:
  LevelSceneInBackground() {
    world.addScene("Menu", [](engine::World& w) { w.createObject("MenuBackdrop"); });
    world.addSteppedScene("Game", [] {
      return scenes::levelSceneSteps(
          scenes::LevelSceneContent{testing_support::smallLevelFolder(), std::span(scenes::fleetCars()).first(3)});
    });
    world.loadSceneNow(0);
  }
  std::vector<std::string> sortedPaths() const {
    std::vector<std::string> out;
    for (const engine::Object* o : world.objects()) out.push_back(o->path());
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(LevelSceneInBackground, HoldsAtNineTenthsThenTakesOverAsTheSceneANormalLoadBuilds) {
  stored().set(core::keys::Level, 3);
  stored().set(core::keys::PlayerCar, 1);
  const auto load = world.loadSceneInBackground("Game", false);
  // Each level is a step of its own, so the progress moves through the build.
  ASSERT_GT(load->stepCount(), static_cast<std::size_t>(level::kLevelCount));
  std::vector<float> progress;
  for (std::size_t i = 0; i < load->stepCount(); ++i) {
    step();
    progress.push_back(load->progress());
  }
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_LT(progress.front(), 0.05f);
  EXPECT_FLOAT_EQ(progress.back(), 0.9f);
  EXPECT_TRUE(logTexts(engine::LogLevel::Error).empty());
  step(10);
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  EXPECT_EQ(world.activeSceneName(), "Menu");
  EXPECT_NE(world.find("MenuBackdrop"), nullptr);
  EXPECT_EQ(world.find("GameManager"), nullptr);
  EXPECT_EQ(world.findFirst<level::GameManager>(), nullptr);

  load->allowActivation(true);
  step();
  ASSERT_TRUE(load->isDone());
  EXPECT_EQ(world.activeSceneName(), "Game");
  EXPECT_EQ(world.find("MenuBackdrop"), nullptr);
  const std::vector<std::string> inTheBackground = sortedPaths();
  step();  // start-up: the controller starts the stored level with the stored car
  auto* gm = world.findFirst<level::GameManager>();
  ASSERT_NE(gm, nullptr);
  EXPECT_TRUE(gm->levels[2]->activeInHierarchy());
  EXPECT_TRUE(gm->playerCars[1]->activeInHierarchy());

  world.loadScene("Game");
  step();
  EXPECT_EQ(sortedPaths(), inTheBackground);
  step();
  gm = world.findFirst<level::GameManager>();
  EXPECT_TRUE(gm->levels[2]->activeInHierarchy());
  // The only errors: this world has no ad networks for the starter made with the scene.
  EXPECT_THAT(logTexts(engine::LogLevel::Error), testing::Each(testing::StartsWith("AdsStarter.")));
}

TEST_F(LevelSceneInBackground, AStoredLevelThatNamesNothingFailsTheLoadAndTheMenuGoesOn) {
  stored().set(core::keys::Level, 46);
  const auto load = world.loadSceneInBackground("Game");
  ASSERT_TRUE(runUntil([&] { return load->failed(); }, static_cast<int>(load->stepCount()) + 1));
  EXPECT_THAT(logTexts(engine::LogLevel::Error),
              testing::Contains(testing::AllOf(testing::HasSubstr("'Game'"), testing::HasSubstr("Level holds 46"))));
  EXPECT_EQ(world.activeSceneName(), "Menu");
  EXPECT_NE(world.find("MenuBackdrop"), nullptr);
  for (const engine::Object* o : world.objects()) EXPECT_FALSE(o->staged()) << o->path();
}

}  // namespace
