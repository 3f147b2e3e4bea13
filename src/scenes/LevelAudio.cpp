#include "scenes/LevelAudio.h"

#include "scenes/GameSounds.h"

namespace scenes {
namespace {

engine::Ref<engine::AudioSource> addSource(engine::World& world, engine::Object& parent, const char* name,
                                           engine::AudioGroup group) {
  auto& source = world.createObject(name, &parent).addComponent<engine::AudioSource>();
  source.setGroup(group);
  return source.refAs(&source);
}

}  // namespace

void prepareLevelClips() {
  prepareGameClips({clips::kClick, clips::kGameMusic, clips::kFireworkCrackle, clips::kWin, clips::kFail});
}

presentation::Game_AudioManager& buildLevelAudio(engine::World& world) {
  engine::Object& root = world.createObject("Game_AudioManager");
  auto& manager = root.addComponent<presentation::Game_AudioManager>();
  manager.soundsAudio = addSource(world, root, "Music", engine::AudioGroup::Music);
  manager.fxAudio = addSource(world, root, "Effects", engine::AudioGroup::Effects);
  manager.buttonClick = &gameClip(clips::kClick);
  manager.gameMusic = &gameClip(clips::kGameMusic);
  // The crackle, looped, keeps the sky sparkling for as long as the show lasts.
  manager.fireWorks = &gameClip(clips::kFireworkCrackle);
  manager.victorySound = &gameClip(clips::kWin);
  manager.failSound = &gameClip(clips::kFail);
  return manager;
}

}  // namespace scenes
