// The ad controller: the cascades' orders against every mix of ready
// networks, the plain operations and their warnings on ads that were never
// requested or are destroyed, and the withdrawal of consent.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/AdsFixture.h"

namespace {

using services::ScriptedState;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;
using testing_support::AdsFixture;

// The fixture builds the ads but does not start them: a test can script the networks' states
// before it calls startAds(), or act before start-up.
class AdsControllerTest : public AdsFixture {
 protected:
  AdsControllerTest() { buildAdsOnly(); }
};

// --- Cascades ----------------------------------------------------------------

enum class Shown { None, Kestrel, Osprey, Merlin };
using CascadeCall = void (ads::AdsController::*)();
// The networks are tried in the order of the names: with all three ready, Complete shows Kestrel,
// Pause shows Osprey and Fail shows Merlin.
constexpr CascadeCall kComplete = &ads::AdsController::CompleteAd_Kestrel_Osprey_Merlin;
constexpr CascadeCall kPause = &ads::AdsController::PuaseAd_Osprey_Kestrel_Merlin;
constexpr CascadeCall kFail = &ads::AdsController::FailAd_Merlin_Osprey_Kestrel;

// One mix of ready networks and the single ad expected from it. The log line is expected even when
// nothing is ready, as it tells that the cascade was asked, not that an ad was shown.
struct CascadeCase {
  const char* name;
  CascadeCall cascade;
  bool kestrel, osprey, merlin;  // ready
  Shown shown;
  const char* logLine;
};

class Cascades : public AdsControllerTest, public testing::WithParamInterface<CascadeCase> {};

TEST_P(Cascades, ShowTheFirstReadyAdOfTheirOrderAndNothingElse) {
  const CascadeCase& c = GetParam();
  // The script is set before start-up, so the cascade meets exactly the case's mix of ready
  // networks.
  if (c.kestrel) ads.set("kestrel.image", ScriptedState::Ready);
  if (c.osprey) ads.set("osprey.video", ScriptedState::Ready);
  if (c.merlin) ads.set("merlin.video", ScriptedState::Ready);
  startAds();
  (controller().*c.cascade)();
  step(2);
  EXPECT_THAT(logTexts(engine::LogLevel::Info), Contains(c.logLine));
  // The three counts together prove that the expected ad was shown once and that the cascade
  // stopped there; for Shown::None all three must be 0.
  EXPECT_EQ(shows("kestrel", "image"), c.shown == Shown::Kestrel ? 1 : 0);
  EXPECT_EQ(shows("osprey", "video"), c.shown == Shown::Osprey ? 1 : 0);
  EXPECT_EQ(shows("merlin", "video"), c.shown == Shown::Merlin ? 1 : 0);
  // One fetch happens without any show, so 1 is the base and showing the video adds the second:
  // FailAll expects 2, FailKestrel expects 1.
  EXPECT_EQ(callCount("merlin", "fetch video"), c.shown == Shown::Merlin ? 2 : 1)
      << "a Merlin video shown fetches the next one";
  EXPECT_THAT(calls("kestrel"), Not(Contains(StartsWith("interstitial.show curbside-video"))))
      << "the cascades never use the video interstitial";
  EXPECT_THAT(calls("merlin"), Not(Contains("show interstitial")));
}

// The three flags are always Kestrel, Osprey, Merlin, whatever the cascade's own order.
// FailKestrelOsprey is true, true, false: Merlin comes first in that cascade but is not ready, so
// Osprey, the second, is expected. The names become part of the test names, so they must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Readiness, Cascades,
    testing::Values(
        CascadeCase{"CompleteNone", kComplete, false, false, false, Shown::None, "CompleteAdStarted"},
        CascadeCase{"CompleteAll", kComplete, true, true, true, Shown::Kestrel, "CompleteAdStarted"},
        CascadeCase{"CompleteKestrelOsprey", kComplete, true, true, false, Shown::Kestrel, "CompleteAdStarted"},
        CascadeCase{"CompleteOspreyMerlin", kComplete, false, true, true, Shown::Osprey, "CompleteAdStarted"},
        CascadeCase{"CompleteKestrelMerlin", kComplete, true, false, true, Shown::Kestrel, "CompleteAdStarted"},
        CascadeCase{"CompleteMerlin", kComplete, false, false, true, Shown::Merlin, "CompleteAdStarted"},
        CascadeCase{"PauseNone", kPause, false, false, false, Shown::None, "PauseAdStarted"},
        CascadeCase{"PauseAll", kPause, true, true, true, Shown::Osprey, "PauseAdStarted"},
        CascadeCase{"PauseKestrelOsprey", kPause, true, true, false, Shown::Osprey, "PauseAdStarted"},
        CascadeCase{"PauseKestrelMerlin", kPause, true, false, true, Shown::Kestrel, "PauseAdStarted"},
        CascadeCase{"PauseMerlin", kPause, false, false, true, Shown::Merlin, "PauseAdStarted"},
        CascadeCase{"FailNone", kFail, false, false, false, Shown::None, "FailAdStarted"},
        CascadeCase{"FailAll", kFail, true, true, true, Shown::Merlin, "FailAdStarted"},
        CascadeCase{"FailKestrelOsprey", kFail, true, true, false, Shown::Osprey, "FailAdStarted"},
        CascadeCase{"FailKestrel", kFail, true, false, false, Shown::Kestrel, "FailAdStarted"}),
    [](const testing::TestParamInfo<CascadeCase>& p) { return p.param.name; });

