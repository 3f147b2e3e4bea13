/*
 * Sets up the level's music and plays its effects, one source for each. onStart() publishes
 * Instance, sets the volumes from the preferences, then gives the music source its clip and starts
 * it if the switch allows. The effect operations share playEffect(), which returns the source only
 * when the clip was started, so a caller can then set looping on it.
 */
#include "presentation/Game_AudioManager.h"

#include <string>

#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace presentation {
namespace {

constexpr float kFirstRunMusicVolume = 0.5f;
constexpr float kFirstRunEffectsVolume = 1.0f;

}  // namespace

void Game_AudioManager::describe(engine::ClassBuilder<Game_AudioManager>& c) {
  c.name("Game_AudioManager");
  CURBSIDE_CLASS_WIDE_FIELD(c, Instance);
  CURBSIDE_OPERATION(c, FailSoundEffects);
  CURBSIDE_OPERATION(c, WinSoundEffects);
  CURBSIDE_OPERATION(c, FireWorksSoundEffects);
  CURBSIDE_OPERATION(c, ButtonPressSoundEffects);
  CURBSIDE_FIELD(c, soundsAudio);
  CURBSIDE_FIELD(c, fxAudio);
}
CURBSIDE_REGISTER_CLASS(Game_AudioManager)

engine::AudioSource* Game_AudioManager::source(const engine::Ref<engine::AudioSource>& ref, const char* field,
                                               const char* skipped) {
  if (engine::AudioSource* s = ref.get()) return s;
  engine::Log::error("Game_AudioManager on '" + object().path() + "': " + field + " is not set; " + skipped);
  return nullptr;
}

void Game_AudioManager::onStart() {
  // Set before the early returns below, so other code finds the manager even in a level without
  // music.
  Instance = refAs(this);
  engine::AudioSource* music = source(soundsAudio, "soundsAudio", "the level has no music");
  engine::AudioSource* effects = source(fxAudio, "fxAudio", "the level has no effects");
  core::Prefs prefs(world().service<platform::PreferenceStore>());
  // The game-music slider scales the music slider's volume for the level.
  const auto applyStoredVolumes = [&] {
    // The two sliders multiply: 0.5 and 0.8 give a volume of 0.4.
    if (music) music->setVolume(prefs.get(core::keys::SVolume) * prefs.get(core::keys::GVolume));
    if (effects) effects->setVolume(prefs.get(core::keys::FXVolume));
  };
  applyStoredVolumes();
  const std::int32_t firstRun = prefs.get(core::keys::FirstRun);
  if (firstRun == 0) {
    // Overrides the stored volumes just applied, for this level only: the preferences don't
    // receive these values, and the next start finds FirstRun at 1.
    if (music) music->setVolume(kFirstRunMusicVolume);
    if (effects) effects->setVolume(kFirstRunEffectsVolume);
    prefs.set(core::keys::FirstRun, 1);
  } else if (firstRun == 1) {
    applyStoredVolumes();
  }
  // The menu's game-music switch, stored; a fresh player, whose menu has not
  // set it yet, hears the music.
  const bool gameMusicOn = firstRun == 0 || prefs.get(core::keys::gMusic) == 1;
  // Checked only now, so that a missing music source doesn't keep the effects volume or the
  // FirstRun mark from being set.
  if (!music) return;
  if (!gameMusic) {
    engine::Log::error("Game_AudioManager on '" + object().path() + "': gameMusic is not set; the level has no music");
    return;
  }
  // The clip goes on the source even with the switch off; only the playing is skipped.
  music->setClip(gameMusic);
  if (!gameMusicOn) return;
  music->play();
  music->setLoop(true);
}

engine::AudioSource* Game_AudioManager::playEffect(const engine::AudioClip* clip, const char* clipField) {
  engine::AudioSource* effects = fxAudio.get();
  if (!effects || !clip) {
    // When both are missing, the message blames fxAudio and still names the effect that was lost.
    engine::Log::error("Game_AudioManager on '" + object().path() + "': " + (effects ? clipField : "fxAudio") +
                       " is not set; the " + clipField + " effect is not played");
    return nullptr;
  }
  effects->setClip(clip);
  effects->play();
  return effects;
}

void Game_AudioManager::FailSoundEffects() { playEffect(failSound, "failSound"); }

void Game_AudioManager::WinSoundEffects() { playEffect(victorySound, "victorySound"); }

void Game_AudioManager::FireWorksSoundEffects() {
  // Looping is set on the shared source and stays set after this call, until something such as a
  // button press clears it.
  if (auto* effects = playEffect(fireWorks, "fireWorks")) effects->setLoop(true);
}

void Game_AudioManager::ButtonPressSoundEffects() {
  // Clears the looping the fireworks may have left on, without which the click would repeat.
  if (auto* effects = playEffect(buttonClick, "buttonClick")) effects->setLoop(false);
}

}  // namespace presentation
