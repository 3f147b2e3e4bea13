// The menu scene's video offers as the player meets them: the garage's video
// cars, the menu bar's free-cash button with its Kestrel card, and the
// Osprey offer on the amazing-cash panel; each WATCH is on screen only while
// its network has a video ready and stores its token or shows its video.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/OfflineAdDealer.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Rect.h"
#include "menu/RewardCheck.h"
#include "menu/RewardedCheckOsprey.h"
#include "scenes/BannerStrip.h"
#include "support/MenuSceneFixture.h"

namespace {

namespace keys = core::keys;
using engine::ui::Button;

class MenuOffersTest : public testing_support::MenuSceneFixture {
 protected:
  // Runs before any test body, so offerAds is already started when a test calls startMenu().
  MenuOffersTest() { offerAds.start(); }

  // The reference is tested first because the next two checks read through it. An ASSERT leaves
  // this helper but not the calling test, so after a failure the button stays unpressed and the
  // test goes on to report what follows from that.
  void press(const engine::Ref<Button>& button) {
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->object().activeInHierarchy()) << button->object().path() << " is not on screen";
    ASSERT_TRUE(button->interactable) << button->object().path();
    button->press();
  }
  // A missing object gives "(no <path>)", so the comparison in the test fails with the path in its
  // message. An object that does exist must carry a Text.
  std::string textAt(const std::string& path) {
    engine::Object* o = world.findByPath(path);
    return o ? o->getComponent<engine::ui::Text>()->text : "(no " + path + ")";
  }
  // activeInHierarchy() also looks at the parents, so a button left active inside a closed panel
  // counts as off screen. A path that names nothing gives false as well, so these paths must
  // follow any renaming in the scene.
  bool onScreen(const std::string& path) {
    engine::Object* o = world.findByPath(path);
    return o && o->activeInHierarchy();
  }
  // The garage at rest, as PLAY brings it in.
  void openGarage() {
    // PLAY can be pressed only once the main menu is on screen, which press() insists on.
    runUntilMenuAtRest();
    press(scene.panels.play);
    runGameSeconds(1);
  }
  // Kestrel's load lands in the next frame.
  void loadKestrel() {
    offerAds.loadKestrel();
    step();
  }
};

// The two numberings differ: entry counts the garage's price cards from 0, while the token's
// number is entry + 2. So entry 0 is the object CarValue1, and its token "car2" unlocks the
// preference Car2.
struct VideoCar {
  int entry;  // carValues entry
  const char* token;
};

class VideoCarOffers : public MenuOffersTest, public testing::WithParamInterface<VideoCar> {
 protected:
  // Object names count from 1: entry 0 with part "Price" gives
  // "Canvas/GaragePanel/CarValue1/Price".
  std::string path(const char* part) {
    return "Canvas/GaragePanel/CarValue" + std::to_string(GetParam().entry + 1) + "/" + part;
  }
};

TEST_P(VideoCarOffers, AVideoCarsWatchShowsWhileKestrelIsLoadedAndStoresTheCarsToken) {
  startMenu();
  openGarage();
  priceObject(GetParam().entry).setActive(true);  // as browsing to the car shows it
  step();
  EXPECT_EQ(textAt(path("Price")), "Sorry There is No Video Avaiable at this Time");
  EXPECT_EQ(textAt(path("Line2")), "Check Back Later!");
  EXPECT_FALSE(onScreen(path("Button")));

  loadKestrel();
  EXPECT_EQ(textAt(path("Price")), "Here is a Short Video Ready For You");
  EXPECT_EQ(textAt(path("Line2")), "Watch this to Unlock this Car");
  const std::string carKey = "Car" + std::string(GetParam().token).substr(3);  // "car2" unlocks Car2
  // The 0 read here shows that the 1 at the end comes from watching the video and not from an
  // earlier unlock.
  EXPECT_EQ(prefs.getInt(carKey), 0);
  // The price buttons are indexed by the same zero-based entry as the cards. The token is read
  // before another frame runs, so it is the press itself that stored it.
  press(scene.priceButtons.at(static_cast<std::size_t>(GetParam().entry)));
  EXPECT_EQ(stored().get(keys::Reward), GetParam().token);
  EXPECT_FALSE(onScreen("Canvas/Notice")) << "a video was ready: no apology";
  // The press shows Kestrel's video; watched to the end, it unlocks the car.
  step(3);
  EXPECT_THAT(offerAds.records.actionsOf("kestrel", "rewarded"), testing::Contains("rewarded"));
  EXPECT_EQ(prefs.getInt(carKey), 1);
  // Watching uses up the loaded video, so the card hides its button again until another load.
  EXPECT_FALSE(onScreen(path("Button"))) << "no video loaded now";
}
// Entries 0 to 3 are the video cars. Entry 4, CarValue5, is sold for cash and has its own test
// below.
INSTANTIATE_TEST_SUITE_P(Cars1To4, VideoCarOffers,
                         testing::Values(VideoCar{0, "car2"}, VideoCar{1, "car3"}, VideoCar{2, "car4"},
                                         VideoCar{3, "car5"}));

