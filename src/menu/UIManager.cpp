/*
 * Runs the menu's money, cars and level choice, with the stored preferences as the one record of
 * each. At start it puts the stored balance, passed levels and steering choice on screen, and
 * starts the Osprey offer if that network is up. Purchases and video rewards then change the
 * balance or a car's unlock key and swap its price object for nextPanel. Choosing a level stores
 * its number, changes panels through UIAnimator and loads the level scene after a wait. Other menu
 * classes reach this object through Instance, which TimeReset sets at creation.
 */
#include "menu/UIManager.h"

#include "ads/AdsController.h"
#include "core/CountUp.h"
#include "core/GameShape.h"
#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "menu/GarageCars.h"
#include "menu/PlayerScroller.h"
#include "menu/RewardCheck.h"
#include "menu/RewardedCheckOsprey.h"
#include "menu/RewardedReadiness.h"
#include "platform/Browser.h"
#include "platform/OspreyAds.h"
#include "presentation/PanelTransition.h"
#include "presentation/Settings.h"
#include "presentation/UIAnimator.h"

namespace menu {
namespace {

// Counted from the moment Osprey is seen initialised, not from the menu's start.
constexpr double kOspreyOfferAfter = 20.0;  // s of game time before the cash offer may show
constexpr double kOspreyPollEvery = 1.0;    // s between looks while Osprey is not initialised
constexpr double kLevelLoadAfter = 3.0;     // s the loading panel shows before the level scene

core::Prefs prefsOf(engine::World& world) { return core::Prefs(world.service<platform::PreferenceStore>()); }

// No Osprey service: a network that never initialises.
bool ospreyInitialized(const engine::World& world) {
  const auto* osprey = world.findService<platform::OspreyAds>();
  return osprey && osprey->initialized();
}

// Looked up at each use and may be null; the error is logged here, so callers just skip their
// animation.
presentation::UIAnimator* menuAnimator() {
  presentation::UIAnimator* animator = presentation::UIAnimator::Instance.get();
  if (!animator) engine::Log::error("UIManager: the menu scene has no UIAnimator");
  return animator;
}

// The panel the garage shows for a car that can be used.
void showNextPanel() {
  if (auto* animator = menuAnimator()) {
    if (engine::Object* next = animator->nextPanel.get())
      next->setActive(true);
    else
      engine::Log::error("UIManager: UIAnimator.nextPanel is not set");
  }
}

}  // namespace

// Gives a colour as four 32-bit integers in the order r, g, b, a; whatever reads the list depends
// on that order.
engine::FieldValue toFieldValue(const CarColor& color) {
  return engine::FieldValue(
      engine::FieldList{std::int32_t{color.r}, std::int32_t{color.g}, std::int32_t{color.b}, std::int32_t{color.a}});
}

void UIManager::describe(engine::ClassBuilder<UIManager>& c) {
  c.name("UIManager");
  CURBSIDE_CLASS_WIDE_FIELD(c, Instance);
  CURBSIDE_CLASS_WIDE_FIELD(c, carColor);
  CURBSIDE_FIELD(c, playerCars);
  CURBSIDE_FIELD(c, carValues);
  CURBSIDE_FIELD(c, animatedCamera);
  CURBSIDE_FIELD(c, target);
  CURBSIDE_FIELD(c, currencyIndicator);
  CURBSIDE_FIELD(c, levelSelection);
  CURBSIDE_FIELD(c, firstCar);
  CURBSIDE_OPERATION(c, TimeReset);
  CURBSIDE_OPERATION(c, CurrencyChecker);
  CURBSIDE_OPERATION(c, CheckPlayerCar);
  CURBSIDE_OPERATION(c, LevelCompleteCheck);
  CURBSIDE_OPERATION(c, RewardedChecker);
  CURBSIDE_OPERATION(c, OspreyRewardedChecker);
  CURBSIDE_OPERATION(c, RewardedCashOsprey);
  CURBSIDE_OPERATION(c, AddCash);
  CURBSIDE_OPERATION(c, RateOK);
  CURBSIDE_OPERATION(c, PurchaseAnything);
  CURBSIDE_OPERATION(c, ShowKestrelRewarded);
  CURBSIDE_OPERATION(c, Rewarded);
  CURBSIDE_OPERATION(c, OnClickNextCar);
  CURBSIDE_OPERATION(c, SelectLevel);
  CURBSIDE_OPERATION(c, LevelLoading);
  CURBSIDE_OPERATION(c, OpenURL);
  CURBSIDE_OPERATION(c, Exit);
  CURBSIDE_OPERATION(c, SelectVehicle);
  CURBSIDE_OPERATION(c, SaveVehicleColor);
}
CURBSIDE_REGISTER_CLASS(UIManager)

void UIManager::onCreate() { TimeReset(); }

void UIManager::TimeReset() {
  // The time scale belongs to the world, not to this scene: a scale of 0 left from before would
  // hold up waits in game time, such as the one before the cash offer.
  world().setTimeScale(1.0f);
  Instance = refAs(this);
}

void UIManager::onStart() {
  CurrencyChecker();
  CheckPlayerCar();
  LevelCompleteCheck();
  if (auto* settings = presentation::Settings::Instance(world()))
    settings->ControlChecker();
  else
    engine::Log::error("UIManager: the menu has no Settings; the stored steering choice is not marked");
  // If Osprey is not initialised yet, no watch starts here; OspreyRewardedChecker can start one
  // later, and that one polls until the network is up.
  if (ospreyInitialized(world())) startRoutine(RewardedChecker());
}

void UIManager::CurrencyChecker() {
  // Sets the text at once, without the counting that showAndStoreCash adds. A menu without an
  // indicator is accepted silently.
  if (currencyIndicator) currencyIndicator->text = std::to_string(prefsOf(world()).get(core::keys::Currency));
}

// Gives the highest active entry, or -1 when no car is active: with entries 1 and 4 active it
// gives 4. This is the same choice PlayerCarDetector makes.
int UIManager::lastActiveCar() const {
  int last = -1;
  for (std::size_t i = 0; i < playerCars.size(); ++i)
    if (const engine::Object* car = playerCars[i].get(); car && car->activeInHierarchy()) last = static_cast<int>(i);
  return last;
}

void UIManager::CheckPlayerCar() {
  // With no active car `target` keeps what it had.
  if (const int car = lastActiveCar(); car >= 0) target = playerCars[static_cast<std::size_t>(car)];
}

// Only ever makes buttons usable: the others keep the state the scene gave them.
void UIManager::LevelCompleteCheck() {
  const std::int32_t passed = prefsOf(world()).get(core::keys::LevelPassed);
  engine::Log::info("LevelCompleteCheck: LevelPassed " + std::to_string(passed));
  // The level after the last passed one opens too: passed 3 gives entry 3, so levels 1 to 4 become
  // usable, and passed 0 opens level 1. With all 45 passed there is no next level, so the last
  // entry is 44. At -1 the loop below does not run.
  int lastUsable = -1;  // a negative count or one above the last level changes nothing
  if (passed >= 0 && passed < core::kLevelCount)
    lastUsable = passed;
  else if (passed == core::kLevelCount)
    lastUsable = core::kLevelCount - 1;
  for (int i = 0; i <= lastUsable; ++i) {
    if (i < static_cast<int>(levelSelection.size()))
      if (engine::ui::Button* button = levelSelection[static_cast<std::size_t>(i)].get()) {
        button->interactable = true;
        continue;
      }
    engine::Log::error("UIManager: levelSelection has no button for level " + std::to_string(i + 1));
  }
}

// Polls until Osprey is initialised, waits out the delay, then waits for a ready video and slides
// the cash panel in once. Each start is a separate watch that brings the panel in by itself.
engine::Routine UIManager::RewardedChecker() {
  engine::Log::info(std::string("RewardedChecker: Osprey initialised ") +
                    (ospreyInitialized(world()) ? "true" : "false"));
  for (;;) {
    if (ospreyInitialized(world())) {
      engine::Log::info("RewardedChecker: Osprey initialised true");
      co_await engine::Seconds{kOspreyOfferAfter};
      // Readiness is asked for after the delay, so a video that was ready earlier but no longer is
      // does not bring the panel in.
      co_await engine::Until{[this] { return ospreyRewardedReady(world()); }};
      if (auto* animator = menuAnimator())
        animator->startRoutine(animator->AmazingCashPanelAnimator(presentation::kIn));
      co_return;
    }
    co_await engine::Seconds{kOspreyPollEvery};
  }
}

void UIManager::OspreyRewardedChecker() { startRoutine(RewardedChecker()); }

engine::Routine UIManager::CountTo(std::int32_t startValue, std::int32_t targetValue,
                                   engine::Ref<engine::ui::Text> valueIndicator) {
  return core::countTo(world(), startValue, targetValue, std::move(valueIndicator));
}

// The stored balance jumps to `to` at once while the text counts up or down to it, so leaving the
// menu during the count loses no cash.
void UIManager::showAndStoreCash(std::int32_t from, std::int32_t to) {
  startRoutine(CountTo(from, to, currencyIndicator));
  prefsOf(world()).set(core::keys::Currency, to);
}

void UIManager::AddCash(std::int32_t amount) {
  // The old balance is read before it is overwritten, because it is also where the count starts.
  const std::int32_t cash = prefsOf(world()).get(core::keys::Currency);
  showAndStoreCash(cash, core::addWithinLimits(cash, amount));
}

void UIManager::RewardedCashOsprey() {
  engine::Log::info("CashAdded");
  AddCash(RewardedCheckOsprey::rewardAmount);
}

void UIManager::RateOK() { prefsOf(world()).set(core::keys::Rate, 1); }

// The price is looked up before the token is checked; for a token that is not sold for cash,
// Purchase returns without using it.
void UIManager::PurchaseAnything(const std::string& whichThing) { Purchase(purchasePrice(whichThing), whichThing); }

// The cash spent and the car unlocked land together: a kill between them
// never takes the cash without the car.
void UIManager::Purchase(std::int32_t price, const std::string& whichThing) {
  const GarageCar* car = garageCarByToken(whichThing);
  if (!car || car->how != Unlock::Cash) {
    engine::Log::error("UIManager.Purchase: '" + whichThing + "' is not sold for cash (car6 to car10); nothing bought");
    return;
  }
  core::Prefs prefs = prefsOf(world());
  const std::int32_t cash = prefs.get(core::keys::Currency);
  // Exactly enough is enough: with 500 in cash and a price of 500 the car is bought and 0 is left.
  if (cash < price) {
    if (auto* animator = menuAnimator()) animator->startRoutine(animator->OutOfCashPanelAnimator(presentation::kIn));
    return;
  }
  // `operation` is not used again, but it must live until both writes below are done.
  // showAndStoreCash writes through a Prefs of its own, so the grouping has to hold for the store
  // and not just for `prefs`.
  auto operation = prefs.transaction();
  showAndStoreCash(cash, cash - price);
  prefs.set(car->key, 1);
  showNextPanel();
  hidePriceObject(car->priceEntry);
}

// Starts no video: it notes what the coming one is for, and Rewarded reads the token back. It must
// therefore be called before the video finishes.
void UIManager::ShowKestrelRewarded(const std::string& whichReward) {
  prefsOf(world()).set(core::keys::Reward, whichReward);
}

void UIManager::Rewarded() {
  const std::string token = prefsOf(world()).get(core::keys::Reward);
  if (token == "cash") {
    engine::Log::info("CashAdded");
    AddCash(RewardCheck::rewardAmount);
    return;
  }
  const GarageCar* car = garageCarByToken(token);
  // A car sold for cash is turned away as well, so a video cannot unlock it even if its token was
  // stored.
  if (!car || car->how != Unlock::Video) return;  // a token of the level scene, or none
  prefsOf(world()).set(car->key, 1);
  showNextPanel();
  hidePriceObject(car->priceEntry);
}

void UIManager::hidePriceObject(int entry) {
  // An entry that is in range but not set ends in the same error as one past the end.
  if (entry < static_cast<int>(carValues.size()))
    if (engine::Object* price = carValues[static_cast<std::size_t>(entry)].get()) {
      price->setActive(false);
      return;
    }
  engine::Log::error("UIManager: carValues has no entry " + std::to_string(entry));
}

void UIManager::OnClickNextCar(const std::string& direction) {
  // Other words are ignored without a message, before the scroller is even looked for.
  if (direction != "next" && direction != "back") return;
  PlayerScroller* scroller = PlayerScroller::Instance.get();
  if (!scroller) {
    engine::Log::error("UIManager: the menu scene has no PlayerScroller");
    return;
  }
  if (direction == "next")
    scroller->ChangePlayerCar_Next();
  else
    scroller->ChangePlayerCar_Back();
}

// The level scene refuses a level it does not have: a number outside 1 to 45
// from a caller is stopped here, before the menu hides its panels.
void UIManager::SelectLevel(std::int32_t level) {
  if (level < 1 || level > core::kLevelCount) {
    engine::Log::error("UIManager.SelectLevel: level " + std::to_string(level) + " is not one of 1 to " +
                       std::to_string(core::kLevelCount) + "; nothing loaded");
    return;
  }
  // Stored before LevelLoading is started, since that reads the number back from the preferences.
  prefsOf(world()).set(core::keys::Level, level);
  if (auto* animator = menuAnimator()) {
    // LoaderOffer checks whether the level panel is active when the loading panel is enabled. The
    // level panel is still active then because its out animation has just begun; hiding it at once
    // would keep the loader's controls hidden.
    animator->startRoutine(animator->LevelPanelAnimator(presentation::kOut));
    animator->startRoutine(animator->LoadingPanelAnimator(presentation::kIn));
  }
  // Outside the animator check: without a UIAnimator the level still loads, just with no change of
  // panels.
  startRoutine(LevelLoading());
}

// Also registered as an operation, so it can run without SelectLevel; it then works with whatever
// level number is stored.
engine::Routine UIManager::LevelLoading() {
  if (prefsOf(world()).get(core::keys::Level) >= 1) {
    if (ads::AdsController* controller = ads::AdsController::Instance.get())
      controller->ShowImageInter();
    else
      engine::Log::error("UIManager: no AdsController is running");
  }
  // The wait and the load follow whether or not an ad could be asked for.
  co_await engine::Seconds{kLevelLoadAfter};
  world().loadScene(core::kLevelScene);
}

void UIManager::OpenURL(const std::string& url) {
  if (auto* browser = world().findService<platform::Browser>())
    browser->open(url);
  else
    engine::Log::error("UIManager: no browser to open " + url);
}

void UIManager::Exit() { world().quit(); }

// The unlock key is not looked at: the select control shows only with nextPanel.
void UIManager::SelectVehicle() {
  // Stores the entry's index in playerCars, so reordering that list would change which car a
  // stored choice means. With no active car the earlier choice stays.
  if (const int car = lastActiveCar(); car >= 0) prefsOf(world()).set(core::keys::PlayerCar, car);
}

// The 8-bit channels as they are, 0 to 255, not scaled to 0..1.
void UIManager::SaveVehicleColor() {
  core::Prefs prefs = prefsOf(world());
  // Groups the four writes, so a stored colour is not left with channels from two different
  // choices.
  auto operation = prefs.transaction();
  const CarColor& color = carColor.get();
  prefs.set(core::keys::R, static_cast<float>(color.r));
  prefs.set(core::keys::G, static_cast<float>(color.g));
  prefs.set(core::keys::B, static_cast<float>(color.b));
  prefs.set(core::keys::A, static_cast<float>(color.a));
}

}  // namespace menu
