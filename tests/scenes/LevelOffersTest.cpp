// The level scene's video offers as the game builds them: every offer button
// (a chance, a skip, a doubled reward, the cash offer's WATCH) is seen and
// pressable only while Osprey has its rewarded video ready, the fail panel
// offers a skip for a video beside the chance, a press that finds no video
// says so on screen, and the driving controls keep out of the banner strip.
#include <gtest/gtest.h>

#include <string>

#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/Object.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Rect.h"
#include "level/GamePlayRewardChecker.h"
#include "scenes/BannerStrip.h"
#include "scenes/LevelScene.h"
#include "support/OfferAds.h"
#include "support/WorldFixture.h"

namespace {

namespace ui = engine::ui;

class LevelOffersTest : public testing_support::WorldFixture {
 protected:
  void start() {
    offerAds.start();
    core::Prefs(prefs).set(core::keys::Level, 2);
    build([](engine::World& w) { scenes::buildLevelScene(w); });
    step();
  }
  engine::Object& at(const std::string& path) {
    engine::Object* o = world.findByPath(path);
    if (!o) throw std::runtime_error("no " + path);
    return *o;
  }
  // Seen and pressable: what the readiness decides (the panel's own active flag aside).
  bool offered(const std::string& path) {
    const auto* group = at(path).getComponent<ui::OpacityGroup>();
    return group && group->alpha == 1.0f && group->interactable && group->receivesPointer;
  }

  host::GameSystems& runtime = gameHost.addGameSystems();
  testing_support::OfferAds offerAds{world};
};

const char* const kOffers[] = {"Canvas/FailPanel/SkipVideoButton", "Canvas/FailPanel/ChanceButton",
                               "Canvas/CompletePanel/RewardDoubler", "Canvas/RewardOffer/Watch"};

TEST_F(LevelOffersTest, EveryOfferButtonFollowsOspreysRewardedVideoEvenInAFailedLevel) {
  start();
  for (const char* path : kOffers) EXPECT_FALSE(offered(path)) << path;
  world.setTimeScale(0.0001f);  // as a failed level runs
  offerAds.ospreyReady(true);
  step();
  for (const char* path : kOffers) EXPECT_TRUE(offered(path)) << path;
  offerAds.ospreyReady(false);
  step();
  for (const char* path : kOffers) EXPECT_FALSE(offered(path)) << path;
}

TEST_F(LevelOffersTest, TheFailPanelsSkipVideoStoresTheSkipTokenAndAsksForTheVideo) {
  start();
  offerAds.ospreyReady(true);
  step();
  at("Canvas/FailPanel").setActive(true);
  at("Canvas/FailPanel/SkipVideoButton").getComponent<ui::Button>()->press();
  EXPECT_EQ(prefs.getString("Reward"), "skip");
  EXPECT_THAT(offerAds.records.actionsOf("osprey", "rewarded"), testing::Contains("shown"))
      << "the ad controller showed the Osprey video";
  EXPECT_FALSE(at("Canvas/Notice").activeSelf()) << "a video was ready";
}

TEST_F(LevelOffersTest, APressThatFindsNoVideoSaysSoOnTheLevelsCanvas) {
  start();
  at("Canvas/FailPanel").setActive(true);
  EXPECT_FALSE(at("Canvas/Notice").activeSelf());
  at("Canvas/FailPanel/ChanceButton").getComponent<ui::Button>()->press();
  EXPECT_TRUE(at("Canvas/Notice").activeSelf());
  EXPECT_EQ(at("Canvas/Notice/Text").getComponent<ui::Text>()->text, "No video available right now");
}

TEST_F(LevelOffersTest, TheCashOffersWatchStoresCashSoThatTheFinishedVideoPaysTheOffer) {
  start();
  at("Canvas/RewardOffer").setActive(true);
  offerAds.ospreyReady(true);
  step();
  at("Canvas/RewardOffer/Watch").getComponent<ui::Button>()->press();
  EXPECT_EQ(prefs.getString("Reward"), "cash");
  EXPECT_EQ(level::GamePlayRewardChecker::Instance->rewardPanel.get(), &at("Canvas/RewardOffer"));
}

TEST_F(LevelOffersTest, TheDrivingControlsAndTheHeadsUpDisplayKeepOutOfTheBannerStrip) {
  start();
  at("Canvas/PlayPanel").setActive(true);
  step();
  const auto* canvas = at("Canvas").getComponent<ui::Canvas>();
  const float stripTop = (canvas->size().y - scenes::kBannerStripHeight) * canvas->scale();  // window pixels
  for (const char* path :
       {"Canvas/PlayPanel/DrivingControls/SteeringWheel/Wheel", "Canvas/PlayPanel/DrivingControls/SteeringButtons/Left",
        "Canvas/PlayPanel/DrivingControls/SteeringButtons/Right", "Canvas/PlayPanel/DrivingControls/Brake",
        "Canvas/PlayPanel/DrivingControls/Accelerate", "Canvas/ParkingMeter", "Canvas/TopBand"}) {
    SCOPED_TRACE(path);
    glm::vec2 corners[4];
    at(path).getComponent<ui::Rect>()->worldCorners(corners);
    for (const glm::vec2& c : corners) EXPECT_LE(c.y, stripTop + 0.5f);
  }
}

}  // namespace
