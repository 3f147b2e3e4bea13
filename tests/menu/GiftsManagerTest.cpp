// The gift panel's two cash gifts on the game's menu scene: offered until
// taken, each paying 1000 once through the menu controller's count-up, its
// page opened on every press, and nothing at all for a token that is no gift.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "menu/GiftsManager.h"
#include "scenes/MenuGifts.h"
#include "support/MenuSceneFixture.h"

namespace {

namespace keys = core::keys;
using ButtonRef = engine::Ref<engine::ui::Button>;

class GiftsManagerTest : public testing_support::MenuSceneFixture {
 protected:
  // Follows the reference held by the built scene, so it may be used only once the menu has been
  // set up.
  menu::GiftsManager& gifts() { return *scene.gifts.manager.get(); }
  engine::Object& giftPanel() { return animator().giftPanel->object(); }

  // A failed ASSERT in a helper leaves the helper only, and the calling test carries on, so later
  // failures in the same test may just follow from a panel that never showed.
  void showGifts() {
    animator().GiftAnimator("in");
    step();
    ASSERT_TRUE(giftPanel().activeInHierarchy());
  }
  // Out and put away, so that the next show is a new enable.
  void hideGifts() {
    // "out" does not switch the panel off at once. The wait is needed because a show that came
    // while the panel was still active would not enable it again, and its buttons would keep their
    // old state.
    animator().GiftAnimator("out");
    ASSERT_TRUE(runUntil([&] { return !giftPanel().activeSelf(); }, 600));
  }
  // Collects the text after the five characters of "open=" from the world's events, in order and
  // with repeats kept, so a page opened twice is listed twice.
  std::vector<std::string> pagesOpened() const {
    std::vector<std::string> out;
    for (const engine::WorldEvent& e : world.events())
      if (e.what.rfind("open=", 0) == 0) out.push_back(e.what.substr(5));
    return out;
  }
  // Relies on each gift button having a child named "Label" that carries a Text.
  std::string labelOf(const ButtonRef& button) {
    return button->object().findChild("Label")->getComponent<engine::ui::Text>()->text;
  }
};

TEST_F(GiftsManagerTest, AFirstVisitOffersBothGiftsWithTheirOwnPages) {
  startMenu();
  showGifts();
  EXPECT_TRUE(scene.gifts.rate->interactable);
  EXPECT_TRUE(scene.gifts.sub->interactable);
  EXPECT_EQ(labelOf(scene.gifts.rate), "RATE US  +1000");
  EXPECT_EQ(labelOf(scene.gifts.sub), "SUBSCRIBE  +1000");
  // Compares object identity: the manager must hold the very buttons the scene built, or it would
  // switch off something the player doesn't see.
  EXPECT_EQ(gifts().rateGift.get(), scene.gifts.rate.get());
  EXPECT_EQ(gifts().subGift.get(), scene.gifts.sub.get());
  EXPECT_EQ(gifts().rateLink, "https://curbside.example/rate");
  EXPECT_EQ(gifts().subLink, "https://curbside.example/subscribe");
}

// --- One gift at a time --------------------------------------------------------

struct GiftCase {
  const char* token;
  // `otherKey` lets a test show that taking one gift leaves the other one's mark at 0.
  core::IntKey key, otherKey;
  const char* page;
  // Pointers to members, because this table is made before any scene exists. OneGift applies them
  // to the scene of the running test.
  ButtonRef scenes::MenuGifts::*button;
  ButtonRef scenes::MenuGifts::*other;
  const char* thanks;
};
// The rows mirror each other: the key and button of one are the otherKey and other of the next, so
// each test checks both gifts from both sides.
const GiftCase kGifts[] = {
    {"rate", keys::Rate, keys::Sub, "https://curbside.example/rate", &scenes::MenuGifts::rate, &scenes::MenuGifts::sub,
     "RATED  THANK YOU"},
    {"sub", keys::Sub, keys::Rate, "https://curbside.example/subscribe", &scenes::MenuGifts::sub,
     &scenes::MenuGifts::rate, "SUBSCRIBED  THANK YOU"},
};

class OneGift : public GiftsManagerTest, public testing::WithParamInterface<GiftCase> {
 protected:
  // The member access on GetParam() binds tighter than `.*`, so the case's pointer is read first
  // and then applied to scene.gifts.
  const ButtonRef& button() { return scene.gifts.*GetParam().button; }
  const ButtonRef& other() { return scene.gifts.*GetParam().other; }
};

TEST_P(OneGift, APressStoresItOpensItsPageAndCountsTheCashUpAndItIsOfferedNoMore) {
  const GiftCase& c = GetParam();
  // Stored before the menu starts, so the cash display begins at 500 and the count-up has a known
  // starting point.
  stored().set(keys::Currency, 500);
  startMenu();
  showGifts();
  button()->press();
  EXPECT_EQ(stored().get(c.key), 1);
  EXPECT_EQ(stored().get(c.otherKey), 0);
  EXPECT_THAT(pagesOpened(), testing::ElementsAre(c.page));
  EXPECT_EQ(stored().get(keys::Currency), 1500) << "stored at once";
  EXPECT_EQ(cashText(), "500") << "the display catches up";
  EXPECT_FALSE(button()->interactable) << "not pressed twice while the panel stays up";
  EXPECT_TRUE(other()->interactable);
  // The count-up takes about 2 s. After 1.0 s the display must be strictly between 500 and 1500,
  // which rules out both a jump and a stall, and at 2.05 s it must have arrived.
  runGameSeconds(1.0);
  const int halfWay = std::stoi(cashText());
  EXPECT_GT(halfWay, 500);
  EXPECT_LT(halfWay, 1500);
  runGameSeconds(1.05);
  EXPECT_EQ(cashText(), "1500");
  EXPECT_EQ(labelOf(button()), c.thanks);

  // Showing the panel afresh makes it set up its buttons from the store, so this tells a gift
  // remembered as taken from a button that was merely switched off by the press.
  hideGifts();
  showGifts();
  EXPECT_FALSE(button()->interactable);
  EXPECT_TRUE(other()->interactable);
  EXPECT_EQ(labelOf(button()), c.thanks);
}

TEST_P(OneGift, ASecondPressOpensThePageAgainAndPaysNothing) {
  const GiftCase& c = GetParam();
  stored().set(keys::Currency, 200);
  startMenu();
  showGifts();
  // Called directly, since the first call switches the button off. The stored key is what stops
  // the second payment: 200 becomes 1200 and not 2200, while the page opens both times.
  gifts().GiftClicked(c.token);
  gifts().GiftClicked(c.token);  // as a binding or the simulator would, the button being off
  EXPECT_EQ(stored().get(keys::Currency), 1200);
  EXPECT_EQ(stored().get(c.key), 1);
  EXPECT_THAT(pagesOpened(), testing::ElementsAre(c.page, c.page));
  // Long enough for the count-up to finish, so that a second payment reaching only the display
  // would show as well.
  runGameSeconds(2.05);
  EXPECT_EQ(cashText(), "1200");
}

// `Rate` is also set by a rating confirmed in the menu or the level scene.
TEST_P(OneGift, AGiftTakenElsewhereIsNotOfferedAndPaysNothing) {
  const GiftCase& c = GetParam();
  // Marks the gift as taken before the menu starts, with no press and no payment: the 700 must
  // stay as it is even when the token is sent afterwards.
  stored().set(c.key, 1);
  stored().set(keys::Currency, 700);
  startMenu();
  showGifts();
  EXPECT_FALSE(button()->interactable);
  EXPECT_TRUE(other()->interactable);
  step();
  EXPECT_EQ(labelOf(button()), c.thanks);
  gifts().GiftClicked(c.token);
  EXPECT_EQ(stored().get(keys::Currency), 700);
  EXPECT_THAT(pagesOpened(), testing::ElementsAre(c.page));
}

// The token becomes the test's name suffix, so it has to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Gifts, OneGift, testing::ValuesIn(kGifts),
                         [](const testing::TestParamInfo<GiftCase>& p) { return std::string(p.param.token); });