TEST_F(MenuOffersTest, TheCashCarsKeepTheirPriceAndBuyButton) {
  startMenu();
  openGarage();
  // Entry 4 is CarValue5, the first card after the video cars. With a video loaded, an update that
  // ran one card too far would replace its price with the offer's text.
  priceObject(4).setActive(true);
  loadKestrel();
  EXPECT_EQ(textAt("Canvas/GaragePanel/CarValue5/Price"), "50000");
  EXPECT_TRUE(onScreen("Canvas/GaragePanel/CarValue5/Button"));
}

TEST_F(MenuOffersTest, TheFreeCashButtonOpensTheKestrelOfferWhoseWatchStoresCash) {
  startMenu();
  runUntilMenuAtRest();
  EXPECT_FALSE(onScreen("Canvas/PermanentPanel/FreeCash")) << "no video loaded yet";
  loadKestrel();
  ASSERT_TRUE(onScreen("Canvas/PermanentPanel/FreeCash"));
  press(scene.offers.freeCash);
  runGameSeconds(1);
  ASSERT_TRUE(onScreen("Canvas/CashOfferPanel"));
  EXPECT_EQ(textAt("Canvas/CashOfferPanel/Txt1"), "Here is a Short Video Ready For You");
  // Compared with the amount RewardCheck holds at this moment and not with a fixed number, so the
  // test passes whatever amount is on offer.
  EXPECT_EQ(textAt("Canvas/CashOfferPanel/Amount"), std::to_string(menu::RewardCheck::rewardAmount.get()));
  EXPECT_TRUE(onScreen("Canvas/CashOfferPanel/Coin"));
  press(scene.offers.kestrelWatch);
  EXPECT_EQ(stored().get(keys::Reward), "cash");

  // Once the video has been watched, one frame is enough for the open card to turn to its apology
  // and for both ways to a video to go. The card itself stays open until CLOSE is pressed.
  offerAds.watchKestrel();
  step();
  EXPECT_EQ(textAt("Canvas/CashOfferPanel/Txt1"), "Sorry No Video Avaiable at this Time");
  EXPECT_FALSE(onScreen("Canvas/CashOfferPanel/Watch"));
  EXPECT_FALSE(onScreen("Canvas/PermanentPanel/FreeCash"));
  press(scene.offers.kestrelClose);
  runGameSeconds(1);
  EXPECT_FALSE(onScreen("Canvas/CashOfferPanel"));
}

TEST_F(MenuOffersTest, TheAmazingCashPanelOffersTheOspreyAmountAndItsWatchShowsTheOspreyVideo) {
  // Set before the menu starts, so the video is already there when the panel falls due about 20
  // seconds in; the 21 seconds below leave one to spare.
  offerAds.ospreyReady(true);
  startMenu();
  runGameSeconds(21);
  ASSERT_TRUE(shown(animator().AmazingCashPanel));
  // The amount may be any of three, so it is read once, checked against those three and then
  // compared with the panel's text.
  const std::int32_t amount = menu::RewardedCheckOsprey::rewardAmount.get();
  EXPECT_TRUE(amount == 500 || amount == 750 || amount == 1000) << amount;
  EXPECT_EQ(textAt("Canvas/AmazingCashPanel/Amount"), std::to_string(amount));
  EXPECT_EQ(textAt("Canvas/AmazingCashPanel/Txt3"), "The Reward is:");
  press(scene.offers.ospreyWatch);
  EXPECT_THAT(offerAds.records.actionsOf("osprey", "rewarded"), testing::Contains("shown"))
      << "the ad controller showed the Osprey video";
  EXPECT_FALSE(onScreen("Canvas/Notice")) << "a video was ready";

  offerAds.ospreyReady(false);
  step();
  EXPECT_FALSE(onScreen("Canvas/AmazingCashPanel/Watch"));
  EXPECT_EQ(textAt("Canvas/AmazingCashPanel/Txt1"), "Sorry There is No Video Avaiable at this Time");
}

