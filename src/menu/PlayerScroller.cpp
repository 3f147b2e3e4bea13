/*
 * Turns the garage's next and back presses into one visible car, with either nextPanel or the
 * car's price object beside it, depending on the stored unlock key. Both presses go through
 * browse, which moves CarCounter, hides the cars and price objects and hands the new number to
 * showCar. A second path works on whichCarIsActive: PlayerCarDetector fills it from the scene, and
 * the delayed lock check acts on it. The cars and price objects belong to UIManager and nextPanel
 * to UIAnimator, so both Instances must be set for a press to have its full effect.
 */
#include "menu/PlayerScroller.h"

#include <vector>

#include "core/GameShape.h"
#include "core/Prefs.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/PanelMotion.h"
#include "menu/GarageCars.h"
#include "menu/UIManager.h"
#include "presentation/PanelTransition.h"
#include "presentation/UIAnimator.h"

namespace menu {

// One browse step: add `delta`, except at `wrapFrom`, which goes to
// `wrapTo`; a counter already past `wrapFrom` stays where it is.
struct PlayerScroller::Step {
  int delta;
  int wrapFrom;
  int wrapTo;
};

namespace {

constexpr int kLastCar = core::kCarCount - 1;
constexpr int kCarPriceObjects = core::kCarCount - 1;  // entries 0 to 6; 7 and 8 are not the garage's
constexpr double kLockCheckAfter = 2.0;
// In seconds: the wait before a price object animates in, then the wait before one that has
// animated out is hidden.
constexpr presentation::PanelWaits kPriceObjectWaits{1.0, 2.0};

// The menu controller's list the carousel works on, or null with an error.
const std::vector<engine::ObjectRef>* controllerList(std::vector<engine::ObjectRef> UIManager::*list) {
  UIManager* manager = UIManager::Instance.get();
  if (!manager) {
    engine::Log::error("PlayerScroller: the menu scene has no UIManager");
    return nullptr;
  }
  return &(manager->*list);
}

// Hiding what a smaller garage does not have is no fault; showing it is.
void setEntryActive(std::vector<engine::ObjectRef> UIManager::*list, int index, bool active) {
  const std::vector<engine::ObjectRef>* entries = controllerList(list);
  if (!entries) return;
  // An index outside the list and an entry that is not set are treated alike: both fall through to
  // the check on `active` below.
  if (index >= 0 && index < static_cast<int>(entries->size()))
    if (engine::Object* o = (*entries)[static_cast<std::size_t>(index)].get()) {
      o->setActive(active);
      return;
    }
  if (active)
    engine::Log::error(std::string("PlayerScroller: UIManager.") +
                       (list == &UIManager::playerCars ? "playerCars" : "carValues") + " has no entry " +
                       std::to_string(index));
}
void setCar(int car, bool active) { setEntryActive(&UIManager::playerCars, car, active); }
void setPriceObject(int entry, bool active) { setEntryActive(&UIManager::carValues, entry, active); }

void setNextPanel(bool active) {
  presentation::UIAnimator* animator = presentation::UIAnimator::Instance.get();
  engine::Object* next = animator ? animator->nextPanel.get() : nullptr;
  if (next)
    next->setActive(active);
  else
    engine::Log::error("PlayerScroller: no UIAnimator.nextPanel to show or hide");
}

std::int32_t unlockValue(engine::World& world, const GarageCar& car) {
  return core::Prefs(world.service<platform::PreferenceStore>()).get(car.key);
}

}  // namespace

void PlayerScroller::describe(engine::ClassBuilder<PlayerScroller>& c) {
  c.name("PlayerScroller");
  CURBSIDE_CLASS_WIDE_FIELD(c, Instance);
  CURBSIDE_FIELD(c, CarCounter);
  CURBSIDE_FIELD(c, whichCarIsActive);
  CURBSIDE_OPERATION(c, ChangePlayerCar_Next);
  CURBSIDE_OPERATION(c, ChangePlayerCar_Back);
  CURBSIDE_OPERATION(c, PlayerCarDetector);
  CURBSIDE_OPERATION(c, CheckWhetherCarIsLock);
  CURBSIDE_OPERATION(c, CheckWhetherCarIsLocked);
  CURBSIDE_OPERATION(c, Player_Deactivator);
  CURBSIDE_OPERATION(c, CarValueDeactivator);
  CURBSIDE_OPERATION(c, CarColorDeactivator);
}
CURBSIDE_REGISTER_CLASS(PlayerScroller)

void PlayerScroller::onCreate() { Instance = refAs(this); }

void PlayerScroller::ChangePlayerCar_Next() { browse(Step{+1, kLastCar, 0}); }
void PlayerScroller::ChangePlayerCar_Back() { browse(Step{-1, 0, kLastCar}); }

void PlayerScroller::browse(const Step& step) {
  // Next from 6 gives 7, and next from 7 gives 0; back from 0 gives 7. The second test guards a
  // counter set from outside: at 9, next leaves it at 9, while back goes to 8.
  if (CarCounter == step.wrapFrom)
    CarCounter = step.wrapTo;
  else if (step.delta > 0 ? CarCounter < step.wrapFrom : CarCounter > step.wrapFrom)
    CarCounter += step.delta;
  // Hiding comes before showing: showCar switches on just the new car's objects and relies on the
  // old ones being off already.
  Player_Deactivator();
  CarValueDeactivator();
  showCar(CarCounter);
}

// Key 0 (or absent): the car with its price object and no nextPanel; key 1:
// the car with nextPanel; any other value: nothing at all. The key is read
// twice in the unlocked case, as the garage always has.
void PlayerScroller::showCar(int car) {
  // Car 0 is shown as usable without its row or any unlock key being looked at.
  if (car == 0) {
    setNextPanel(true);
    setCar(0, true);
    return;
  }
  const GarageCar* row = garageCarByIndex(car);
  if (!row) return;
  if (unlockValue(world(), *row) == 0) {
    setCar(car, true);
    setNextPanel(false);
    setPriceObject(row->priceEntry, true);
  } else if (unlockValue(world(), *row) == 1) {
    setNextPanel(true);
    setCar(car, true);
  }
}

void PlayerScroller::PlayerCarDetector() {
  engine::Log::info("PlayerCarDetector: whichCarIsActive " + std::to_string(whichCarIsActive));
  const std::vector<engine::ObjectRef>* cars = controllerList(&UIManager::playerCars);
  if (!cars) return;
  // The loop does not stop at the first hit, so with cars 2 and 5 both active the result is 5.
  // With none active whichCarIsActive keeps its earlier value. A car under an inactive parent does
  // not count.
  for (std::size_t i = 0; i < cars->size(); ++i)
    if (const engine::Object* car = (*cars)[i].get(); car && car->activeInHierarchy()) {
      whichCarIsActive = static_cast<std::int32_t>(i);
      engine::Log::info("PlayerCarDetector: car " + std::to_string(whichCarIsActive) + " is active");
    }
}

void PlayerScroller::CheckWhetherCarIsLock() {
  CarValueDeactivator();
  // The method is found by this text, so renaming it means changing the string too.
  // whichCarIsActive is read when the call runs, so a PlayerCarDetector call within the delay
  // still counts.
  invoke("CheckWhetherCarIsLocked", kLockCheckAfter);
}

// Acts on whichCarIsActive, whatever browsing shows by now; cars stay as they are.
void PlayerScroller::CheckWhetherCarIsLocked() {
  engine::Log::info("CheckWhetherCarIsLocked: whichCarIsActive " + std::to_string(whichCarIsActive));
  const GarageCar* row = garageCarByIndex(whichCarIsActive);
  if (!row) return;
  // Read once here, so both branches judge the same value; anything other than 0 or 1 leaves
  // nextPanel and the price object as they are.
  const std::int32_t unlocked = unlockValue(world(), *row);
  if (unlocked == 0) {
    setNextPanel(false);
    setPriceObject(row->priceEntry, true);
  } else if (unlocked == 1) {
    setNextPanel(true);
  }
}

void PlayerScroller::Player_Deactivator() {
  for (int car = 0; car <= kLastCar; ++car) setCar(car, false);
}

void PlayerScroller::CarValueDeactivator() {
  // Entries 0 to 6 belong to cars 1 to 7; the entries after them are left alone.
  for (int entry = 0; entry < kCarPriceObjects; ++entry) setPriceObject(entry, false);
}

// Not a coroutine itself: the lookup below runs during the call, and the routine it returns does
// the waiting and animating. An object that is gone or has no PanelMotion leaves `motion` empty,
// and it is passed on that way.
engine::Routine PlayerScroller::carValueActivator(std::string direction, engine::ObjectRef whichValue) {
  engine::Ref<engine::ui::PanelMotion> motion;
  if (engine::Object* value = whichValue.get())
    if (auto* m = value->getComponent<engine::ui::PanelMotion>()) motion = m->refAs(m);
  return presentation::panelTransition(std::move(motion), std::move(direction), kPriceObjectWaits);
}

}  // namespace menu
