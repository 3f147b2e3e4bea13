#pragma once
// The networks' start-up for a run that begins in a level (the window game's
// --level, the simulator's --scene 1): the menu is not there to ask, so the
// networks start at this behaviour's start-up only when the player has given
// consent (Privacy 1) on an earlier run. Otherwise they wait for the menu's
// consent screen, and the log says so.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"

namespace ads {

class AdsStartWithConsent : public engine::Behaviour {
 public:
  static void describe(engine::ClassBuilder<AdsStartWithConsent>& c);
  void onStart() override;
};

}  // namespace ads
