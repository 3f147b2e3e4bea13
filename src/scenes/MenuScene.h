#pragma once
// The menu scene (build index 0) as far as its controller and garage go: the
// kept ad controller, the menu controller, the garage's eight cars under
// "Showroom" on a floor (car 0 shown, the others hidden), the menu's panel
// shells with the garage's content (the price objects, the browse buttons,
// the select button on NextPanel), the cash in the menu bar, the 45 level
// buttons (none usable until start-up unlocks the earned ones) and the
// carousel; round the cars, the showroom's stand, lights and camera rig
// (scenes/MenuShowroom.h); the energy row in the menu bar with its economy,
// and the currency holder kept across scenes. Object names:
//   Showroom/Car0 .. Car7, Showroom/Floor, ShowroomStage, UIManager, PlayerScroller,
//   EconomySystem, CurrencyManager, Canvas/PermanentPanel/Energy0 .. Energy11,
//   Canvas/PermanentPanel/Cash,
//   Canvas/GaragePanel/CarValue1 .. CarValue9 (entry k - 1 is car k's; 8 and
//   9 sell the tokens "car9" and "car10"), each with Price and Button (the
//   video cars' are unlock offers, scenes/MenuOffers.h),
//   Canvas/GaragePanel/NextCar, Canvas/GaragePanel/BackCar, Canvas/GaragePanel/CarName
//   (the car on show, menu/CarNameLabel.h),
//   Canvas/GaragePanel/NextPanel/Select, Canvas/LevelPanel/Level1 .. Level45
//   (each with Thumbnail, Number and Lock), LevelLocks, MenuKeys, GDPRCompliance;
//   the other panels' content as scenes/MenuPanels.h, scenes/MenuGifts.h,
//   scenes/MenuSettings.h and scenes/MenuPrivacy.h name it.
// At start-up the consent flow runs (ads/GDPRCompliance.h): the consent
// screen for a player who has not given consent, else the loading panel and
// then the menu bar and the main menu. Escape backs out one panel at a time
// (menu/MenuKeys.h).
#include <span>
#include <vector>

#include "engine/Ref.h"
#include "engine/World.h"
#include "engine/ui/Controls.h"
#include "scenes/CarCatalogue.h"
#include "scenes/MenuGifts.h"
#include "scenes/MenuInterface.h"
#include "scenes/MenuOffers.h"
#include "scenes/MenuOptionsCard.h"
#include "scenes/MenuPanels.h"
#include "scenes/MenuPrivacy.h"

namespace menu {
class UIManager;
class PlayerScroller;
}  // namespace menu

namespace scenes {

// What the menu scene is made of: the garage's cars, in garage order.
struct MenuSceneContent {
  std::span<const CarSettings> cars;
};

// What the builder made that is no behaviour's field: the buttons it bound.
struct MenuScene {
  MenuInterface ui;
  engine::Ref<menu::UIManager> manager;
  engine::Ref<menu::PlayerScroller> scroller;
  engine::Ref<engine::ui::Button> nextCarButton, backCarButton, selectButton;
  std::vector<engine::Ref<engine::ui::Button>> priceButtons;  // by carValues entry
  MenuPanels panels;
  MenuOffers offers;
  MenuGifts gifts;
  MenuPrivacy privacy;
  MenuOptionsCard options;  // the settings card's MORE OPTIONS
};

MenuScene buildMenuScene(engine::World& world);
// The same with other content (tests: fewer cars).
MenuScene buildMenuSceneFrom(engine::World& world, const MenuSceneContent& content);

}  // namespace scenes
