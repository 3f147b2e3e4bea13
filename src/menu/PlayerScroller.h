#pragma once
// The garage carousel: shows one car of the menu controller's `playerCars`
// at a time and whether it can be used: for a car that is unlocked the
// menu's `nextPanel`, for a locked one its price object (`carValues` entry
// car - 1) instead. It keeps no car list of its own and reads each car's
// unlock key when it needs it (the car table in GarageCars.h).
//
// `CarCounter` is the car browsing shows; `whichCarIsActive` is the car
// PlayerCarDetector found, which the (delayed) lock check acts on. The two
// never follow each other.
#include <cstdint>
#include <string>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ClassWide.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace menu {

class PlayerScroller : public engine::Behaviour {
 public:
  inline static engine::InstanceSlot<PlayerScroller> Instance;
  static void describe(engine::ClassBuilder<PlayerScroller>& c);

  std::int32_t CarCounter = 0;
  std::int32_t whichCarIsActive = 0;

  void ChangePlayerCar_Next();  // 7 wraps to 0
  void ChangePlayerCar_Back();  // 0 wraps to 7
  void PlayerCarDetector();
  void CheckWhetherCarIsLock();  // price objects hidden now, the lock check in 2 s
  void CheckWhetherCarIsLocked();
  void Player_Deactivator();
  void CarValueDeactivator();
  // The garage has no colour choice to hide; the operation stays for the buttons that call it.
  void CarColorDeactivator() {}
  // Brings `whichValue`, an object with a PanelMotion, "in" (shown at once,
  // animated in after 1 s) or "out" (animated out at once, hidden after 2 s).
  engine::Routine carValueActivator(std::string direction, engine::ObjectRef whichValue);

  void onCreate() override;

 private:
  struct Step;
  void browse(const Step& step);
  void showCar(int car);
};

}  // namespace menu
