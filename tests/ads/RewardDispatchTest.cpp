// The two roads of a reward through the game's own scenes: an Osprey
// rewarded video's result by scene and stored token, and a Kestrel reward by
// scene; and the level's completion cascade in the level scene itself.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "level/GameManager.h"
#include "level/GamePlayRewardChecker.h"
#include "menu/RewardCheck.h"
#include "menu/RewardedCheckOsprey.h"
#include "presentation/PanelTransition.h"
#include "presentation/UIAnimator.h"
#include "support/AdsFixture.h"

namespace {

using services::ScriptedResult;
using services::ScriptedState;
using testing::Contains;
using testing::Not;
using testing_support::AdsFixture;

// Three amounts apart, so that the currency says which receiver paid.
constexpr std::int32_t kMenuOspreyCash = 300, kMenuKestrelCash = 200, kLevelOspreyCash = 150;
// Both balances start above zero, so that a reward which replaced the balance instead of adding to
// it would show: a gain of 300 must give 1300, not 300.
constexpr std::int32_t kCash = 1000, kSkips = 2;

class RewardDispatch : public AdsFixture {
 protected:
  // The amounts are class-wide and outlive a test, so each test's new fixture sets them again
  // before a scene is entered.
  RewardDispatch() {
    menu::RewardedCheckOsprey::rewardAmount = kMenuOspreyCash;
    menu::RewardCheck::rewardAmount = kMenuKestrelCash;
    level::GamePlayRewardChecker::rewardAmount = kLevelOspreyCash;
    addGameScenes();
  }
  // Call it after enterScene, whose start-up may change the amount, and before the video is asked
  // for, since the token decides what the reward pays.
  void storeBefore(const std::string& token) {
    // The level's offer drew its own amount as the scene started: the test's again.
    level::GamePlayRewardChecker::rewardAmount = kLevelOspreyCash;
    stored().set(core::keys::Currency, kCash);
    stored().set(core::keys::Skip, kSkips);
    stored().set(core::keys::Reward, token);
  }
};

struct OspreyCase {
  const char* name;
  int scene;
  const char* token;
  ScriptedResult result;
  // Gains over kCash and kSkips, not final balances. A cashGained above zero also makes the test
  // expect the "CashAdded" line.
  std::int32_t cashGained, skipsGained;
};

class OspreyResult : public RewardDispatch, public testing::WithParamInterface<OspreyCase> {};

// The network's state and the video's outcome are scripted first, then the scene is entered and
// the store filled, and only then is the video asked for. What was paid is read back from the
// store three frames later.
TEST_P(OspreyResult, PaysBySceneAndTokenOnlyAFinishedVideo) {
  const OspreyCase& c = GetParam();
  ads.set("osprey.rewarded", ScriptedState::Ready);
  ads.setResult("osprey.rewarded", c.result);
  enterScene(c.scene);
  storeBefore(c.token);
  controller().ShowOspreyRewardedVideo();
  step(3);
  // Skipped and failed videos count as shown too, so the cases without a gain prove that the
  // reward was withheld, not that no video ran.
  EXPECT_EQ(shows("osprey", "rewarded"), 1);
  EXPECT_EQ(stored().get(core::keys::Currency), kCash + c.cashGained);
  EXPECT_EQ(stored().get(core::keys::Skip), kSkips + c.skipsGained);
  const auto info = logTexts(engine::LogLevel::Info);
  // Compares two truths, so the line must be there when cash was paid and must be missing
  // otherwise, as in LevelSkip, where only a skip is gained.
  EXPECT_EQ(std::find(info.begin(), info.end(), "CashAdded") != info.end(), c.cashGained > 0);
  if (c.result == ScriptedResult::Skipped) {
    EXPECT_THAT(logTexts(engine::LogLevel::Warning), Contains("The player skipped the video - DO NOT REWARD!"));
  }
  if (c.result == ScriptedResult::Failed) {
    EXPECT_THAT(logTexts(engine::LogLevel::Error), Contains("Video failed to show"));
  }
}

// In the menu "car3" and "cash" both pay 300, ending at 1300. In the level the token decides, and
// its case matters: "cash" ends at 1150, "skip" raises the skips from 2 to 3, and "Cash" or "car3"
// pays nothing.
INSTANTIATE_TEST_SUITE_P(
    ScenesAndTokens, OspreyResult,
    testing::Values(OspreyCase{"MenuCar3", core::kMenuScene, "car3", ScriptedResult::Watched, kMenuOspreyCash, 0},
                    OspreyCase{"MenuCash", core::kMenuScene, "cash", ScriptedResult::Watched, kMenuOspreyCash, 0},
                    OspreyCase{"MenuSkipped", core::kMenuScene, "cash", ScriptedResult::Skipped, 0, 0},
                    OspreyCase{"LevelCash", core::kLevelScene, "cash", ScriptedResult::Watched, kLevelOspreyCash, 0},
                    OspreyCase{"LevelSkip", core::kLevelScene, "skip", ScriptedResult::Watched, 0, 1},
                    OspreyCase{"LevelCar3", core::kLevelScene, "car3", ScriptedResult::Watched, 0, 0},
                    OspreyCase{"LevelCapitalCash", core::kLevelScene, "Cash", ScriptedResult::Watched, 0, 0},
                    OspreyCase{"LevelSkipped", core::kLevelScene, "skip", ScriptedResult::Skipped, 0, 0},
                    OspreyCase{"LevelFailed", core::kLevelScene, "cash", ScriptedResult::Failed, 0, 0}),
    [](const testing::TestParamInfo<OspreyCase>& p) { return p.param.name; });

class MenuOspreyOffer : public RewardDispatch, public testing::WithParamInterface<ScriptedResult> {};

TEST_P(MenuOspreyOffer, TheAmazingCashPanelSlidesOutOnlyAfterAFinishedVideo) {
  ads.set("osprey.rewarded", ScriptedState::Ready);
  ads.setResult("osprey.rewarded", GetParam());
  enterScene(core::kMenuScene);
  presentation::UIAnimator& animator = *presentation::UIAnimator::Instance.get();
  // Taken while the panel is at hand, as the same object is asked about before and after the
  // video.
  engine::Object& panel = animator.AmazingCashPanel->object();
  animator.AmazingCash(presentation::kIn);
  const auto runSeconds = [&](double seconds) {
    const double until = world.time().time + seconds;
    while (world.time().time < until) step();
  };
  // Gives the slide time to end before the panel's state is read; the same wait follows the video
  // for the slide out.
  runSeconds(2.5);
  // Stops the test here if the panel never came in, because the Watched case would then find it
  // inactive and pass without proving anything.
  ASSERT_TRUE(panel.activeSelf());
  controller().ShowOspreyRewardedVideo();
  runSeconds(2.5);
  EXPECT_EQ(panel.activeSelf(), GetParam() != ScriptedResult::Watched);
}

// With no name function GoogleTest numbers the cases: 0 is Watched, 1 is Skipped.
INSTANTIATE_TEST_SUITE_P(Results, MenuOspreyOffer, testing::Values(ScriptedResult::Watched, ScriptedResult::Skipped));

TEST_F(RewardDispatch, NoShowableRewardedVideoStartsNothingAndPaysNothing) {
  enterScene(core::kLevelScene);
  storeBefore("cash");
  controller().ShowOspreyRewardedVideo();
  step(3);
  // The network's calls are checked as well as the balance, so a video that was started but paid
  // nothing would still fail the test.
  EXPECT_THAT(calls("osprey"), Not(Contains("show rewarded")));
  EXPECT_EQ(stored().get(core::keys::Currency), kCash);
}

// Has no result field, unlike OspreyCase: the test itself checks that the network reported the
// reward.
struct KestrelCase {
  const char* name;
  int scene;
  const char* token;
  std::int32_t cashGained, skipsGained;
};

class KestrelReward : public RewardDispatch, public testing::WithParamInterface<KestrelCase> {};

TEST_P(KestrelReward, GoesToTheActiveScenesController) {
  const KestrelCase& c = GetParam();
  ads.set("kestrel.rewarded", ScriptedState::Ready);
  enterScene(c.scene);
  storeBefore(c.token);
  controller().ShowKestrelRewarded();
  step(3);
  // Makes the zero gains of LevelCash meaningful: the reward did arrive, and the scene's receiver
  // paid nothing for that token.
  EXPECT_THAT(actions("kestrel", "rewarded"), Contains("rewarded"));
  EXPECT_EQ(stored().get(core::keys::Currency), kCash + c.cashGained);
  EXPECT_EQ(stored().get(core::keys::Skip), kSkips + c.skipsGained);
}

// MenuCash ends at 1200, where the Osprey receiver would have made it 1300, so a reward sent to
// the wrong receiver shows in the balance.
INSTANTIATE_TEST_SUITE_P(ScenesAndTokens, KestrelReward,
                         testing::Values(KestrelCase{"MenuCash", core::kMenuScene, "cash", kMenuKestrelCash, 0},
                                         KestrelCase{"LevelSkip", core::kLevelScene, "skip", 0, 1},
                                         // The level's own Rewarded knows no "cash": nothing is paid.
                                         KestrelCase{"LevelCash", core::kLevelScene, "cash", 0, 0}),
                         [](const testing::TestParamInfo<KestrelCase>& p) { return p.param.name; });

// The same token in the same scene pays 300 after an Osprey video (MenuCar3); here it sets the
// car's key and leaves the balance at 1000.
TEST_F(RewardDispatch, AKestrelVideoInTheMenuUnlocksTheCarOfItsToken) {
  ads.set("kestrel.rewarded", ScriptedState::Ready);
  enterScene(core::kMenuScene);
  storeBefore("car3");
  controller().ShowKestrelRewarded();
  step(3);
  EXPECT_EQ(stored().get(core::keys::Car3), 1);
  EXPECT_EQ(stored().get(core::keys::Currency), kCash);
}

// The completion step and the complete panel coming in both ask, in one frame:
// the second ask meets the interstitial already on its way and shows nothing.
TEST_F(RewardDispatch, ALevelCompletedWithKestrelAndOspreyReadyShowsOnlyTheKestrelInterstitial) {
  // Both networks are ready, so the zero Osprey shows below come from the choice made and not from
  // an ad that was missing.
  ads.set("kestrel.image", ScriptedState::Ready);
  ads.set("osprey.video", ScriptedState::Ready);
  enterScene(core::kLevelScene);
  level::GameManager::Instance->LevelComplete();
  // Five seconds of game time let both the completion step and the incoming panel make their ask.
  const double until = world.time().time + 5.0;
  while (world.time().time < until) step();
  const auto info = logTexts(engine::LogLevel::Info);
  // Two lines prove that both asks ran; without this check a single ask would also give one
  // Kestrel show and no Osprey one.
  EXPECT_EQ(std::count(info.begin(), info.end(), "CompleteAdStarted"), 2);
  EXPECT_EQ(shows("kestrel", "image"), 1);
  EXPECT_EQ(shows("osprey", "video"), 0);
}

}  // namespace
