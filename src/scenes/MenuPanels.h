#pragma once
// What the menu's panels hold besides the garage's and the level selection's
// own pieces (scenes/MenuScene.h): the main menu's buttons, the garage's and
// the level selection's way back, the settings, gift and credits cards with
// their close buttons, the out-of-cash notice with its OK, the cash offer
// with its close, and the quit question. Every button runs the panel moves
// and camera moves its step needs, by binding, so a press from the simulator
// or a key runs the very same thing as a tap. Object names, under Canvas/:
//   MainPanel/Play, MainPanel/Settings, MainPanel/Gifts, MainPanel/Credits,
//   MainPanel/Quit, GaragePanel/Back, LevelPanel/Back, LevelPanel/Hint,
//   SettingsPanel/Close, GiftPanel/Close, CreditsPanel/Close,
//   OutOfCashPanel/Ok, AmazingCashPanel/Close, QuitPanel/Yes, QuitPanel/No.
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Controls.h"
#include "engine/ui/PanelMotion.h"
#include "engine/ui/Text.h"
#include "scenes/MenuInterface.h"

namespace scenes {

// A panel and the button that takes the player back out of it.
struct PanelBack {
  engine::Ref<engine::ui::PanelMotion> panel;
  engine::Ref<engine::ui::Button> back;
};

struct MenuPanels {
  engine::Ref<engine::ui::Button> play, settings, gifts, credits, quit;
  engine::Ref<engine::ui::Text> levelHint;  // under the level grid: what opens the next locked level
  // Topmost first: the way out of whichever of these is up first.
  std::vector<PanelBack> backs;
};

MenuPanels buildMenuPanels(const MenuInterface& ui);

}  // namespace scenes
