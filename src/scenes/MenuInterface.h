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
// GaragePanel/NextPanel (the animator's `nextPanel`): a plain object without
// motion, inactive, that the garage shows and hides; and two panels that are
// no animator's: CashOfferPanel, the Kestrel cash offer the menu bar's video
// button opens, and QuitPanel, the question before leaving the game.
// Nothing rests in the bottom strip of kBannerStripHeight, where the banners show.
// The main menu keeps to the left, the garage is a strip along the bottom and
// the menu bar a strip at the top, so that the showroom's car stays in view.
#include "engine/Ref.h"
#include "engine/World.h"
#include "engine/ui/PanelMotion.h"
#include "scenes/BannerStrip.h"

namespace presentation {
class UIAnimator;
}

namespace scenes {

struct MenuInterface {
  engine::ObjectRef canvas;
  // Holds every panel: animator->mainPanel, ...
  engine::Ref<presentation::UIAnimator> animator;
  engine::Ref<engine::ui::PanelMotion> cashOfferPanel;
  engine::Ref<engine::ui::PanelMotion> quitPanel;
};

// A new canvas with the shells.
MenuInterface buildMenuInterface(engine::World& world);
// The animator and the shells on a canvas already made (a root object with a
// Canvas and a Rect): they are drawn over what it already holds.
MenuInterface buildMenuInterface(engine::Object& canvas);

}  // namespace scenes