TEST_F(MenuOffersTest, NothingOfThePanelsRestsInTheBannerStrip) {
  startMenu();
  const auto* canvas = world.findByPath("Canvas")->getComponent<engine::ui::Canvas>();
  // Returns nothing, as the ASSERTs inside need; a failed one ends the check of this path and the
  // following paths are still tried.
  const auto expectAboveTheStrip = [&](const char* path) {
    SCOPED_TRACE(path);
    runGameSeconds(3);  // at rest
    const auto* rect = world.findByPath(path)->getComponent<engine::ui::Rect>();
    ASSERT_NE(rect, nullptr);
    ASSERT_TRUE(rect->object().activeInHierarchy());
    // y grows downwards, so the strip's top edge is the canvas height less the strip's height, in
    // canvas units, then scaled to window pixels. With a canvas 600 high, a strip of 50 and a
    // scale of 2 it would be (600 - 50) * 2 = 1100.
    const float stripTop = (canvas->size().y - scenes::kBannerStripHeight) * canvas->scale();  // window pixels
    glm::vec2 corners[4];
    rect->worldCorners(corners);
    // Testing all four corners makes their order irrelevant. The half pixel allows for rounding in
    // the layout.
    for (const glm::vec2& c : corners) EXPECT_LE(c.y, stripTop + 0.5f);
  };
  expectAboveTheStrip("Canvas/MainPanel");
  press(scene.panels.play);
  expectAboveTheStrip("Canvas/GaragePanel");
  // Switched on directly, since this test is about where the panel rests and needs no video or
  // offer to bring it up.
  world.findByPath("Canvas/CashOfferPanel")->setActive(true);
  expectAboveTheStrip("Canvas/CashOfferPanel");
  world.findByPath("Canvas/Notice")->setActive(true);
  expectAboveTheStrip("Canvas/Notice");
}

// The amount, WATCH and CLOSE of both cash cards stand one under another,
// none hiding another, while each card offers its video.
TEST_F(MenuOffersTest, TheCashCardsAmountWatchAndCloseDoNotOverlap) {
  // Both networks need a video here, because a card without one hides the Watch button that is
  // measured below.
  offerAds.ospreyReady(true);
  startMenu();
  loadKestrel();
  for (const char* card : {"Canvas/CashOfferPanel", "Canvas/AmazingCashPanel"}) {
    SCOPED_TRACE(card);
    world.findByPath(card)->setActive(true);
    runGameSeconds(2);  // at rest
    // Starts far above the screen for each card, so Amount passes whatever its place. After that
    // each part must begin at or below the previous one's end: if Amount ends at y = 140, Watch
    // may start at 140 but not at 139.
    float lastBottom = -1e9f;
    for (const char* part : {"Amount", "Watch", "Close"}) {
      const auto* rect = world.findByPath(std::string(card) + "/" + part)->getComponent<engine::ui::Rect>();
      glm::vec2 corners[4];
      rect->worldCorners(corners);
      // Starting from opposite extremes lets the first corner set both values. The smallest y is
      // the top edge, since y grows downwards.
      float top = 1e9f, bottom = -1e9f;
      for (const glm::vec2& c : corners) {
        top = std::min(top, c.y);
        bottom = std::max(bottom, c.y);
      }
      EXPECT_GE(top, lastBottom) << part << " overlaps what is above it: " << top << " < " << lastBottom;
      lastBottom = bottom;
    }
  }
}

TEST_F(MenuOffersTest, TheHouseAdIconBesideTheMainMenuOpensItsOwnPageAndTheFullScreenAdsWait) {
  startMenu();
  const auto* dealer = ads::OfflineAdDealer::Instance.get();
  ASSERT_NE(dealer, nullptr);
  ASSERT_EQ(dealer->iconAds.size(), 3u);
  for (const auto& picture : dealer->iconAds) EXPECT_NE(picture, nullptr) << "drawn into assets/houseads/";
  // randomAd picks both the picture and, further down, the link, so iconAds and iconAdLinks must
  // keep the same order.
  EXPECT_EQ(dealer->iconAdsPlace->sprite, dealer->iconAds.at(static_cast<std::size_t>(dealer->randomAd)));
  runUntilMenuAtRest();
  press(scene.offers.houseAd);
  // Exactly one event: a press that opened the page twice would fail as surely as one that opened
  // nothing.
  EXPECT_EQ(eventFrames("open=" + dealer->iconAdLinks.at(static_cast<std::size_t>(dealer->randomAd))).size(), 1u);
  for (const engine::ObjectRef& ad : dealer->fullScreenAds) EXPECT_FALSE(ad->activeSelf());
}

}  // namespace
