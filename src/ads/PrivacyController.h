#pragma once
// The player's choice on play data: the settings' "Share play data" switch.
// Turning it off opts out of the analytics client (nothing is kept from then
// on) and stores AnalyticsOptOut 1; turning it on again stores 0 and keeps
// events again. The client tells this controller of every change of the
// status, and an opt-out is said in the log.
//
// The switch shows the stored choice when the menu starts; showing it stores
// nothing.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Ref.h"
#include "engine/ui/Controls.h"

namespace ads {

class PrivacyController : public engine::Behaviour {
 public:
  static void describe(engine::ClassBuilder<PrivacyController>& c);
  // Class-wide start-up of the client's side: there is nothing to set up.
  static void Initialize();

  engine::Ref<engine::ui::Toggle> shareToggle;  // on: play data is shared

  // The switch was flipped: opts in or out as it now shows.
  void ShareDataToggled();

  void onStart() override;
  void onDestroy() override;

 private:
  void OnOptOutStatus(bool optOut);
};

}  // namespace ads
