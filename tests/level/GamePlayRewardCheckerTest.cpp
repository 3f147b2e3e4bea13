// The in-level cash offer against the scripted Osprey network: it waits for
// the rewarded video, holds back 20 s of game time, shows its panel, splash
// and counting amount for 10 to 14 s, and hides; a pause postpones it, a
// payment hides it at once, and a network that is never ready never shows it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsController.h"
#include "engine/Object.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "level/GamePlayRewardChecker.h"
#include "support/OfferAds.h"
#include "support/WorldFixture.h"

namespace {

using level::GamePlayRewardChecker;
using testing::Contains;

class GamePlayRewardCheckerTest : public testing_support::WorldFixture {
 protected:
  // The scripted network is started before any case runs, so a test can set its readiness either
  // before or after it builds the scene.
  GamePlayRewardCheckerTest() { offerAds.start(); }

  // The level scene's offer: a panel with its amount, a splash, the list.
  void buildOffer(std::vector<std::int32_t> amounts = {250, 500, 750}) {
    // The amounts are captured by value because the builder must not depend on this call's
    // argument: a case that loads the scene again needs the same list once more.
    build([this, amounts](engine::World& w) {
      ads::AdsController::ensure(w);
      engine::Object& panel = w.createObject("RewardOffer");
      auto& value = w.createObject("RewardValue", &panel).addComponent<engine::ui::Text>();
      auto& splash = w.createObject("RewardSplash").addComponent<engine::ParticleSystem>();
      // With this off, activating the object does not start the effect, so splashShown proves that
      // the offer played it.
      splash.playOnEnable = false;
      auto& offer = w.createObject("GamePlayRewardChecker").addComponent<GamePlayRewardChecker>();
      offer.rewardPanel = panel.ref();
      offer.rewardValue = engine::refTo(value);
      offer.rewardSplash = engine::refTo(splash);
      offer.rewardList = amounts;
    });
  }
  GamePlayRewardChecker& offer() { return *GamePlayRewardChecker::Instance.get(); }
  bool panelShown() { return offer().rewardPanel->activeSelf(); }
  // Both halves matter: an active splash that is not playing, or one playing on a hidden object,
  // does not count as shown.
  bool splashShown() { return offer().rewardSplash->object().activeSelf() && offer().rewardSplash->isPlaying(); }
  // Game seconds until the panel's state is `shown`; -1 if not within `limit`.
  double secondsUntil(bool shown, double limit) {
    // The clock is game time, so at a time scale of 0.0001 a limit in seconds would take ten
    // thousand times as many steps; the cases put the scale back to 1 before they measure. It
    // steps before it looks, so a hit is always later than the start and cannot be confused with
    // -1.
    const double from = world.time().time;
    while (world.time().time - from < limit) {
      step();
      if (panelShown() == shown) return world.time().time - from;
    }
    return -1;
  }

