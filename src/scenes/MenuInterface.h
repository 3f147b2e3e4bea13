#pragma once
// The menu scene's interface as it stands: a root object "Canvas" (Canvas,
// Rect, UIAnimator) and one panel shell per UIAnimator panel, each a rounded
// card with its title and a PanelMotion, all inactive, so that every menu
// transition can be run and seen before the menu's content is built into
// the shells. Object names follow the animator's fields, capitalised:
//   LoadingPanel, PrivacyPanel, WithdrawConsentPanel, OutOfCashPanel,
//   AmazingCashPanel, MainPanel, CreditsPanel, PermanentPanel, GaragePanel,
//   CarPurchasePanel, LevelPanel, SettingsPanel (the animator's
//   `setingsPanel`), GiftPanel,
// and NextPanel (the animator's `nextPanel`): a plain object without motion,
// inactive, that the garage shows and hides.
#include "engine/Ref.h"
#include "engine/World.h"

namespace presentation {
class UIAnimator;
}

namespace scenes {

struct MenuInterface {
  engine::ObjectRef canvas;
  // Holds every panel: animator->mainPanel, ...
  engine::Ref<presentation::UIAnimator> animator;
};

// A new canvas with the shells.
MenuInterface buildMenuInterface(engine::World& world);
// The animator and the shells on a canvas already made (a root object with a
// Canvas and a Rect): they are drawn over what it already holds.
MenuInterface buildMenuInterface(engine::Object& canvas);

}  // namespace scenes
