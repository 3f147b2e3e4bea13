// The ad starter: start-up in its order with the identifier rule, the
// requests it repeats on every start, the handlers that act, and the
// rewarded video's handlers attached once however often the menu starts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/OspreyBannerAd.h"
#include "menu/RewardCheck.h"
#include "menu/UIManager.h"
#include "support/AdsFixture.h"

namespace {

using services::ScriptedResult;
using services::ScriptedState;
using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsSubsetOf;
using testing::Not;
using testing::StartsWith;
using testing_support::AdsFixture;

// Building the world makes no network call by itself: IdentifierRule lists Kestrel's calls exactly
// after a single start-up, and the count of two after two startAds() calls agrees. A test can
// therefore set switches and scripted ad states first, then start the ads when it is ready.
class AdsStarterTest : public AdsFixture {
 protected:
  AdsStarterTest() { buildAdsOnly(); }
};

// --- The identifier rule ----------------------------------------------------

struct IdentifierCase {
  bool testMode;
  std::vector<std::string> startUpCalls;  // Kestrel's, in order
  // The identifiers expected from calls outside start-up: the video interstitial is loaded through
  // the controller, the two banners are looked up in the starter's table.
  std::string videoInterCreate, mediumBanner, largeBanner;
};

class IdentifierRule : public AdsStarterTest, public testing::WithParamInterface<IdentifierCase> {};

// Start-up is compared as a whole list, so an extra, missing or reordered Kestrel call fails as
// surely as a wrong identifier.
TEST_P(IdentifierRule, EveryKestrelCallTakesTheIdentifierOfItsMode) {
  const IdentifierCase& c = GetParam();
  // The mode has to be set before start-up, because the first call, initialize, already carries an
  // identifier chosen by it.
  starter().kestrelTestMode = c.testMode;
  starter().InitiliazeAds();
  // Compared before LoadVideoInter, which adds its own calls to the same record and would break
  // the exact match.
  EXPECT_THAT(calls("kestrel"), ElementsAreArray(c.startUpCalls));
  controller().LoadVideoInter();
  // Start-up ends with rewarded.load, so an interstitial.load in last place can come from nothing
  // but the LoadVideoInter call above.
  EXPECT_EQ(calls("kestrel").back(), "interstitial.load " + c.videoInterCreate);
  EXPECT_THAT(calls("kestrel"), Contains("interstitial.create " + c.videoInterCreate));
  // Nothing in the game requests these two; their rule is the same table's.
  EXPECT_EQ(starter().kestrelIdFor(ads::KestrelCall::MediumBanner), c.mediumBanner);
  EXPECT_EQ(starter().kestrelIdFor(ads::KestrelCall::LargeBanner), c.largeBanner);
}

// With the switch off each kind of ad has an identifier of its own. With it on the table narrows:
// small, medium and large banner all take kestrel-test/banner-0001, and both interstitials take
// kestrel-test/interstitial-0002. The expected lists have the same seven calls in the same order;
// the identifiers alone differ.
INSTANTIATE_TEST_SUITE_P(
    TestSwitch, IdentifierRule,
    testing::Values(
        IdentifierCase{false,
                       {"initialize curbside-kestrel-app", "banner.create curbside-small-banner 320x50 @1",
                        "banner.load curbside-small-banner", "banner.show curbside-small-banner",
                        "interstitial.create curbside-image-inter", "interstitial.load curbside-image-inter",
                        "rewarded.load curbside-rewarded"},
                       "curbside-video-inter",
                       "curbside-medium-banner",
                       "curbside-large-banner"},
        IdentifierCase{true,
                       {"initialize kestrel-test-app~0000000000", "banner.create kestrel-test/banner-0001 320x50 @1",
                        "banner.load kestrel-test/banner-0001", "banner.show kestrel-test/banner-0001",
                        "interstitial.create kestrel-test/interstitial-0002",
                        "interstitial.load kestrel-test/interstitial-0002", "rewarded.load kestrel-test/rewarded-0003"},
                       "kestrel-test/interstitial-0002",
                       "kestrel-test/banner-0001",
                       "kestrel-test/banner-0001"}),
    [](const testing::TestParamInfo<IdentifierCase>& p) { return p.param.testMode ? "On" : "Off"; });

// --- Start-up ----------------------------------------------------------------

struct SwitchCase {
  bool merlinTestMode, ospreyTestMode;
  // Osprey's one expected call. Its test flag shows as a trailing " test"; Merlin's switch has no
  // expected field because its call list must come out the same either way.
  const char* ospreyCall;
};

class StartUpSwitches : public AdsStarterTest, public testing::WithParamInterface<SwitchCase> {};

TEST_P(StartUpSwitches, MerlinStartsTheSameWayAndOspreyTakesItsTestFlag) {
  starter().merlinTestMode = GetParam().merlinTestMode;
  starter().ospreyTestMode = GetParam().ospreyTestMode;
  starter().InitiliazeAds();
  // The full list in order: the listener is attached before the start call, so it is in place for
  // what the start reports, and the two fetches come after the start.
  EXPECT_THAT(calls("merlin"),
              ElementsAre("listener", "debug on", "start curbside-merlin 0", "fetch interstitial", "fetch video"));
  EXPECT_THAT(calls("osprey"), ElementsAre(GetParam().ospreyCall)) << "no banner call with usingOspreyBanner off";
  EXPECT_THAT(logTexts(engine::LogLevel::Info),
              testing::IsSupersetOf({"SmallBanner is Requested", "Inter is Requested", "Merlin initialised",
                                     "Merlin interstitial fetched", "Merlin video fetched"}));
  const auto info = logTexts(engine::LogLevel::Info);
  // IsSupersetOf above ignores order, so the order is checked through positions. The lambda gives
  // the index of the first line equal to the text, or info.size() when there is none, and the four
  // comparisons below chain the five lines into one sequence.
  const auto at = [&](const char* line) { return std::find(info.begin(), info.end(), line) - info.begin(); };
  EXPECT_LT(at("SmallBanner is Requested"), at("Inter is Requested"));
  EXPECT_LT(at("Inter is Requested"), at("Merlin initialised"));
  EXPECT_LT(at("Merlin initialised"), at("Merlin interstitial fetched"));
  EXPECT_LT(at("Merlin interstitial fetched"), at("Merlin video fetched"));
}

INSTANTIATE_TEST_SUITE_P(Switches, StartUpSwitches,
                         testing::Values(SwitchCase{false, false, "initialize curbside-osprey"},
                                         SwitchCase{true, false, "initialize curbside-osprey"},
                                         SwitchCase{false, true, "initialize curbside-osprey test"}));

// The two ads are replaced differently: the banner gets an explicit destroy call before its
// successor is made, while the interstitial is released by dropping the starter's last reference
// to it. The rewarded video is requested again, but its handlers are not attached again.
TEST_F(AdsStarterTest, ASecondStartUpDestroysTheSmallBannerAndDropsTheInterstitialWithoutADestroy) {
  startAds();
  // Held weakly so that the test does not keep the first interstitial alive; a shared_ptr here
  // would make the expired() check below fail.
  const std::weak_ptr<platform::KestrelInterstitial> firstInter = starter().imageInterstitial;
  const std::weak_ptr<platform::KestrelBanner> firstBanner = starter().smallBanner;
  startAds();
  const auto& k = calls("kestrel");
  // The search result marks the moment of destruction. Counting creates from there to the end
  // leaves out the first start-up's banner, so exactly one means the second banner was made after
  // the first was destroyed.
  const auto destroy = std::find(k.begin(), k.end(), "banner.destroy curbside-small-banner");
  ASSERT_NE(destroy, k.end());
  EXPECT_EQ(std::count(destroy, k.end(), "banner.create curbside-small-banner 320x50 @1"), 1)
      << "destroyed before the new one is made";
  EXPECT_EQ(callCount("kestrel", "banner.destroy curbside-small-banner"), 1);
  EXPECT_THAT(k, Not(Contains(StartsWith("interstitial.destroy"))));
  EXPECT_TRUE(firstInter.expired()) << "the old interstitial is let go";
  // lock() gives null if the first banner has been freed and the old pointer if something still
  // holds it; the current banner must differ from both.
  EXPECT_NE(starter().smallBanner, firstBanner.lock());
  EXPECT_EQ(callCount("kestrel", "rewarded.load curbside-rewarded"), 2);
  EXPECT_EQ(callCount("merlin", "start curbside-merlin 0"), 2);
  EXPECT_EQ(callCount("osprey", "initialize curbside-osprey"), 2);
  // A second attachment would leave two handlers here and pay the player twice for one video,
  // which ARewardedEventAfterTwoMenuStartsPaysOnce checks from the currency side.
  EXPECT_EQ(starter().rewardBasedVideo->events().rewarded.handlerCount(), 1u) << "attached once per client";
}

struct WaitCase {
  // A stored value of 0 stands for a key that the test never writes.
  float stored, after;
};

class WaitKey : public AdsStarterTest, public testing::WithParamInterface<WaitCase> {};

TEST_P(WaitKey, OnlyAFreshInstallGetsThirtySeconds) {
  // The zero case skips the write, so start-up meets the store as a fresh install has it rather
  // than with an explicit 0.
  if (GetParam().stored != 0.0f) stored().set(core::keys::Wait, GetParam().stored);
  startAds();
  EXPECT_EQ(stored().get(core::keys::Wait), GetParam().after);
  // 7.5 differs from both 30 and 12.5, so neither the default nor the value from the first half
  // can pass for it.
  stored().set(core::keys::Wait, 7.5f);
  startAds();
  EXPECT_EQ(stored().get(core::keys::Wait), 7.5f) << "a later start-up leaves it";
}

INSTANTIATE_TEST_SUITE_P(Stored, WaitKey, testing::Values(WaitCase{0.0f, 30.0f}, WaitCase{12.5f, 12.5f}));

// Three start-ups in one world: switch off, switch on with no banner component, and switch on with
// one. The checks look at Osprey's banner calls and at the errors naming OspreyBannerAd.
TEST_F(AdsStarterTest, TheOspreyBannerIsStartedOnlyWhenTheSwitchIsOn) {
  starter().InitiliazeAds();
  EXPECT_THAT(calls("osprey"), Not(Contains(StartsWith("banner."))));
  EXPECT_THAT(logTexts(engine::LogLevel::Error), Not(Contains(HasSubstr("OspreyBannerAd"))));
  starter().usingOspreyBanner = true;
  starter().InitiliazeAds();
  // This world holds no banner behaviour: the start-up says so and goes on.
  EXPECT_THAT(logTexts(engine::LogLevel::Error), Contains(HasSubstr("OspreyBannerAd")));
  // One initialize for each of the two start-ups so far: the absent component is logged as an
  // error but does not stop Osprey itself from being initialised.
  EXPECT_EQ(callCount("osprey", "initialize curbside-osprey"), 2);
  // With the banner behaviour in the scene, its service is started and asked to show.
  world.createObject("OspreyBanner").addComponent<ads::OspreyBannerAd>();
  // The component is looked for at each start-up, so one added after the world was built is found
  // without rebuilding anything.
  starter().InitiliazeAds();
  EXPECT_THAT(calls("osprey"), Contains(StartsWith("banner.initialize curbside-osprey")));
}

// --- The handlers that act -----------------------------------------------------

TEST_F(AdsStarterTest, TheSmallBannerShowsOnceItHasLoadedEvenAfterAHide) {
  startAds();  // the banner's load waits: its state is none
  controller().HideSmallBanner();
  // Changed after start-up and after the hide, so the load is still pending when HideSmallBanner
  // is called. Making it ready earlier would test a hide of a loaded banner instead.
  ads.set("kestrel.banner", ScriptedState::Ready);
  // A ready state alone shows nothing; the load is delivered by the next frame, which step() runs.
  EXPECT_EQ(shows("kestrel", "banner"), 0);
  step();
  EXPECT_EQ(shows("kestrel", "banner"), 1);
  // Start-up's own banner.show was recorded before the hide, so a show in last place comes from
  // the handling of the load.
  EXPECT_EQ(calls("kestrel").back(), "banner.show curbside-small-banner");
}

TEST_F(AdsStarterTest, ARewardedVideoThatFailsToLoadIsLoggedWithItsMessage) {
  // Scripted before startAds(), since start-up itself sends the request that has to fail.
  ads.set("kestrel.rewarded", ScriptedState::Failed);
  startAds();
  EXPECT_THAT(logTexts(engine::LogLevel::Info),
              Contains("HandleRewardBasedVideoFailedToLoad event received with message: Scripted failure"));
  EXPECT_EQ(callCount("kestrel", "rewarded.load curbside-rewarded"), 1) << "not retried";
}

class ClosedRewardedVideo : public AdsStarterTest, public testing::WithParamInterface<ScriptedResult> {};

// The next video is requested when this one closes, not when it pays. Tying the request to the
// reward would leave a player who skipped with no further video.
TEST_P(ClosedRewardedVideo, RequestsTheNextAtOnceWhetherOrNotItPaid) {
  ads.set("kestrel.rewarded", ScriptedState::Ready);
  // Decides how the scripted showing ends: watched to the end, which pays, or skipped, which does
  // not.
  ads.setResult("kestrel.rewarded", GetParam());
  startAds();
  controller().ShowKestrelRewarded();
  step(3);
  EXPECT_EQ(shows("kestrel", "rewarded"), 1);
  // One load from start-up and one after the close. The isLoaded() check below shows that the
  // second one also arrived and can be shown.
  EXPECT_EQ(callCount("kestrel", "rewarded.load curbside-rewarded"), 2);
  EXPECT_TRUE(starter().rewardBasedVideo->isLoaded());
}

INSTANTIATE_TEST_SUITE_P(Results, ClosedRewardedVideo,
                         testing::Values(ScriptedResult::Watched, ScriptedResult::Skipped));

// Pointers to the controller's member functions let one test body drive both kinds of
// interstitial.
struct InterCase {
  const char* ad;  // scripted
  void (ads::AdsController::*load)();
  void (ads::AdsController::*show)();
  const char* unit;
};

class ClosedInterstitial : public AdsStarterTest, public testing::WithParamInterface<InterCase> {};

// Closing an interstitial must create another of the same kind, so the counts go by the unit's
// identifier and a replacement of the wrong kind would not be counted.
TEST_P(ClosedInterstitial, RequestsANewOneOfItsKind) {
  const InterCase& c = GetParam();
  ads.set(c.ad, ScriptedState::Ready);
  startAds();
  (controller().*c.load)();
  step();
  // Taken after the load and before the show, so interstitials created by start-up or by the load
  // are not mistaken for the replacement. Start-up makes an image interstitial but no video one,
  // so the two kinds need not begin from the same count.
  const long created = callCount("kestrel", std::string("interstitial.create ") + c.unit);
  (controller().*c.show)();
  step(3);
  EXPECT_EQ(callCount("kestrel", std::string("interstitial.create ") + c.unit), created + 1);
  // The replacement is requested but waits to be asked for: one show in total, not a second one
  // following the close.
  EXPECT_EQ(callCount("kestrel", std::string("interstitial.show ") + c.unit), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ClosedInterstitial,
                         testing::Values(InterCase{"kestrel.image", &ads::AdsController::LoadImageInter,
                                                   &ads::AdsController::ShowImageInter, "curbside-image-inter"},
                                         InterCase{"kestrel.video", &ads::AdsController::LoadVideoInter,
                                                   &ads::AdsController::ShowVideoInter, "curbside-video-inter"}));

// --- Without networks ------------------------------------------------------------

// A world whose host gives no networks, as a test's bare world may be.
class StarterWithoutNetworks : public testing_support::WorldFixture {
 protected:
  // The options are needed while the base class is being constructed, before this object exists,
  // which is why withoutNetworks() is static.
  StarterWithoutNetworks() : WorldFixture(withoutNetworks()) {}
  static host::HostOptions withoutNetworks() {
    // Starts from the bare host's options and changes the ad networks alone, so a difference in
    // behaviour comes from their absence.
    host::HostOptions o = bareHost();
    o.ads = host::AdNetworks::None;
    return o;
  }
};

TEST_F(StarterWithoutNetworks, StartUpNamesEachMissingNetworkOnceAndGoesOn) {
  build([](engine::World& w) { scenes::addAdsStarter(w); });
  ads::AdsStarter::Instance->InitiliazeAds();
  // ElementsAre allows exactly these three errors, in the order Kestrel, Merlin, Osprey. Reaching
  // the third shows that the first two did not end the start-up.
  EXPECT_THAT(logTexts(engine::LogLevel::Error),
              ElementsAre(HasSubstr("no Kestrel network"), HasSubstr("no Merlin network"),
                          HasSubstr("no Osprey network")));
  // The fresh install's thirty seconds are written even with no network to start.
  EXPECT_EQ(core::Prefs(prefs).get(core::keys::Wait), 30.0f);
}

// --- In the game's scenes ------------------------------------------------------------

class StarterInTheGame : public AdsFixture {
 protected:
  // Uses the game's own scenes instead of the ads-only world, because these tests depend on what
  // loading a menu or level does to the starter.
  StarterInTheGame() { addGameScenes(); }
};

// Counts Kestrel's initialize as the sign of a start-up: a level makes one if the run has had
// none, while each menu load makes another.
TEST_F(StarterInTheGame, EveryMenuStartStartsTheNetworksAndARunFromTheLevelStartsThemOnce) {
  enterScene(core::kLevelScene);
  // A plain pointer kept just to compare identity: the same starter has to survive all the scene
  // loads below.
  ads::AdsStarter* kept = ads::AdsStarter::Instance.get();
  ASSERT_NE(kept, nullptr) << "a run that starts in the level makes the starter";
  EXPECT_EQ(callCount("kestrel", "initialize curbside-kestrel-app"), 1);
  enterScene(core::kLevelScene);
  EXPECT_EQ(callCount("kestrel", "initialize curbside-kestrel-app"), 1) << "the level starts them once per run";
  enterScene(core::kMenuScene);
  enterScene(core::kMenuScene);
  // One from the first level and one from each of the two menu loads; the second level load added
  // none.
  EXPECT_EQ(callCount("kestrel", "initialize curbside-kestrel-app"), 3);
  EXPECT_EQ(ads::AdsStarter::Instance.get(), kept);
  // Loading four scenes must not leave a second starter behind, so the world is searched by object
  // name as well as through Instance.
  EXPECT_EQ(std::count_if(world.objects().begin(), world.objects().end(),
                          [](const engine::Object* o) { return o->name() == "AdsStarter"; }),
            1);
}

TEST_F(StarterInTheGame, ARewardedEventAfterTwoMenuStartsPaysOnce) {
  // The payment expected at the end: 1000 + 200 = 1200. A handler attached by each of the two menu
  // starts would make it 1400.
  menu::RewardCheck::rewardAmount = 200;
  ads.set("kestrel.rewarded", ScriptedState::Ready);
  enterScene(core::kMenuScene);
  enterScene(core::kMenuScene);
  // Written after both menu loads, so the sum starts from a known balance whatever those loads did
  // to the store.
  stored().set(core::keys::Currency, 1000);
  menu::UIManager::Instance->ShowKestrelRewarded("cash");  // the token, as the offer's button stores it
  controller().ShowKestrelRewarded();
  // ASSERT rather than EXPECT: without the rewarded event the balance below would say nothing
  // about how often it pays.
  ASSERT_TRUE(runUntil([&] { return did("kestrel", "rewarded", "rewarded"); }, 10));
  step();
  EXPECT_EQ(stored().get(core::keys::Currency), 1200);
}

}  // namespace