// No step separates the first three requests, so they fall in one frame. The pause cascade would
// start with Osprey, which is ready, and is held back only because the frame already has its ad.
TEST_F(AdsControllerTest, OneFullScreenAdAFrameWhateverAsksForMore) {
  for (const char* ad : {"kestrel.image", "osprey.video", "merlin.video"}) ads.set(ad, ScriptedState::Ready);
  startAds();
  controller().CompleteAd_Kestrel_Osprey_Merlin();
  controller().CompleteAd_Kestrel_Osprey_Merlin();
  controller().PuaseAd_Osprey_Kestrel_Merlin();
  EXPECT_EQ(shows("kestrel", "image"), 1);
  // Counts cannot be negative, so a sum of 0 means that neither was shown.
  EXPECT_EQ(shows("osprey", "video") + shows("merlin", "video"), 0) << "all asked in the frame of the interstitial";
  step();
  // The same request succeeds after one step, which shows that the limit belongs to the frame and
  // not to the cascade.
  controller().PuaseAd_Osprey_Kestrel_Merlin();
  EXPECT_EQ(shows("osprey", "video"), 1) << "a later frame may show the next";
}

// Kestrel's image is the only ad scripted as ready, so a show could come only from the destroyed
// interstitial.
TEST_F(AdsControllerTest, ACascadeDoesNotShowADestroyedInterstitial) {
  ads.set("kestrel.image", ScriptedState::Ready);
  startAds();
  controller().DestoryImageInter();
  controller().CompleteAd_Kestrel_Osprey_Merlin();
  step();
  EXPECT_EQ(shows("kestrel", "image"), 0);
}

// --- Plain operations ------------------------------------------------------------

TEST_F(AdsControllerTest, ShowVideoInterWithNoVideoLoadedShowsNothing) {
  startAds();
  controller().ShowVideoInter();
  // This warning appears although startAds() has run: start-up does not request the video
  // interstitial, LoadVideoInter() does.
  EXPECT_THAT(logTexts(engine::LogLevel::Warning),
              Contains("AdsController.ShowVideoInter: the video interstitial was never requested; nothing done"));
  // The other ways to have no video: requested with nothing to offer, and requested but failed.
  // The step between load and show gives the request a frame to be answered.
  for (const ScriptedState state : {ScriptedState::None, ScriptedState::Failed}) {
    ads.set("kestrel.video", state);
    controller().LoadVideoInter();
    step();
    controller().ShowVideoInter();
    step();
  }
  // Checked after the loop, so this covers all three attempts: no show call reached Kestrel, and
  // no video was counted as shown.
  EXPECT_THAT(calls("kestrel"), Not(Contains(StartsWith("interstitial.show"))));
  EXPECT_EQ(shows("kestrel", "video"), 0);
}

// The last operation is the one under test, and those before it only prepare the state. The list
// must not be empty, because the test calls back() on it. The last field is matched as a prefix.
struct WarningCase {
  const char* name;
  std::vector<CascadeCall> operations;  // run in order after start-up
  const char* warning;
  const char* callAfterLastOperation;  // a Kestrel call that must not follow the last operation
};

class OperationsOnAdsThatAreGone : public AdsControllerTest, public testing::WithParamInterface<WarningCase> {};

TEST_P(OperationsOnAdsThatAreGone, DoNothingAndWarnNamingTheAd) {
  const WarningCase& c = GetParam();
  ads.set("kestrel.image", ScriptedState::Ready);
  ads.set("kestrel.banner", ScriptedState::Ready);
  startAds();
  // Runs everything but the last operation. Adding 1 to i avoids subtracting from an unsigned
  // size, and a list of one runs nothing here.
  for (std::size_t i = 0; i + 1 < c.operations.size(); ++i) (controller().*c.operations[i])();
  // Taken after the preparation, so that its calls are not held against the last operation. In
  // SmallDestroyedTwice the first destroy may reach Kestrel; only a second one fails the test.
  const std::size_t before = calls("kestrel").size();
  (controller().*c.operations.back())();
  step();
  EXPECT_THAT(logTexts(engine::LogLevel::Warning), Contains(c.warning));
  // Begin and end come from separate calls, so this relies on calls() returning a reference to one
  // and the same vector.
  const std::vector<std::string> after(calls("kestrel").begin() + static_cast<long>(before), calls("kestrel").end());
  EXPECT_THAT(after, Not(Contains(StartsWith(c.callAfterLastOperation))));
}

