#pragma once
// The menu scene's sound and the player's sound settings: the menu music on
// one source, the button click on the other, three volume sliders (music,
// effects, game music) whose values are stored, and three on/off switches
// (menu music, game music, effects) marked with the option sprites and
// colours of Settings (showOption).
//
// Start-up, once per load of the menu scene:
//  1. Instance is this manager;
//  2. on the first run (FirstRun 0) SVolume 0.5, FXVolume 1 and GVolume 1
//     are stored, then FirstRun 1;
//  3. the switches: at the first menu start of the process each one flips
//     (from off, as the process begins, to on); at every later menu start
//     each shows the state it was left in and acts on it, rather than
//     flipping again;
//  4. the sliders show the stored SVolume, FXVolume and GVolume;
//  5. the music source takes the music slider's value, the effects source
//     the effects slider's;
//  6. only now are the sliders' value-changed handlers attached, so that
//     setting them in step 4 stores nothing;
//  7. the menu music goes on the music source, looping, and plays while the
//     main-music switch is on.
//
// The switch flags belong to the class and last for the whole process; only
// a switch's own operation changes one. The game-music switch stores gMusic,
// which the level's start-up obeys (Game_AudioManager). While the effects
// switch is off the buttons do not click.
//
// A field the scene did not set is logged as an error naming it, once per
// manager, and what needs it is skipped.
#include <bitset>
#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ClassWide.h"
#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Controls.h"

namespace presentation {

class UI_AudioManager : public engine::Behaviour {
 public:
  static void describe(engine::ClassBuilder<UI_AudioManager>& c);

  engine::ObjectRef mainMusicToggle, gameMusicToggle, fxToggle;            // the switches' faces, each with an Image
  engine::ObjectRef mainMusicToggleBG, gameMusicToggleBG, fxToggleBG;      // their backgrounds, each with an Image
  engine::Ref<engine::ui::Slider> fxVolume, soundVolume, gamemusicVolume;  // 0..1
  engine::Ref<engine::AudioSource> soundsAudio, fxAudio;                   // the music, the effects
  const engine::AudioClip* musicClip = nullptr;
  const engine::AudioClip* buttonClickSound = nullptr;

  // True while the switch shows "on"; false as the process starts.
  inline static engine::ClassWide<bool> mMusic{false};
  inline static engine::ClassWide<bool> gMusic{false};
  inline static engine::ClassWide<bool> fxEffects{false};
  inline static engine::InstanceSlot<UI_AudioManager> Instance;

  void mainMusicSwitch();
  void gameMusicSwitch();
  void FXEffectsSwitch();
  void SoundsVolumeValueCheck();  // the music slider to the music source and SVolume
  void FXVolumeValueCheck();      // the effects slider to the effects source and FXVolume
  void GMusicVolumeValueCheck();  // the game-music slider to GVolume
  void SoundButtonPress();        // the click, unless the effects are switched off

  void onStart() override;

 private:
  // What the scene gives, for the errors that name a missing one.
  enum class Given : std::uint8_t {
    soundsAudio,
    fxAudio,
    musicClip,
    buttonClickSound,
    soundVolume,
    fxVolume,
    gamemusicVolume,
    mainMusicToggle,
    gameMusicToggle,
    fxToggle,
    mainMusicToggleBG,
    gameMusicToggleBG,
    fxToggleBG,
    count
  };
  struct SwitchRow;
  static const SwitchRow kSwitches[3];

  void flip(const SwitchRow& row);           // a switch's operation
  void show(const SwitchRow& row, bool on);  // marks the switch and does what its state does
  void mark(const SwitchRow& row, bool on);
  void playMenuMusic(bool on);   // the main-music switch's action
  void storeGameMusic(bool on);  // the game-music switch's action
  void playEffects(bool on);     // the effects switch's action
  void setFromStore(const engine::Ref<engine::ui::Slider>& slider, Given field, float stored);
  void whenChanged(const engine::Ref<engine::ui::Slider>& slider, void (UI_AudioManager::*check)());

  // The source or slider, or null after saying (once) that the scene did not set it.
  engine::AudioSource* source(const engine::Ref<engine::AudioSource>& ref, Given field);
  engine::ui::Slider* slider(const engine::Ref<engine::ui::Slider>& ref, Given field);
  void reportMissing(Given field);

  std::bitset<static_cast<std::size_t>(Given::count)> reported_;
  // Whether a menu start of this process has set the switches already.
  inline static engine::ClassWide<bool> switchesSet_{false};
};

}  // namespace presentation
