// The Osprey banner against the scripted network: shown at once when the
// banner is ready, or after polling every 3 s of game time with one line per
// miss; started and loaded with the starter's identifiers; one banner
// behaviour at a time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsStarter.h"
#include "ads/OspreyBannerAd.h"
#include "engine/Object.h"
#include "support/OfferAds.h"
#include "support/WorldFixture.h"

namespace {

using ads::OspreyBannerAd;
using services::ScriptedState;
using testing::Contains;

// Compared as a whole line by notReadyLines, so a reworded message would no longer be counted,
// while the test that expects zero lines would go on passing.
constexpr const char* kNotReady = "OspreyBannerAd: the Osprey banner is not ready";

class OspreyBannerAdTest : public testing_support::WorldFixture {
 protected:
  // The identifiers are set before build creates the banner, so they are in place at whatever
  // moment the banner reads them.
  OspreyBannerAdTest() {
    ads::AdsStarter& starter = offerAds.start();
    starter.ospreyAppID = "osprey-app-7";
    starter.ospreyTestMode = true;
    starter.ospreyBannerID = "bannerPlacement-3";
    build([](engine::World& w) { w.createObject("OspreyBanner").addComponent<OspreyBannerAd>(); });
  }
  // Follows the class-wide Instance without a check: call it only while a banner holds the slot,
  // not after its object is destroyed.
  OspreyBannerAd& banner() { return *OspreyBannerAd::Instance.get(); }
  int notReadyLines() const {
    int n = 0;
    for (const std::string& line : logTexts(engine::LogLevel::Info)) n += line == kNotReady;
    return n;
  }
  std::vector<std::string> shows() const { return offerAds.records.actionsOf("osprey", "banner"); }
  void runGameSeconds(double seconds) {
    // Steps whole frames until the game time is reached. The 1e-9 absorbs rounding in the summed
    // frame times: at 3.4999999999 of 3.5 the loop stops rather than running one more frame. It
    // would not end if game time stood still.
    const double until = world.time().time + seconds;
    while (world.time().time < until - 1e-9) step();
  }

  // Built from the world before the constructor body runs, which needs it for start(), and
  // destroyed before the base fixture.
  testing_support::OfferAds offerAds{world};
};

TEST_F(OspreyBannerAdTest, StartAndLoadUseTheStartersIdentifiers) {
  banner().StartBannerAd();
  banner().LoadOspreyBannerAd();
  EXPECT_THAT(offerAds.ads.calls("osprey"), Contains("banner.initialize osprey-app-7 test"));
  EXPECT_THAT(offerAds.ads.calls("osprey"), Contains("banner.load bannerPlacement-3"));
}

TEST_F(OspreyBannerAdTest, ABannerReadyAtTheFirstAskIsShownAtOnceWithNothingLogged) {
  offerAds.ads.set("osprey.banner", ScriptedState::Ready);
  banner().StartBannerAd();
  banner().ShowOspreyBannerAd();
  EXPECT_THAT(shows(), testing::ElementsAre("shown")) << "inside the call";
  EXPECT_THAT(offerAds.ads.calls("osprey"), Contains("banner.show banner"));
  EXPECT_EQ(notReadyLines(), 0);
}

TEST_F(OspreyBannerAdTest, ABannerReadyAtTheThirdAskIsShownSixSecondsLaterAfterTwoLines) {
  banner().StartBannerAd();
  banner().ShowOspreyBannerAd();
  EXPECT_EQ(notReadyLines(), 1);
  // Passes the second ask, at 3 s, and stops short of the third, at 6 s.
  runGameSeconds(3.5);
  EXPECT_EQ(notReadyLines(), 2);
  // Ready at 3.5 s, between two asks: nothing shows at 3.5 + 2.4 = 5.9 s, and the ask at 6 s finds
  // the banner before 6.1 s.
  offerAds.ads.set("osprey.banner", ScriptedState::Ready);
  runGameSeconds(2.4);  // 5.9 s in
  EXPECT_TRUE(shows().empty());
  runGameSeconds(0.2);
  EXPECT_THAT(shows(), testing::ElementsAre("shown"));
  EXPECT_EQ(notReadyLines(), 2);
  runGameSeconds(10);
  EXPECT_EQ(notReadyLines(), 2) << "the routine ended with the show";
}

TEST_F(OspreyBannerAdTest, ThePollingCountsGameTimeAndEndsWithItsBehaviour) {
  banner().StartBannerAd();
  banner().ShowOspreyBannerAd();
  // At this scale 600 frames of a sixtieth of a second add only 0.001 s of game time, so a routine
  // counting real time would have logged more lines.
  world.setTimeScale(0.0001f);
  step(600);
  EXPECT_EQ(notReadyLines(), 1) << "3 s of game time have not passed";
  // Back to full speed, or 10 s of game time would take far too many frames. The next ask falls
  // due in these 10 s, so a count still at 1 shows that the polling ended with the object.
  world.setTimeScale(1.0f);
  banner().object().destroy();
  runGameSeconds(10);
  EXPECT_EQ(notReadyLines(), 1);
}

TEST_F(OspreyBannerAdTest, ASecondBannerRemovesItselfWhileTheFirstLives) {
  OspreyBannerAd& first = banner();
  // The id is kept, not the address: the scene load below ends the first banner, and a new one may
  // be placed at the same address.
  const engine::ObjectId firstObject = OspreyBannerAd::Instance.ref().owner();
  engine::Object& second = world.createObject("SecondBanner");
  second.addComponent<OspreyBannerAd>();
  // The slot is checked at once, the second object's removal only after a frame has run.
  EXPECT_EQ(OspreyBannerAd::Instance.get(), &first);
  step();
  EXPECT_EQ(world.findByPath("SecondBanner"), nullptr);
  world.loadSceneNow(0);  // not kept: the scene's new banner takes the slot
  EXPECT_NE(OspreyBannerAd::Instance.get(), nullptr);
  EXPECT_NE(OspreyBannerAd::Instance.ref().owner(), firstObject);
}

}  // namespace
