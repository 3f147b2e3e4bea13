// The menu controller on the game's menu scene: start-up (time scale, cash,
// the earned level buttons), cash counted up and spent on cars, the rewards
// of finished videos, the Osprey cash offer's watch, choosing a car, its
// colour and a level, and the level scene loaded after the interstitial.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdsStarter.h"
#include "menu/RewardCheck.h"
#include "menu/RewardedCheckOsprey.h"
#include "support/MenuSceneFixture.h"

namespace {

namespace keys = core::keys;
using testing::ElementsAre;
using testing_support::MenuSceneFixture;

class UIManagerTest : public MenuSceneFixture {
 protected:
  // The menu started in a world without Osprey (its start-up reaches none),
  // which then gets the scripted one, not yet initialised.
  void startMenuWithoutOsprey() {
    // Taking Osprey away has to come before startMenu() and giving it back after it: start-up then
    // finds none and begins no watch, while a later OspreyRewardedChecker() finds the scripted
    // one.
    world.provide<platform::OspreyAds>(nullptr);
    startMenu();
    world.provide<platform::OspreyAds>(&offerAds.ads.osprey());
  }
};

TEST_F(UIManagerTest, CreationPutsTimeBackToOneAndStartUpShowsTheStoredCashAndTheShownCar) {
  // The scale is set before the scene is built and read back before the first step(), so the 1 can
  // only come from the controller's creation. The cash text and the target are read after step(),
  // because start-up fills them in that frame.
  world.setTimeScale(0.0001f);
  stored().set(keys::Currency, 12345);
  buildScene();
  EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
  EXPECT_EQ(menu::UIManager::Instance.get(), &manager());
  step();
  EXPECT_EQ(cashText(), "12345");
  EXPECT_EQ(manager().target.get(), &car(0));
}

// --- Level buttons -----------------------------------------------------------

struct LevelPassedCase {
  // An unwritten key and a stored 0 are separate cases that must give the same result, one usable
  // button.
  std::optional<std::int32_t> passed;  // nothing: never written
  int usable;                          // buttons 0 .. usable - 1
};
class MenuLevelButtonsTest : public MenuSceneFixture, public testing::WithParamInterface<LevelPassedCase> {};

TEST_P(MenuLevelButtonsTest, StartUpMakesTheEarnedLevelsAndTheNextUsable) {
  // The count has to be stored before the first step(), because start-up reads it then.
  if (GetParam().passed) stored().set(keys::LevelPassed, *GetParam().passed);
  buildScene();
  // All buttons begin unusable, so each usable one found after the step was opened by start-up.
  for (const auto& button : manager().levelSelection) ASSERT_FALSE(button->interactable);
  step();
  // An ASSERT, because the loop below indexes 45 entries and must not run on a shorter list.
  ASSERT_EQ(manager().levelSelection.size(), 45u);
  // Button i belongs to level i + 1. With 9 levels passed, usable is 10, so the buttons 0 to 9
  // (levels 1 to 10) must be usable and button 10 must not.
  for (int i = 0; i < 45; ++i)
    EXPECT_EQ(manager().levelSelection[static_cast<std::size_t>(i)]->interactable, i < GetParam().usable)
        << "level " << i + 1;
}
// Normally one more button is usable than levels were passed. 44 opens all 45, and 45 has no next
// level to add, so it stays at 45. Counts out of range, 46 and -1, open nothing, not even level 1,
// which an unwritten key does open.
INSTANTIATE_TEST_SUITE_P(LevelPassed, MenuLevelButtonsTest,
                         testing::Values(LevelPassedCase{std::nullopt, 1}, LevelPassedCase{0, 1},
                                         LevelPassedCase{9, 10}, LevelPassedCase{44, 45}, LevelPassedCase{45, 45},
                                         LevelPassedCase{46, 0}, LevelPassedCase{-1, 0}));

// With 2 levels passed, start-up opens the buttons 0 to 2. Button 30 lies far outside that range
// and is switched on by hand between build and start-up: it must stay on, which shows that the
// check only switches on. Button 3, the first one not earned, shows that the check still stops
// where it should.
TEST_F(UIManagerTest, TheLevelCheckNeverTakesAButtonAway) {
  stored().set(keys::LevelPassed, 2);
  buildScene();
  manager().levelSelection[30]->interactable = true;
  step();
  EXPECT_TRUE(manager().levelSelection[30]->interactable);
  EXPECT_FALSE(manager().levelSelection[3]->interactable);
}

// --- Cash --------------------------------------------------------------------

TEST_F(UIManagerTest, AddCashStoresAtOnceAndCountsTheTextUpOverTwoSeconds) {
  // The stored value and the text part ways here. The store holds 2000 as soon as AddCash returns,
  // while the text still says 1000, since it only moves as frames run.
  stored().set(keys::Currency, 1000);
  startMenu();
  manager().AddCash(1000);
  EXPECT_EQ(stored().get(keys::Currency), 2000);
  EXPECT_EQ(cashText(), "1000");
  // Half way only has to lie strictly between the two amounts, so the test does not depend on the
  // exact shape of the count.
  runGameSeconds(1.0);
  const int halfWay = std::stoi(cashText());
  EXPECT_GT(halfWay, 1000);
  EXPECT_LT(halfWay, 2000);
  // 2.05 s in all, a little past the two seconds of the count, so that the last frame of it has
  // surely run.
  runGameSeconds(1.05);
  EXPECT_EQ(cashText(), "2000");
}

TEST_F(UIManagerTest, CashStopsAtTheLimitInsteadOfWrappingRound) {
  // The store begins at 2147483637. Adding 1000 would pass the largest 32-bit value by 990, so the
  // sum has to stop at 2147483647 and not turn negative.
  stored().set(keys::Currency, std::numeric_limits<std::int32_t>::max() - 10);
  startMenu();
  manager().AddCash(1000);
  EXPECT_EQ(stored().get(keys::Currency), std::numeric_limits<std::int32_t>::max());
}

TEST_F(UIManagerTest, TheOspreyOfferPaysItsAmount) {
  stored().set(keys::Currency, 300);
  startMenu();
  // The amount is a class-wide value that RewardedCashOsprey() reads when it is called, so setting
  // it after start-up is enough: 300 + 750 = 1050.
  menu::RewardedCheckOsprey::rewardAmount = 750;
  manager().RewardedCashOsprey();
  EXPECT_EQ(stored().get(keys::Currency), 1050);
  EXPECT_THAT(logTexts(engine::LogLevel::Info), testing::Contains("CashAdded"));
  runGameSeconds(2.05);
  EXPECT_EQ(cashText(), "1050");
}

// --- Purchases ---------------------------------------------------------------

struct PurchaseCase {
  const char* token;
  std::int32_t cash;
  bool bought;
  std::int32_t cashAfter;
  // The stored flag of the car, 0 while locked and 1 once bought.
  core::IntKey key;
  // Index of the car's price object. The list begins with car2 at 0, so car6 is at 4 and car10 at
  // 8.
  int priceEntry;
};
class PurchaseTest : public MenuSceneFixture, public testing::WithParamInterface<PurchaseCase> {};

// A purchase and a refusal are checked against the same starting picture, so each expectation is
// either the change or its absence. On a sale the price goes, SELECT returns and the cash falls.
// On a refusal only the out-of-cash panel appears.
TEST_P(PurchaseTest, CashBuysTheCarOrBringsInTheOutOfCashPanel) {
  const PurchaseCase& c = GetParam();
  stored().set(keys::Currency, c.cash);
  startMenu();
  priceObject(c.priceEntry).setActive(true);  // the car is on show, locked
  // SELECT is hidden by hand, as it would be for a locked car. Without this it would already be
  // showing and a sale could not be seen to bring it back.
  nextPanel().setActive(false);
  manager().PurchaseAnything(c.token);
  EXPECT_EQ(stored().get(keys::Currency), c.cashAfter);
  EXPECT_EQ(stored().get(c.key), c.bought ? 1 : 0);
  EXPECT_EQ(nextPanel().activeSelf(), c.bought);
  EXPECT_EQ(priceObject(c.priceEntry).activeSelf(), !c.bought);
  EXPECT_EQ(shown(animator().outOfCashPanel), !c.bought);
  // No frame has run since the purchase, so the text still shows the old cash although the store
  // already holds the new.
  EXPECT_EQ(cashText(), std::to_string(c.cash));
  runGameSeconds(1.0);
  // After a refusal the cash is the same before and after, so only a sale can be caught in the
  // middle of its count.
  if (c.bought) {
    EXPECT_NE(cashText(), std::to_string(c.cash)) << "the count runs over 2 s";
  }
  runGameSeconds(1.05);
  EXPECT_EQ(cashText(), std::to_string(c.cashAfter));
}
// The rows fix the prices from both sides. Exactly 50000 buys car6 and 49999 does not, so the
// comparison lets equal cash through. car7 costs 75000, since 80000 leaves 5000 and 74999 is
// refused. car8, car9 and car10 cost 100000 each.
INSTANTIATE_TEST_SUITE_P(Tokens, PurchaseTest,
                         testing::Values(PurchaseCase{"car6", 50000, true, 0, keys::Car6, 4},
                                         PurchaseCase{"car6", 49999, false, 49999, keys::Car6, 4},
                                         PurchaseCase{"car7", 80000, true, 5000, keys::Car7, 5},
                                         PurchaseCase{"car7", 74999, false, 74999, keys::Car7, 5},
                                         PurchaseCase{"car8", 100000, true, 0, keys::Car8, 6},
                                         PurchaseCase{"car9", 100000, true, 0, keys::Car9, 7},
                                         PurchaseCase{"car9", 99999, false, 99999, keys::Car9, 7},
                                         PurchaseCase{"car10", 150000, true, 50000, keys::Car10, 8}));

TEST_F(UIManagerTest, ATokenThatIsNotSoldForCashBuysNothing) {
  // More than any price in the cases above, so a refusal here can only come from the token and not
  // from a lack of cash.
  stored().set(keys::Currency, 500000);
  startMenu();
  nextPanel().setActive(false);  // car 0's SELECT shows from the start; a sale would bring it back
  // car3 is unlocked by a video and has no cash sale, and Car6 differs from a real token only in
  // its first letter, so the match has to be exact.
  for (const char* token : {"car3", "Car6", "car1", ""}) {
    manager().PurchaseAnything(token);
    EXPECT_EQ(stored().get(keys::Currency), 500000) << token;
  }
  EXPECT_EQ(stored().get(keys::Car3), 0);
  EXPECT_EQ(stored().get(keys::Car6), 0);
  EXPECT_FALSE(nextPanel().activeSelf());
}

// --- Rewards of Kestrel videos --------------------------------------------------

struct RewardCase {
  const char* token;
  // Empty for a token that unlocks nothing; priceEntry is then -1 and is not used.
  std::optional<core::IntKey> key;  // the car unlocked, if any
  int priceEntry;                   // its price object
};
class RewardTest : public MenuSceneFixture, public testing::WithParamInterface<RewardCase> {};

// ShowKestrelRewarded() stores the token under the Reward key, and Rewarded() later acts on what
// is stored there. The test makes both calls itself, so no video has to finish for the reward to
// be paid.
TEST_P(RewardTest, AVideoCarTokenUnlocksThatCarAndNothingElse) {
  const RewardCase& c = GetParam();
  stored().set(keys::Currency, 4000);
  startMenu();
  nextPanel().setActive(false);  // as while a locked car is on show
  // All nine price objects are switched on, so that hiding a wrong one, or more than one, shows up
  // in the loop below.
  for (int entry = 0; entry < 9; ++entry) priceObject(entry).setActive(true);
  manager().ShowKestrelRewarded(c.token);
  EXPECT_EQ(stored().get(keys::Reward), c.token);
  manager().Rewarded();
  // Car6 is in the list although no video unlocks it: the token car6 is good for a cash purchase
  // and must do nothing here.
  for (core::IntKey key : {keys::Car2, keys::Car3, keys::Car4, keys::Car5, keys::Car6})
    EXPECT_EQ(stored().get(key), c.key && c.key->name == key.name ? 1 : 0) << key.name;
  EXPECT_EQ(nextPanel().activeSelf(), c.key.has_value());
  // Only the unlocked car's own price object may have gone. For a token without a key all nine
  // must still show.
  for (int entry = 0; entry < 9; ++entry)
    EXPECT_EQ(priceObject(entry).activeSelf(), !c.key || entry != c.priceEntry) << "entry " << entry;
  EXPECT_EQ(stored().get(keys::Currency), 4000);
}
// Besides the four video cars, the rows hold a car sold for cash, a token in the wrong case,
// another word and an empty token. All of these leave cars, panels and cash as they were.
INSTANTIATE_TEST_SUITE_P(Tokens, RewardTest,
                         testing::Values(RewardCase{"car2", keys::Car2, 0}, RewardCase{"car3", keys::Car3, 1},
                                         RewardCase{"car4", keys::Car4, 2}, RewardCase{"car5", keys::Car5, 3},
                                         RewardCase{"car6", std::nullopt, -1}, RewardCase{"Car3", std::nullopt, -1},
                                         RewardCase{"skip", std::nullopt, -1}, RewardCase{"", std::nullopt, -1}));

TEST_F(UIManagerTest, TheCashTokenPaysTheKestrelOfferAmountWhichIsNothingBeforeItsPanelStarts) {
  stored().set(keys::Currency, 2500);
  startMenu();
  manager().ShowKestrelRewarded("cash");
  manager().Rewarded();
  // Nothing has picked an amount yet, so the reward adds 0 and the cash stays at 2500. Once the
  // amount is 400, the second call pays 2500 + 400 = 2900.
  EXPECT_EQ(stored().get(keys::Currency), 2500);
  menu::RewardCheck::rewardAmount = 400;
  manager().Rewarded();  // the token stays stored
  EXPECT_EQ(stored().get(keys::Currency), 2900);
  runGameSeconds(2.05);
  EXPECT_EQ(cashText(), "2900");
}

// --- The Osprey cash offer's watch ----------------------------------------------

TEST_F(UIManagerTest, AnInitialisedOspreyOffersTheAmazingCashPanelNoSoonerThanTwentySeconds) {
  // Osprey has to be initialised before startMenu(), since start-up decides then whether to begin
  // the watch.
  offerAds.start();
  offerAds.ospreyReady(true);
  startMenu();
  // 19.9 s and then 20.1 s put the limit between them, with room for the length of a frame.
  runGameSeconds(19.9);
  EXPECT_FALSE(shown(animator().AmazingCashPanel));
  runGameSeconds(0.2);
  EXPECT_TRUE(shown(animator().AmazingCashPanel));
}

TEST_F(UIManagerTest, TheOfferWaitsForTheRewardedPlacementToBeReady) {
  offerAds.start();
  offerAds.ads.set("osprey.video", services::ScriptedState::Ready);  // another placement
  startMenu();
  // The twenty seconds are long over here, so readiness is the only thing still awaited. Once the
  // rewarded placement is ready, a single frame is enough to show the panel.
  runGameSeconds(30);
  EXPECT_FALSE(shown(animator().AmazingCashPanel));
  offerAds.ospreyReady(true);
  step();
  EXPECT_TRUE(shown(animator().AmazingCashPanel));
}

TEST_F(UIManagerTest, WithoutAnInitialisedOspreyStartUpWatchesNothingUntilAVideoFinishes) {
  offerAds.start(false);
  offerAds.ospreyReady(true);
  startMenuWithoutOsprey();
  offerAds.initialiseOsprey();  // too late for start-up
  // Longer than the twenty seconds, so a watch begun at start-up would have shown the panel by
  // now.
  runGameSeconds(25);
  EXPECT_FALSE(shown(animator().AmazingCashPanel));
  // The checker counts its own twenty seconds from this call. The 25 s already spent in the menu
  // do not shorten them.
  manager().OspreyRewardedChecker();
  runGameSeconds(19.9);
  EXPECT_FALSE(shown(animator().AmazingCashPanel));
  runGameSeconds(0.2);
  EXPECT_TRUE(shown(animator().AmazingCashPanel));
}

TEST_F(UIManagerTest, TheRestartedWatchLooksEverySecondUntilOspreyIsInitialised) {
  offerAds.start(false);
  offerAds.ospreyReady(true);
  startMenuWithoutOsprey();
  manager().OspreyRewardedChecker();
  // The looks come at whole seconds after the call. Initialised at 4.5 s, Osprey is seen at 5 s,
  // and the twenty seconds run from there to 25 s. The checks at 24.9 s and 25.1 s lie on either
  // side of that.
  runGameSeconds(4.5);
  offerAds.initialiseOsprey();  // seen at the look at 5 s
  runGameSeconds(20.4);
  EXPECT_FALSE(shown(animator().AmazingCashPanel));
  runGameSeconds(0.2);
  EXPECT_TRUE(shown(animator().AmazingCashPanel));
}

TEST_F(UIManagerTest, AWorldWithoutOspreyNeverOffers) {
  startMenu();
  // The watch is asked for by hand as well, so neither start-up nor a finished video leads to an
  // offer when the world has no Osprey.
  manager().OspreyRewardedChecker();
  runGameSeconds(30);
  EXPECT_FALSE(shown(animator().AmazingCashPanel));
}

TEST_F(UIManagerTest, WithoutAStarterTheRewardedPlacementIsNeverReady) {
  // Osprey is initialised and ready before start-up, so the missing starter alone can explain why
  // no panel shows.
  offerAds.start();
  offerAds.ospreyReady(true);
  startMenu();
  ads::AdsStarter::Instance->object().destroy();  // the menu's watch is running; it loses the placement's name
  runGameSeconds(25);
  EXPECT_FALSE(shown(animator().AmazingCashPanel));
}

// --- Choosing a level ----------------------------------------------------------

TEST_F(UIManagerTest, SelectLevelAsksForTheImageInterstitialAndLoadsTheLevelSceneAfterThreeSeconds) {
  // With every level passed, all 45 buttons are usable, the one pressed below among them.
  stored().set(keys::LevelPassed, 45);
  gameHost.scriptedAds().set("kestrel.image", services::ScriptedState::Ready);
  startMenu();
  step();  // the menu's start-up requested the interstitial; it has loaded
  // The level panel is switched on by hand so that its disappearance within the first two seconds
  // can be seen.
  scene.ui.animator->levelPanel->object().setActive(true);
  manager().levelSelection[11]->press();  // the button of level 12
  EXPECT_EQ(stored().get(keys::Level), 12);
  EXPECT_THAT(gameHost.adRecords().actionsOf("kestrel", "image"), testing::Contains("shown"));
  EXPECT_TRUE(shown(animator().loadingPanel));
  runGameSeconds(2.0);
  EXPECT_FALSE(shown(animator().levelPanel));
  // 2.9 s after the press the scene must not have been loaded, and at 3.1 s it must. Loading is
  // tied to the elapsed time, so both checks count from the press.
  runGameSeconds(0.9);
  EXPECT_FALSE(levelStandInLoaded());
  runGameSeconds(0.2);
  EXPECT_TRUE(levelStandInLoaded());
  EXPECT_EQ(world.activeScene(), 1);
}

TEST_F(UIManagerTest, ALevelOutsideOneToFortyFiveIsRefusedAndNothingLoads) {
  // A valid level is stored first, so that a refused call which still wrote its number would be
  // noticed.
  stored().set(keys::Level, 7);
  startMenu();
  runUntilMenuAtRest();  // the start's loading panel has gone
  // The values just outside both ends, 0 and 46, and a negative one. Each refusal logs one error,
  // which makes the three counted at the end.
  for (std::int32_t level : {0, 46, -3}) manager().SelectLevel(level);
  EXPECT_EQ(stored().get(keys::Level), 7);
  EXPECT_FALSE(shown(animator().loadingPanel));
  // Longer than the three seconds between a valid choice and its load, so a load that had been
  // started wrongly would have happened.
  runGameSeconds(3.5);
  EXPECT_FALSE(levelStandInLoaded());
  EXPECT_THAT(logTexts(engine::LogLevel::Error), testing::Contains(testing::HasSubstr("SelectLevel")).Times(3));
}

// --- Car, colour, links, quitting ----------------------------------------------

TEST_F(UIManagerTest, SelectVehicleStoresTheCarOnShowAndNothingWhenNoneIs) {
  stored().set(keys::Car4, 1);
  startMenu();
  // Cars are counted from 0, so three steps on from car 0 show car 3, the one whose flag is Car4.
  // It is unlocked above, so a locked car plays no part in this test.
  for (int i = 0; i < 3; ++i) manager().OnClickNextCar("next");
  manager().SelectVehicle();
  EXPECT_EQ(stored().get(keys::PlayerCar), 3);
  car(3).setActive(false);
  // With no car on show, a different number is stored so that any write by SelectVehicle() would
  // be visible.
  stored().set(keys::PlayerCar, 5);
  manager().SelectVehicle();
  EXPECT_EQ(stored().get(keys::PlayerCar), 5);
}

TEST_F(UIManagerTest, SaveVehicleColorStoresTheEightBitChannelsUnscaled) {
  startMenu();
  // All four keys begin at 9, so the zeros read back were written by the call and are not what an
  // unwritten key gives.
  for (core::FloatKey key : {keys::R, keys::G, keys::B, keys::A}) stored().set(key, 9.0f);
  manager().SaveVehicleColor();  // carColor as the game leaves it: all 0
  for (core::FloatKey key : {keys::R, keys::G, keys::B, keys::A}) EXPECT_EQ(stored().get(key), 0.0f) << key.name;
  // The colour is class-wide and read at each save. A channel of 255 is stored as 255.0 and not as
  // 1.0, so whoever reads these keys gets the range 0 to 255.
  menu::UIManager::carColor = menu::CarColor{255, 128, 0, 255};
  manager().SaveVehicleColor();
  EXPECT_EQ(stored().get(keys::R), 255.0f);
  EXPECT_EQ(stored().get(keys::G), 128.0f);
  EXPECT_EQ(stored().get(keys::B), 0.0f);
  EXPECT_EQ(stored().get(keys::A), 255.0f);
}

TEST_F(UIManagerTest, RateOkStoresRateOpenUrlGoesToTheBrowserAndExitAsksTheWorldToQuit) {
  startMenu();
  manager().RateOK();
  EXPECT_EQ(stored().get(keys::Rate), 1);
  manager().OpenURL("https://example.org/rate?car=3");
  EXPECT_EQ(eventFrames("open=https://example.org/rate?car=3").size(), 1u);
  // Checked before Exit(), so the request seen afterwards comes from that call.
  EXPECT_FALSE(world.quitRequested());
  manager().Exit();
  EXPECT_TRUE(world.quitRequested());
}

struct DirectionCase {
  const char* direction;
  std::int32_t counterAfter;
};
class NextCarDirectionTest : public MenuSceneFixture, public testing::WithParamInterface<DirectionCase> {};

TEST_P(NextCarDirectionTest, OnlyTheExactTokensBrowse) {
  startMenu();
  manager().OnClickNextCar(GetParam().direction);
  EXPECT_EQ(scroller().CarCounter, GetParam().counterAfter);
  EXPECT_THAT(carsShown(), ElementsAre(GetParam().counterAfter));
}
// From car 0, next gives 1 and back wraps round to 7. Another case, a trailing space or an empty
// token leave the counter at 0 and car 0 on show.
INSTANTIATE_TEST_SUITE_P(Tokens, NextCarDirectionTest,
                         testing::Values(DirectionCase{"next", 1}, DirectionCase{"back", 7}, DirectionCase{"Next", 0},
                                         DirectionCase{"BACK", 0}, DirectionCase{"", 0}, DirectionCase{"next ", 0}));

// The presses go through the scene's buttons and not through the controller's methods, so a
// missing binding or a wrong token on a button fails here.
TEST_F(UIManagerTest, TheGarageButtonsAreBoundToTheController) {
  startMenu();
  scene.nextCarButton->press();
  scene.nextCarButton->press();
  EXPECT_EQ(scroller().CarCounter, 2);
  scene.backCarButton->press();
  EXPECT_EQ(scroller().CarCounter, 1);
  // Stored after start-up, so the purchase has to read the cash from the store at the press. Price
  // button 4 sells car6 for 50000 of these 60000.
  stored().set(keys::Currency, 60000);
  scene.priceButtons.at(4)->press();
  EXPECT_EQ(stored().get(keys::Car6), 1);
  // Entry 1 belongs to a video car, so its button asks for a video and leaves the token car3
  // stored; it does not take cash.
  scene.priceButtons.at(1)->press();
  EXPECT_EQ(stored().get(keys::Reward), "car3");
  EXPECT_THAT(priceObjectsShown(), ElementsAre(0)) << "car 1, locked, is on show";
}

}  // namespace
