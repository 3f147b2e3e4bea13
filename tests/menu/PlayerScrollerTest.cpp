// The garage carousel on the game's menu scene: browsing both ways with its
// wrap-round and what it shows for a locked, an unlocked and a car whose key
// holds neither; the active car found and the delayed lock check acting on
// it; and the price object routine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Rect.h"
#include "scenes/InterfaceKit.h"
#include "support/MenuSceneFixture.h"

namespace {

namespace keys = core::keys;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing_support::MenuSceneFixture;

class PlayerScrollerTest : public MenuSceneFixture {};

struct BrowseCase {
  const char* name;
  // Written straight into CarCounter, so a case can begin at any car or outside the range 0 to 7.
  std::int32_t from;
  bool next;
  // A key and value put in the store before the menu starts. Without one, the cars beyond car 0
  // count as locked.
  std::optional<std::pair<core::IntKey, std::int32_t>> stored;
  // Usually the opposite of nextPanelAfter, so that a change made by browsing can be seen. Where
  // the two are equal, the case shows that the panel was left alone.
  bool nextPanelBefore;
  std::int32_t counterAfter;
  std::vector<int> carsShown;
  bool nextPanelAfter;
  // Garage entries only, from 0 to 6; the test adds 7 and 8 itself.
  std::vector<int> priceObjectsShown;
};
class BrowseTest : public MenuSceneFixture, public testing::WithParamInterface<BrowseCase> {};

// Each case makes one browsing step from a scene with all cars and prices on show, then compares
// the cars, the panel and the prices as whole lists, so anything left on by mistake fails the
// case.
TEST_P(BrowseTest, ShowsOneCarAndWhetherItCanBeUsed) {
  const BrowseCase& c = GetParam();
  if (c.stored) stored().set(c.stored->first, c.stored->second);
  startMenu();
  // Everything on show first: browsing must hide what it does not show.
  for (std::size_t i = 0; i < manager().playerCars.size(); ++i) car(static_cast<int>(i)).setActive(true);
  for (int entry = 0; entry < 9; ++entry) priceObject(entry).setActive(true);
  nextPanel().setActive(c.nextPanelBefore);
  scroller().CarCounter = c.from;
  if (c.next)
    scroller().ChangePlayerCar_Next();
  else
    scroller().ChangePlayerCar_Back();
  EXPECT_EQ(scroller().CarCounter, c.counterAfter);
  EXPECT_THAT(carsShown(), ElementsAreArray(c.carsShown));
  EXPECT_EQ(nextPanel().activeSelf(), c.nextPanelAfter);
  // Entries 7 and 8 are not the garage's: browsing leaves them shown.
  std::vector<int> prices = c.priceObjectsShown;
  // Added at the end because the shown entries are listed in rising order: a locked car 7 gives 6,
  // 7, 8.
  prices.push_back(7);
  prices.push_back(8);
  EXPECT_THAT(priceObjectsShown(), ElementsAreArray(prices));
  EXPECT_EQ(scroller().whichCarIsActive, 0) << "browsing leaves the detected car alone";
}
// Car n belongs to key Car(n+1) and price entry n-1. From 4, next gives car 5: with Car6 unset it
// shows price 4 and hides the next panel, with Car6 at 1 it shows the panel and no price. Car 0
// has no price. A key of 2 is neither state, so the cars and prices are hidden but the panel keeps
// its setting. Counters of 9 and -2 are not moved, and again only the hiding takes place.
INSTANTIATE_TEST_SUITE_P(
    Cars, BrowseTest,
    testing::Values(
        BrowseCase{"NextFromSevenWrapsToCarZero", 7, true, std::nullopt, false, 0, {0}, true, {}},
        BrowseCase{"BackFromZeroWrapsToALockedSeven", 0, false, std::nullopt, true, 7, {7}, false, {6}},
        BrowseCase{"BackFromZeroToAnUnlockedSeven", 0, false, std::pair{keys::Car8, 1}, false, 7, {7}, true, {}},
        BrowseCase{"ToALockedFive", 4, true, std::nullopt, true, 5, {5}, false, {4}},
        BrowseCase{"ToAnUnlockedFive", 4, true, std::pair{keys::Car6, 1}, false, 5, {5}, true, {}},
        BrowseCase{"ToAVideoCarOne", 2, false, std::nullopt, true, 1, {1}, false, {0}},
        BrowseCase{"AKeyOfTwoShowsNoCarAndLeavesNextPanelOn", 1, true, std::pair{keys::Car3, 2}, true, 2, {}, true, {}},
        BrowseCase{
            "AKeyOfTwoShowsNoCarAndLeavesNextPanelOff", 1, true, std::pair{keys::Car3, 2}, false, 2, {}, false, {}},
        BrowseCase{"ACounterPastSevenStaysAndShowsNothing", 9, true, std::nullopt, true, 9, {}, true, {}},
        BrowseCase{"ANegativeCounterStaysAndShowsNothing", -2, false, std::nullopt, false, -2, {}, false, {}}),
    [](const testing::TestParamInfo<BrowseCase>& param) { return std::string(param.param.name); });

TEST_F(PlayerScrollerTest, IsReachableThroughItsInstanceBeforeStartUp) {
  // Builds the scene without running its start-up, so Instance must already be set when the
  // component is created. Other scripts can then use it in their own start-up.
  buildScene();
  EXPECT_EQ(menu::PlayerScroller::Instance.get(), &scroller());
  EXPECT_EQ(scroller().CarCounter, 0);
  EXPECT_THAT(carsShown(), ElementsAre(0));
}

TEST_F(PlayerScrollerTest, AFullRoundEachWayComesBackToCarZero) {
  startMenu();
  std::vector<int> forward, backward;
  // Eight steps for eight cars: the last one forward is the wrap from 7 to 0, and the first one
  // back is the wrap from 0 to 7.
  for (int i = 0; i < 8; ++i) {
    scroller().ChangePlayerCar_Next();
    forward.push_back(scroller().CarCounter);
  }
  for (int i = 0; i < 8; ++i) {
    scroller().ChangePlayerCar_Back();
    backward.push_back(scroller().CarCounter);
  }
  EXPECT_THAT(forward, ElementsAre(1, 2, 3, 4, 5, 6, 7, 0));
  EXPECT_THAT(backward, ElementsAre(7, 6, 5, 4, 3, 2, 1, 0));
}

TEST_F(PlayerScrollerTest, TheDetectorTakesTheLastActiveCarAndKeepsItsValueWhenNoneIs) {
  startMenu();
  // Car 0 is on from the start, so cars 0, 2 and 5 are active together and the detector has to
  // settle on 5, the highest.
  car(2).setActive(true);
  car(5).setActive(true);
  scroller().PlayerCarDetector();
  EXPECT_EQ(scroller().whichCarIsActive, 5);
  EXPECT_EQ(scroller().CarCounter, 0) << "detecting leaves browsing alone";
  // With every car hidden the detector finds nothing to take, and whichCarIsActive stays at 5
  // instead of falling back to 0.
  scroller().Player_Deactivator();
  scroller().PlayerCarDetector();
  EXPECT_EQ(scroller().whichCarIsActive, 5);
}

struct LockCase {
  const char* name;
  // Goes straight into whichCarIsActive, so the detector plays no part and a number past the last
  // car can be tried.
  std::int32_t activeCar;
  std::optional<std::pair<core::IntKey, std::int32_t>> stored;
  bool nextPanelAfter;
  std::vector<int> priceObjectsShown;
};
class LockCheckTest : public MenuSceneFixture, public testing::WithParamInterface<LockCase> {};

// Samples the state three times: right after the call, at 1.9 s and at 2.1 s. The call itself
// hides the prices, while the panel and the new price wait for the 2 s to pass.
TEST_P(LockCheckTest, HidesThePricesAtOnceAndShowsTheLockStateTwoSecondsLater) {
  const LockCase& c = GetParam();
  if (c.stored) stored().set(c.stored->first, c.stored->second);
  startMenu();
  scroller().whichCarIsActive = c.activeCar;
  // Prices and panel are all switched on first, so both the hiding at once and the later change to
  // the panel can be seen.
  for (int entry = 0; entry < 7; ++entry) priceObject(entry).setActive(true);
  nextPanel().setActive(true);
  scroller().CheckWhetherCarIsLock();
  EXPECT_THAT(priceObjectsShown(), IsEmpty());
  runGameSeconds(1.9);
  EXPECT_THAT(priceObjectsShown(), IsEmpty());
  EXPECT_TRUE(nextPanel().activeSelf());
  runGameSeconds(0.2);
  EXPECT_THAT(priceObjectsShown(), ElementsAreArray(c.priceObjectsShown));
  EXPECT_EQ(nextPanel().activeSelf(), c.nextPanelAfter);
  EXPECT_THAT(carsShown(), ElementsAre(0)) << "the lock check leaves the cars alone";
}
// Uses the same numbering as browsing: car 1 reads Car2 and shows price 0. Only a locked car turns
// the panel off. A key of 2, car 0 and the number 8 change nothing when the delay ends, so the
// panel stays on and the prices stay hidden.
INSTANTIATE_TEST_SUITE_P(Cars, LockCheckTest,
                         testing::Values(LockCase{"LockedCarOne", 1, std::nullopt, false, {0}},
                                         LockCase{"UnlockedCarOne", 1, std::pair{keys::Car2, 1}, true, {}},
                                         LockCase{"LockedCarSeven", 7, std::nullopt, false, {6}},
                                         LockCase{"AKeyOfTwo", 3, std::pair{keys::Car4, 2}, true, {}},
                                         LockCase{"CarZero", 0, std::nullopt, true, {}},
                                         LockCase{"PastTheLastCar", 8, std::nullopt, true, {}}),
                         [](const testing::TestParamInfo<LockCase>& param) { return std::string(param.param.name); });

// Browsing moves CarCounter and the delayed check reads whichCarIsActive, so the two can name
// different cars. Here the counter goes from 0 to 3 and back to 1 while the detected car remains
// 3.
TEST_F(PlayerScrollerTest, TheDelayedCheckActsOnTheDetectedCarNotOnTheOneBrowsedTo) {
  stored().set(keys::Car2, 1);  // car 1, browsed to, is unlocked
  startMenu();
  for (int i = 0; i < 3; ++i) scroller().ChangePlayerCar_Next();
  scroller().PlayerCarDetector();  // car 3, locked
  scroller().CheckWhetherCarIsLock();
  scroller().ChangePlayerCar_Back();
  scroller().ChangePlayerCar_Back();
  ASSERT_EQ(scroller().CarCounter, 1);
  // Car 1 is unlocked, so browsing has turned the panel on. The pending check then turns it off
  // for car 3, although car 1 is the one on show.
  ASSERT_TRUE(nextPanel().activeSelf());
  runGameSeconds(2.1);
  EXPECT_FALSE(nextPanel().activeSelf());
  EXPECT_THAT(priceObjectsShown(), ElementsAre(2)) << "car 3's price";
  EXPECT_THAT(carsShown(), ElementsAre(1));
}

// The first check starts at 0 s and the second at 1 s. At 2 s the first one runs, reads 4 and
// shows price 3. At 3 s the second runs, reads 2 and adds price 1. Price 3 stays on because prices
// are hidden when a check is requested and not when it runs.
TEST_F(PlayerScrollerTest, EachPendingCheckRunsItsOwnCheckWhenItsTimeComes) {
  startMenu();
  scroller().whichCarIsActive = 1;
  scroller().CheckWhetherCarIsLock();
  runGameSeconds(1.0);
  scroller().whichCarIsActive = 4;
  scroller().CheckWhetherCarIsLock();  // a second check, pending beside the first
  runGameSeconds(1.1);
  EXPECT_THAT(priceObjectsShown(), ElementsAre(3)) << "the first check reads whichCarIsActive when it runs";
  scroller().whichCarIsActive = 2;
  runGameSeconds(1.0);
  EXPECT_THAT(priceObjectsShown(), ElementsAre(1, 3));
}

TEST_F(PlayerScrollerTest, TheDeactivatorsHideCarsAndTheGaragePricesOnly) {
  startMenu();
  // All nine entries are switched on so that the limit of the garage's range shows: 0 to 6 go off,
  // 7 and 8 remain.
  for (int entry = 0; entry < 9; ++entry) priceObject(entry).setActive(true);
  scroller().Player_Deactivator();
  scroller().CarValueDeactivator();
  EXPECT_THAT(carsShown(), IsEmpty());
  EXPECT_THAT(priceObjectsShown(), ElementsAre(7, 8));
}

// The routine on an object of its own with a panel motion.
class PriceObjectRoutineTest : public MenuSceneFixture {
 protected:
  // Needs the scene's canvas, so the menu has to be started first. The panel begins hidden, which
  // the "in" and wrong-direction tests count on.
  engine::ui::PanelMotion& pricePanel() {
    engine::Object& canvas = *scene.ui.canvas.get();
    scenes::interface_kit::Panel p = scenes::interface_kit::titledPanel(canvas, "PriceOffer", "OFFER",
                                                                        {{400, 300},
                                                                         scenes::interface_kit::palette::gold,
                                                                         scenes::interface_kit::fade(0.2f),
                                                                         scenes::interface_kit::fade(0.2f)});
    return p.motion;
  }
};

TEST_F(PriceObjectRoutineTest, InShowsAtOnceAndAnimatesAfterASecond) {
  startMenu();
  engine::ui::PanelMotion& motion = pricePanel();
  // startRoutine runs the routine up to its first wait before it returns, so the panel is already
  // active with no step between. The motion begins only after the 1 s wait, checked at 0.9 s and
  // 1.1 s.
  scroller().startRoutine(scroller().carValueActivator("in", motion.object().ref()));
  EXPECT_TRUE(motion.object().activeSelf());
  runGameSeconds(0.9);
  EXPECT_FALSE(motion.isPlaying());
  runGameSeconds(0.2);
  EXPECT_TRUE(motion.isPlaying());
}

TEST_F(PriceObjectRoutineTest, OutAnimatesAtOnceAndHidesAfterTwoSeconds) {
  startMenu();
  engine::ui::PanelMotion& motion = pricePanel();
  motion.object().setActive(true);
  // Puts the panel in its resting, shown state, so that a motion found playing below was started
  // by the routine and not left over from showing it.
  motion.showAtRest();
  scroller().startRoutine(scroller().carValueActivator("out", motion.object().ref()));
  EXPECT_TRUE(motion.isPlaying());
  // The object has to stay active while the motion plays and is switched off only after 2 s, so
  // the test looks at 1.9 s and again at 2.1 s.
  runGameSeconds(1.9);
  EXPECT_TRUE(motion.object().activeSelf());
  runGameSeconds(0.2);
  EXPECT_FALSE(motion.object().activeSelf());
}

TEST_F(PriceObjectRoutineTest, AnyOtherDirectionDoesNothing) {
  startMenu();
  engine::ui::PanelMotion& motion = pricePanel();
  // "In" shows that the direction is compared with regard to case. The 2.5 s run afterwards
  // outlasts the waits of both real directions, so a late effect would be caught too.
  for (const char* direction : {"In", "", "show"})
    scroller().startRoutine(scroller().carValueActivator(direction, motion.object().ref()));
  runGameSeconds(2.5);
  EXPECT_FALSE(motion.object().activeSelf());
  // The only errors: this world has no ad networks for the menu's start.
  EXPECT_THAT(logTexts(engine::LogLevel::Error), testing::Each(testing::StartsWith("AdsStarter.")));
}

TEST_F(PriceObjectRoutineTest, AnObjectWithoutAPanelMotionIsNamedInAnError) {
  startMenu();
  engine::Log::clearCapture();  // the menu's start in a world without ad networks has its own errors
  // A car has no panel motion. ElementsAre asks for exactly one error, which is why the capture is
  // emptied before this call.
  scroller().startRoutine(scroller().carValueActivator("in", car(0).ref()));
  EXPECT_THAT(logTexts(engine::LogLevel::Error), ElementsAre(testing::HasSubstr("no panel")));
}

}  // namespace
