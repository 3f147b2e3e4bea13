#pragma once
// The settings card's sections, each an empty area under its heading for its
// own builder to fill, under Canvas/SettingsPanel/:
//   Controls  (left)  the steering options and "show controls at start"
//   Sound     (right) the music and effects switches and volumes
//   Privacy   (foot)  the play-data setting, the privacy page, withdrawing consent
// The card's CLOSE (MenuPanels) sits at the foot's right.
#include "engine/Ref.h"
#include "scenes/MenuInterface.h"

namespace scenes {

struct MenuSettingsAreas {
  engine::ObjectRef controls, sound, privacy;
};

MenuSettingsAreas buildMenuSettingsAreas(const MenuInterface& ui);

}  // namespace scenes
