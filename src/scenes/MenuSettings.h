#pragma once
// The settings card's sections, each an empty area under its heading for its
// own builder to fill, under Canvas/SettingsPanel/:
//   Controls  (left)  the steering options and "show controls at start"
//   Sound     (right) the music and effects switches and volumes
//   Privacy   (foot)  the play-data setting, the privacy page, withdrawing consent
// The card's CLOSE (MenuPanels) sits at the foot's right.
#include "engine/Ref.h"
#include "presentation/Settings.h"
#include "scenes/MenuInterface.h"

namespace scenes {

struct MenuSettingsAreas {
  engine::ObjectRef controls, sound, privacy;
  // The menu's Settings (Settings::Instance): the one kept from an earlier
  // menu, or a new one on the root object "Settings", kept from now on. Its
  // option lists are emptied for the new card's options.
  engine::Ref<presentation::Settings> settings;
};

// The option sprites both scenes mark with: a tick for the chosen, a cross for the rest.
void giveOptionSprites(presentation::Settings& settings);

MenuSettingsAreas buildMenuSettingsAreas(const MenuInterface& ui);

}  // namespace scenes
