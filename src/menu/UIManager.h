#pragma once
// The menu controller: shows the stored cash, makes the earned level buttons
// usable, watches for an Osprey cash offer, and carries out what the menu's
// buttons and the ad layer ask: cash counted up, cars bought or unlocked by
// a video, a car or a level chosen, the level scene loaded.
//
// It keeps no copy of cash or unlocks: every operation reads the keys it
// needs and writes its change back at once, several keys in one store
// transaction. Cash grows within the 32-bit limit.
//
// Start-up, in this order: CurrencyChecker, CheckPlayerCar,
// LevelCompleteCheck, the settings' control check, and the Osprey offer
// watch when Osprey is initialised.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ClassWide.h"
#include "engine/FieldValue.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"

namespace menu {

// The garage colour, four 8-bit channels; all 0 until something sets it.
struct CarColor {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
};
// The report shows it as its four channels.
engine::FieldValue toFieldValue(const CarColor& color);

class UIManager : public engine::Behaviour {
 public:
  inline static engine::InstanceSlot<UIManager> Instance;
  inline static engine::ClassWide<CarColor> carColor{};
  static void describe(engine::ClassBuilder<UIManager>& c);

  // Scene content, set by the menu scene's builder.
  std::vector<engine::ObjectRef> playerCars;  // car index order; the one shown is active
  std::vector<engine::ObjectRef> carValues;   // car k's price object at k - 1
  engine::Ref<engine::Camera> animatedCamera;
  // The car active at start; the object stands for its transform.
  engine::ObjectRef target;
  engine::Ref<engine::ui::Text> currencyIndicator;
  std::vector<engine::Ref<engine::ui::Button>> levelSelection;  // level n at n - 1
  bool firstCar = true;

  void TimeReset();
  void CurrencyChecker();
  void CheckPlayerCar();
  void LevelCompleteCheck();
  engine::Routine RewardedChecker();
  void OspreyRewardedChecker();
  void RewardedCashOsprey();
  engine::Routine CountTo(std::int32_t startValue, std::int32_t targetValue,
                          engine::Ref<engine::ui::Text> valueIndicator);
  void AddCash(std::int32_t amount);
  void RateOK();
  void PurchaseAnything(const std::string& whichThing);
  void Purchase(std::int32_t price, const std::string& whichThing);
  void ShowKestrelRewarded(const std::string& whichReward);
  void Rewarded();
  void OnClickNextCar(const std::string& direction);
  void SelectLevel(std::int32_t level);
  engine::Routine LevelLoading();
  void OpenURL(const std::string& url);
  void Exit();
  void SelectVehicle();
  void SaveVehicleColor();

  void onCreate() override;
  void onStart() override;

 private:
  // Counts the cash text from `from` to `to` and stores `to`: every cash change.
  void showAndStoreCash(std::int32_t from, std::int32_t to);
  // The price object at `entry`, hidden; a missing one is logged.
  void hidePriceObject(int entry);
  // The index of the last car of playerCars that is active, or -1.
  int lastActiveCar() const;
};

}  // namespace menu
