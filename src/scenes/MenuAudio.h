#pragma once
// The menu scene's sound: the root object "UI_AudioManager" with its two
// sources as children, "Music" (the music group's) and "Effects" (the
// effects group's), the menu music and the click; and the settings card's
// Sound section filled with three rows, each a label, a switch and a volume
// slider (0..1):
//   Sound/MenuMusic  "Menu music"  mainMusicSwitch   soundVolume
//   Sound/GameMusic  "Game music"  gameMusicSwitch   gamemusicVolume
//   Sound/Effects    "Effects"     FXEffectsSwitch   fxVolume
// each with Label, Switch (the background: an Image and the Button bound to
// the switch operation) holding Face (the Image its sprite marks), and
// Volume (the Slider, with Track, Fill and Handle).
//
// Every button of the menu's canvas clicks (UI_AudioManager.SoundButtonPress)
// after its own bindings: the buttons are gathered once the whole scene is
// built, so the ones made after this call click too.
#include "engine/Ref.h"
#include "engine/World.h"
#include "presentation/UI_AudioManager.h"

namespace scenes {

// Starts making the clips buildMenuAudio takes (the music and the click) on a
// thread of their own, as the level's are (LevelAudio.h): a launch that opens
// on the menu begins them first thing, and the menu's build finds them made,
// or waits for the rest. It never plays a clip still being made.
void prepareMenuClips();

// `soundArea` is the settings card's Sound section (MenuSettingsAreas::sound).
presentation::UI_AudioManager& buildMenuAudio(engine::World& world, const engine::ObjectRef& soundArea);

}  // namespace scenes