  testing_support::OfferAds offerAds{world};
};

// The panel's times from the level's start, for a video ready `readyAfter`
// seconds in: it shows 20 s after readiness and stays 10 to 14 whole seconds.
struct ReadyCase {
  const char* name;
  // In seconds from the level's start, so 30 puts the panel at about 50 s: 30 of waiting and 20 of
  // holding back.
  double readyAfter;  // s of game time; 0: ready before the level starts
};
std::string readyName(const testing::TestParamInfo<ReadyCase>& c) { return c.param.name; }

class OfferTimes : public GamePlayRewardCheckerTest, public testing::WithParamInterface<ReadyCase> {};

TEST_P(OfferTimes, ShowsTwentySecondsAfterTheVideoIsReadyForTenToFourteenSeconds) {
  // Readiness for the zero case is set before the scene exists, so the offer finds the video ready
  // at its very first check.
  if (GetParam().readyAfter == 0) offerAds.ospreyReady(true);
  buildOffer();
  step();
  EXPECT_FALSE(panelShown());
  EXPECT_FALSE(offer().rewardSplash->object().activeSelf());
  if (GetParam().readyAfter > 0) {
    // The panel has to stay hidden for the whole wait. The measurement after it starts at
    // readiness, so both cases expect the same 20 s.
    EXPECT_EQ(secondsUntil(true, GetParam().readyAfter), -1);
    offerAds.ospreyReady(true);
  }
  const double shownAfter = secondsUntil(true, 25);
  EXPECT_NEAR(shownAfter, 20.0, 0.05);
  EXPECT_TRUE(splashShown());
  const double shownFor = secondsUntil(false, 16);
  EXPECT_GE(shownFor, 10.0 - 0.02);
  EXPECT_LE(shownFor, 14.0 + 0.05);
  // The bounds alone would accept 11.5 s; this one demands a whole number of seconds, give or take
  // a few frames.
  EXPECT_NEAR(shownFor, std::round(shownFor), 0.05) << "whole seconds";
  EXPECT_FALSE(offer().rewardSplash->object().activeSelf());
  EXPECT_FALSE(offer().rewardSplash->isPlaying());
  // Forty seconds is twice the hold-back, long enough for a second round to show itself if there
  // were one.
  EXPECT_EQ(secondsUntil(true, 40), -1) << "once per level";
}
INSTANTIATE_TEST_SUITE_P(Readiness, OfferTimes,
                         testing::Values(ReadyCase{"AtOnce", 0}, ReadyCase{"ThirtySecondsIn", 30}), readyName);

// Each run reseeds the generator before loading the scene, so the new offer draws from a known
// state. Seeds 7 to 46 are fixed, which makes the outcome repeatable, and the loop ends early once
// five different lengths have been seen.
TEST_F(GamePlayRewardCheckerTest, TheShowingTimeTakesEveryWholeSecondFromTenToFourteen) {
  offerAds.ospreyReady(true);
  buildOffer();
  std::vector<int> seen;
  for (int run = 0; run < 40 && seen.size() < 5; ++run) {
    world.random().seed(static_cast<std::uint32_t>(run + 7));
    world.loadSceneNow(0);
    step();
    ASSERT_GE(secondsUntil(true, 21), 0);
    const int shownFor = static_cast<int>(std::lround(secondsUntil(false, 16)));
    ASSERT_TRUE(shownFor >= 10 && shownFor <= 14) << shownFor;
    if (std::find(seen.begin(), seen.end(), shownFor) == seen.end()) seen.push_back(shownFor);
  }
  EXPECT_EQ(seen.size(), 5u) << "10, 11, 12, 13 and 14 all come up";
}

// Half of the 20 s is used up before the pause, so about ten seconds must remain after it. A
// hold-back counted in real time would have run out during the 600 slowed steps.
TEST_F(GamePlayRewardCheckerTest, APauseDuringTheHoldBackPostponesThePanelByThePausedTime) {
  offerAds.ospreyReady(true);
  buildOffer();
  step();
  EXPECT_EQ(secondsUntil(true, 10), -1);
  world.setTimeScale(0.0001f);
  step(600);  // ten seconds of real time, a millisecond of game time
  EXPECT_FALSE(panelShown());
  world.setTimeScale(1.0f);
  EXPECT_NEAR(secondsUntil(true, 15), 10.0, 0.05);
}

// The single slowed step moves game time by almost nothing, so it can only notice the video if the
// check runs per frame and not on a game-time interval.
TEST_F(GamePlayRewardCheckerTest, TheWaitForTheVideoIsTestedEveryFrameEvenWhileTheGameIsSlowed) {
  buildOffer();
  step();
  world.setTimeScale(0.0001f);
  offerAds.ospreyReady(true);
  step();
  world.setTimeScale(1.0f);
  EXPECT_NEAR(secondsUntil(true, 25), 20.0, 0.05) << "readiness seen at once, the 20 s from then";
}

// The offer's own hiding falls due at most 14 s after showing. The 20 s run goes past that moment,
// so it also covers the timed hiding meeting a panel already hidden.
TEST_F(GamePlayRewardCheckerTest, APaymentWhileItShowsHidesItAtOnceAndItsOwnHidingChangesNothing) {
  offerAds.ospreyReady(true);
  buildOffer();
  step();
  ASSERT_GE(secondsUntil(true, 21), 0);
  offer().Deactivaor();  // what the level controller does after paying
  EXPECT_FALSE(panelShown());
  EXPECT_FALSE(offer().rewardSplash->object().activeSelf());
  EXPECT_FALSE(offer().rewardSplash->isPlaying());
  EXPECT_EQ(secondsUntil(true, 20), -1);
  offer().Deactivaor();  // hidden already: nothing to see
  EXPECT_FALSE(panelShown());
}

// Ninety seconds is far beyond the 20 s hold-back. The missing waitEnded line shows that the offer
// is still waiting for the video and has not merely kept its panel hidden.
TEST_F(GamePlayRewardCheckerTest, ANetworkNeverReadyNeverShowsTheOffer) {
  buildOffer();
  EXPECT_EQ(secondsUntil(true, 90), -1);
  EXPECT_THAT(logTexts(engine::LogLevel::Info), Contains("RewardCheckStarted"));
  EXPECT_THAT(logTexts(engine::LogLevel::Info), Contains("RewardCheck: Osprey rewarded video ready false"));
  EXPECT_THAT(logTexts(engine::LogLevel::Info), testing::Not(Contains("waitEnded")));
}

// A list of one makes the random choice certain, so the amount and the counting text can be
// checked exactly.
TEST_F(GamePlayRewardCheckerTest, OneAmountCountsUpFromNoughtOverTwoSecondsAndLogsItsSteps) {
  buildOffer({250});
  step();
  offerAds.ospreyReady(true);
  ASSERT_GE(secondsUntil(true, 21), 0);
  EXPECT_EQ(GamePlayRewardChecker::rewardAmount.get(), 250);
  EXPECT_EQ(offer().rewardValue->text, "0");
  // Used here only to let time pass: the panel stays at least 10 s, so the call runs to its limit.
  // Halfway through the count the text should be near 125, and the bounds of 100 and 150 leave
  // room for frame timing.
  secondsUntil(false, 1.0);  // a second in
  const int halfWay = std::stoi(offer().rewardValue->text);
  EXPECT_GT(halfWay, 100);
  EXPECT_LT(halfWay, 150);
  // Brings the total to about 2.05 s, just past the end of the count, so the text must have landed
  // on the full amount.
  secondsUntil(false, 1.05);
  EXPECT_EQ(offer().rewardValue->text, "250");
  const std::vector<std::string> lines = logTexts(engine::LogLevel::Info);
  // A line that was not logged yields the size of the list. The last check rules that out for
  // waitEnded, and the chain of comparisons then rules it out for the two lines before it.
  const auto at = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
  EXPECT_LT(at("RewardCheckStarted"), at("RewardCheck: Osprey rewarded video ready true"));
  EXPECT_LT(at("RewardCheck: Osprey rewarded video ready true"), at("waitEnded"));
  EXPECT_LT(at("waitEnded"), static_cast<long>(lines.size()));
}

TEST_F(GamePlayRewardCheckerTest, AnEmptyListOffersNothingAndSaysSo) {
  offerAds.ospreyReady(true);
  buildOffer({});
  EXPECT_EQ(secondsUntil(true, 30), -1);
  const auto errors = logTexts(engine::LogLevel::Error);
  // Exactly one error over 30 s, so the empty list is reported once and not every frame.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], testing::HasSubstr("rewardList is empty"));
}

TEST_F(GamePlayRewardCheckerTest, RewardedAsksTheAdControllerForTheOspreyVideoAndStoresNoToken) {
  offerAds.ospreyReady(true);
  buildOffer();
  step();
  // Called one step in, long before the panel is due, so the request does not depend on the offer
  // being on show.
  offer().Rewarded();
  EXPECT_THAT(offerAds.records.actionsOf("osprey", "rewarded"), testing::Contains("shown"))
      << "the ad controller showed the Osprey video";
  EXPECT_EQ(prefs.getString("Reward"), "");
}

}  // namespace
