#pragma once
// The groundwork of an energy economy: every start-up sets the stored level to
// 8, and 4 s later the check lights one icon per unit and starts the gain
// routine, which only notes when it began. Nothing spends or refills energy
// yet; the coins, cash, token and experience slots wait for the economy that
// will use them.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ClassWide.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Text.h"

namespace menu {

class EconomySystem : public engine::Behaviour {
 public:
  static void describe(engine::ClassBuilder<EconomySystem>& c);

  static constexpr std::int32_t kStartEnergy = 8;
  static constexpr std::int32_t kFullEnergy = 12;
  static constexpr double kCheckAfter = 4;  // s of game time from start-up to the check
  static constexpr double kGainFor = 4;     // s the gain routine runs

  engine::Ref<engine::ui::Text> coinsText;
  inline static engine::ClassWide<std::int32_t> coinsValue{0};
  engine::Ref<engine::ui::Text> cashText;
  inline static engine::ClassWide<std::int32_t> cashValue{0};
  engine::Ref<engine::ui::Text> tokenText;
  inline static engine::ClassWide<std::int32_t> tokenValue{0};
  inline static engine::ClassWide<std::int32_t> energyValue{0};
  engine::Ref<engine::ui::Text> energyTimeValue;
  std::vector<engine::ObjectRef> energySprites;  // icon i stands for the (i + 1)-th unit
  engine::Routine energyGainer;                  // made at start-up, started by the check
  bool isEnergyFull = false;
  engine::Ref<engine::ui::Text> xpText;
  inline static engine::ClassWide<std::int32_t> xpValue{0};
  std::chrono::system_clock::time_point startTime{};  // UTC
  std::chrono::system_clock::time_point currentTime{};
  std::chrono::system_clock::duration timeElasped{};

  void EnergyChecker();
  // The gain routine, not started: the caller decides when it runs.
  engine::Routine EnergyGainer();

  void onStart() override;

 private:
  void activateIcons(std::int32_t count);
};

// The text form `Time` holds: ISO 8601 in UTC to the second, "2026-12-25T13:04:51Z".
std::string utcText(std::chrono::system_clock::time_point when);

}  // namespace menu
