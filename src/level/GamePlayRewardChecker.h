#pragma once
// The in-level cash offer: once per level a small panel offers `rewardAmount`
// for watching a rewarded video. The level controller pays exactly
// `rewardAmount` when such a video finishes and then hides the offer.
#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ClassWide.h"
#include "engine/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"

namespace level {

class GamePlayRewardChecker : public engine::Behaviour {
 public:
  inline static engine::InstanceSlot<GamePlayRewardChecker> Instance;
  inline static engine::ClassWide<std::int32_t> rewardAmount{0};
  static void describe(engine::ClassBuilder<GamePlayRewardChecker>& c);

  engine::ObjectRef rewardPanel;
  engine::Ref<engine::ui::Text> rewardValue;
  engine::Ref<engine::ParticleSystem> rewardSplash;
  std::vector<std::int32_t> rewardList;

  // Hides the offer: the panel and the splash.
  // Spelt so on purpose: the interface binds it by this name.
  void Deactivaor();

  void onStart() override;
};

}  // namespace level
