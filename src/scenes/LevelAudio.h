#pragma once
// The level scene's sound: the object "Game_AudioManager" with its two
// sources as children, "Music" (the music group's slider) and "Effects" (the
// effects group's), and its five clips from the game's clip library.
#include "engine/World.h"
#include "presentation/Game_AudioManager.h"

namespace scenes {

// Starts making the clips buildLevelAudio takes, on a thread of their own.
void prepareLevelClips();
presentation::Game_AudioManager& buildLevelAudio(engine::World& world);

}  // namespace scenes