// The cases cover both reasons an ad can be absent, never requested and destroyed, and the warning
// must tell them apart. The prefix banner. forbids a banner call of any sort after the operation,
// while banner.show and banner.destroy forbid just that one.
INSTANTIATE_TEST_SUITE_P(
    Ads, OperationsOnAdsThatAreGone,
    testing::Values(
        WarningCase{"MediumNeverRequested",
                    {&ads::AdsController::ShowMediumBanner},
                    "AdsController.ShowMediumBanner: the medium banner was never requested; nothing done",
                    "banner."},
        WarningCase{"LargeNeverRequested",
                    {&ads::AdsController::HideLargeBanner},
                    "AdsController.HideLargeBanner: the large banner was never requested; nothing done",
                    "banner."},
        WarningCase{"SmallShownAfterDestroy",
                    {&ads::AdsController::DestroySmallBanner, &ads::AdsController::ShowSmallBanner},
                    "AdsController.ShowSmallBanner: the small banner has been destroyed; nothing done",
                    "banner.show"},
        WarningCase{"SmallDestroyedTwice",
                    {&ads::AdsController::DestroySmallBanner, &ads::AdsController::DestroySmallBanner},
                    "AdsController.DestroySmallBanner: the small banner has been destroyed; nothing done",
                    "banner.destroy"},
        WarningCase{"ImageShownAfterDestroy",
                    {&ads::AdsController::DestoryImageInter, &ads::AdsController::ShowImageInter},
                    "AdsController.ShowImageInter: the image interstitial has been destroyed; nothing done",
                    "interstitial.show"},
        WarningCase{"VideoDestroyedNeverRequested",
                    {&ads::AdsController::DestoryVideoInter},
                    "AdsController.DestoryVideoInter: the video interstitial was never requested; nothing done",
                    "interstitial.destroy"}),
    [](const testing::TestParamInfo<WarningCase>& p) { return p.param.name; });

TEST_F(AdsControllerTest, TheNextRequestReplacesWhatWasDestroyed) {
  ads.set("kestrel.image", ScriptedState::Ready);
  startAds();
  controller().DestroySmallBanner();
  controller().DestoryImageInter();
  // The second start-up requests the ads anew, so the shows below act on fresh ones. A warning
  // about a destroyed ad would mean that the controller still held the old state.
  startAds();
  controller().ShowSmallBanner();
  controller().ShowImageInter();
  EXPECT_THAT(logTexts(engine::LogLevel::Warning), Not(Contains(HasSubstr("destroyed"))));
  EXPECT_EQ(callCount("kestrel", "interstitial.show curbside-image-inter"), 1);
}

TEST_F(AdsControllerTest, TheRewardedVideoBeforeStartUpIsNeverRequested) {
  // startAds() is left out on purpose, since the case is a show before anything has been
  // requested.
  controller().ShowKestrelRewarded();
  EXPECT_THAT(logTexts(engine::LogLevel::Warning),
              Contains("AdsController.ShowKestrelRewarded: the rewarded video was never requested; nothing done"));
}

TEST_F(AdsControllerTest, TheOspreyVideoShowsOnlyWhenItsPlacementHasAnAd) {
  startAds();
  // Nothing is ready at the first request. The state changes only after start-up, so the second
  // succeeds only if readiness is looked up at the moment of showing; the total of 1 below proves
  // that the first did nothing.
  controller().ShowOspreyVideo();
  ads.set("osprey.video", ScriptedState::Ready);
  controller().ShowOspreyVideo();
  step();
  EXPECT_EQ(calls("osprey").back(), "show video");
  EXPECT_EQ(shows("osprey", "video"), 1);
}

TEST_F(AdsControllerTest, MerlinShowsAndFetchesTheNextOfTheSameKind) {
  ads.set("merlin.interstitial", ScriptedState::Ready);
  startAds();
  controller().ShowMerlinInter();
  controller().ShowMerlinVideo();
  // The last four calls are compared in order, which leaves out whatever start-up sent. The video
  // is shown and fetched again although none is ready: the controller passes the request on, and
  // the counts after the step tell which ad really appeared.
  EXPECT_THAT(std::vector<std::string>(calls("merlin").end() - 4, calls("merlin").end()),
              testing::ElementsAre("show interstitial", "fetch interstitial", "show video", "fetch video"));
  step();
  EXPECT_EQ(shows("merlin", "interstitial"), 1);
  EXPECT_EQ(shows("merlin", "video"), 0) << "none was available";
}

// --- Consent -------------------------------------------------------------------

TEST_F(AdsControllerTest, ConsentWithDrawnStoresPrivacyZeroTellsMerlinAloneAndLoadsTheMenu) {
  startAds();
  // Starting from 1 makes the 0 read below the work of ConsentWithDrawn() and not of a key that
  // was never written.
  stored().set(core::keys::Privacy, 1);
  world.loadSceneNow(1);
  step();
  controller().ConsentWithDrawn();
  // The stored key and Merlin's consent are read before the next step, so both must change within
  // the call itself. The scene is read only after a further frame.
  EXPECT_EQ(stored().get(core::keys::Privacy), 0);
  EXPECT_EQ(ads.merlinConsent(), false);
  EXPECT_TRUE(ads.ospreyMetaData().empty()) << "Osprey is told nothing";
  EXPECT_THAT(calls("osprey"), Not(Contains(StartsWith("metadata"))));
  step();
  EXPECT_EQ(world.activeScene(), core::kMenuScene);
}

}  // namespace