TEST_F(GiftsManagerTest, RatingWhileTheMenuRunsTakesTheRatingGiftAtTheNextShow) {
  startMenu();
  showGifts();
  // RateOK marks the rating as given in the store, but the open panel doesn't follow it. Only the
  // hide and show below bring the button into line, and the other gift is not affected.
  manager().RateOK();
  EXPECT_TRUE(scene.gifts.rate->interactable) << "the panel's buttons change when it is next shown";
  hideGifts();
  showGifts();
  EXPECT_FALSE(scene.gifts.rate->interactable);
  EXPECT_TRUE(scene.gifts.sub->interactable);
}

// --- Tokens that are no gift ---------------------------------------------------

class NoGift : public GiftsManagerTest, public testing::WithParamInterface<const char*> {};

// Runs with both gifts still on offer, so a token wrongly matched to either would change a key,
// the cash, the events or a button.
TEST_P(NoGift, StoresOpensAndPaysNothing) {
  stored().set(keys::Currency, 300);
  startMenu();
  showGifts();
  gifts().GiftClicked(GetParam());
  EXPECT_EQ(stored().get(keys::Rate), 0);
  EXPECT_EQ(stored().get(keys::Sub), 0);
  EXPECT_EQ(stored().get(keys::Currency), 300);
  EXPECT_THAT(pagesOpened(), testing::IsEmpty());
  EXPECT_TRUE(scene.gifts.rate->interactable);
  EXPECT_TRUE(scene.gifts.sub->interactable);
}
// Near misses in letter case, in surrounding spaces and in length: the token must match exactly,
// without trimming or prefix matching.
INSTANTIATE_TEST_SUITE_P(Tokens, NoGift, testing::Values("Rate", "SUB", "", "rate ", " sub", "subscribe"));

// The gift would be marked taken and never paid.
TEST_F(GiftsManagerTest, WithoutTheMenuControllerAGiftStaysOffered) {
  startMenu();
  showGifts();
  // The step lets the destruction take effect, and the ASSERT after it makes sure that Instance
  // really is empty before the gift is pressed.
  manager().object().destroy();
  step();
  ASSERT_EQ(menu::UIManager::Instance.get(), nullptr);
  gifts().GiftClicked("sub");
  // The controller is looked for before anything is stored or opened, so a failed press leaves the
  // gift as it was and it can be taken later.
  EXPECT_EQ(stored().get(keys::Sub), 0);
  EXPECT_THAT(pagesOpened(), testing::IsEmpty());
  EXPECT_TRUE(scene.gifts.sub->interactable);
  EXPECT_THAT(logTexts(engine::LogLevel::Error), testing::Contains(testing::HasSubstr("no UIManager")));
}

}  // namespace
