/*
 * Readies the level's five sounds ahead of time, then builds the audio manager with a music source
 * and an effects source and gives it those same clips.
 */
#include "scenes/LevelAudio.h"

#include "scenes/AudioSources.h"
#include "scenes/GameSounds.h"

namespace scenes {

void prepareLevelClips() {
  // Keep this list in step with the gameClip calls in buildLevelAudio.
  prepareGameClips({clips::kClick, clips::kGameMusic, clips::kFireworkCrackle, clips::kWin, clips::kFail});
}

presentation::Game_AudioManager& buildLevelAudio(engine::World& world) {
  engine::Object& root = world.createObject("Game_AudioManager");
  auto& manager = root.addComponent<presentation::Game_AudioManager>();
  manager.soundsAudio = addAudioSource(world, root, "Music", engine::AudioGroup::Music);
  manager.fxAudio = addAudioSource(world, root, "Effects", engine::AudioGroup::Effects);
  // The manager takes the clip's address, so the clip must outlive it.
  manager.buttonClick = &gameClip(clips::kClick);
  manager.gameMusic = &gameClip(clips::kGameMusic);
  // The crackle, looped, keeps the sky sparkling for as long as the show lasts.
  manager.fireWorks = &gameClip(clips::kFireworkCrackle);
  manager.victorySound = &gameClip(clips::kWin);
  manager.failSound = &gameClip(clips::kFail);
  return manager;
}

}  // namespace scenes
