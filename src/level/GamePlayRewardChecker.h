#pragma once
// The in-level cash offer: once per level a small panel offers
// `rewardAmount` for watching a rewarded video. At start-up it picks the
// amount, waits until Osprey has its rewarded video ready (tested every
// frame, whatever the time scale), holds back 20 s of game time, then shows
// the panel with its splash and the amount counting up for 10 to 14 s of
// game time, and hides it. It never looks at whether the offer was used and
// never picks a second amount. The level controller pays exactly
// `rewardAmount` when such a video finishes and then hides the offer.
#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ClassWide.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"

namespace level {

class GamePlayRewardChecker : public engine::Behaviour {
 public:
  inline static engine::InstanceSlot<GamePlayRewardChecker> Instance;
  inline static engine::ClassWide<std::int32_t> rewardAmount{0};
  static void describe(engine::ClassBuilder<GamePlayRewardChecker>& c);

  static constexpr double kHoldBack = 20.0;        // s of game time after the video is ready
  static constexpr std::int32_t kShowForMin = 10;  // whole s of game time, drawn in [10, 15)
  static constexpr std::int32_t kShowForPastMax = 15;

  engine::ObjectRef rewardPanel;
  engine::Ref<engine::ui::Text> rewardValue;
  engine::Ref<engine::ParticleSystem> rewardSplash;
  std::vector<std::int32_t> rewardList;  // at least one amount

  // Shows an Osprey rewarded video; it stores no reward token.
  void Rewarded();
  // Hides the offer: the panel and the splash.
  // Spelt so on purpose: the interface binds it by this name.
  void Deactivaor();
  engine::Routine CheckIfRewardedIsReady();
  engine::Routine CountTo(std::int32_t startValue, std::int32_t target, engine::Ref<engine::ui::Text> valueIndicator);

  void onStart() override;
};

}  // namespace level
