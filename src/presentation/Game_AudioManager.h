#pragma once
// The level scene's sound: the level music on one source and the effects the
// level asks for on the other (fail, win, fireworks, button press). Each
// effect puts its clip on the effects source and plays it from the start,
// replacing whatever that source was playing.
//
// Start-up, once per load of the level scene:
//  1. Instance is this manager;
//  2. the music source takes the stored SVolume times GVolume (the menu's
//     music and game-music sliders), the effects source FXVolume;
//  3. on the first run (FirstRun 0) they take 0.5 and 1 instead and FirstRun
//     becomes 1 (the volume keys are left as they are); with FirstRun 1 the
//     stored volumes are applied again;
//  4. the level music starts on the music source, looping, while the menu's
//     game-music switch is on (gMusic 1); on the first run, before any menu
//     has set that switch, it starts as well.
// The effects start also while the listener is paused (on pause or fail):
// they are under way, and heard once the listener resumes.
//
// A source or clip the scene did not give is logged as an error naming the
// field, and start-up or the effect goes on without it.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ClassWide.h"
#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace presentation {

class Game_AudioManager : public engine::Behaviour {
 public:
  inline static engine::InstanceSlot<Game_AudioManager> Instance;
  static void describe(engine::ClassBuilder<Game_AudioManager>& c);

  engine::Ref<engine::AudioSource> soundsAudio, fxAudio;  // the music, the effects
  const engine::AudioClip* buttonClick = nullptr;
  const engine::AudioClip* gameMusic = nullptr;
  const engine::AudioClip* fireWorks = nullptr;
  const engine::AudioClip* victorySound = nullptr;
  const engine::AudioClip* failSound = nullptr;

  void FailSoundEffects();
  void WinSoundEffects();
  void FireWorksSoundEffects();    // loops once it plays
  void ButtonPressSoundEffects();  // stops the looping

  void onStart() override;

 private:
  // The effects source with `clip` on it, playing from the start; null (with
  // an error naming the missing field) when either is missing.
  engine::AudioSource* playEffect(const engine::AudioClip* clip, const char* clipField);
  // The source, or null with an error naming the field and what is skipped.
  engine::AudioSource* source(const engine::Ref<engine::AudioSource>& ref, const char* field, const char* skipped);
};

}  // namespace presentation
