/*
 * Turns the menu's switches, sliders and button presses into changes on two audio sources and in
 * the stored preferences. The three switches share one table, kSwitches, and one path: flip works
 * out the new state, show marks the switch and runs the row's action, and onStart uses the same
 * path to set them up. Sources and sliders are fetched through helpers that log a missing field
 * and return null, so a gap in the scene stops just the work that depends on it.
 */
#include "presentation/UI_AudioManager.h"

#include <iterator>
#include <string>

#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "presentation/Settings.h"

namespace presentation {
namespace {

constexpr float kFirstRunMusicVolume = 0.5f;
constexpr float kFirstRunEffectsVolume = 1.0f;
constexpr float kFirstRunGameMusicVolume = 1.0f;

core::Prefs prefsOf(engine::World& world) { return core::Prefs(world.service<platform::PreferenceStore>()); }

// Each field the scene gives, with what goes without it: the words of its error line.
struct GivenField {
  const char* name;
  const char* without;
};
// reportMissing indexes this table by the value of Given, so the entries must stand in the enum's
// order. Its static_assert checks the number of entries but not their order: two swapped rows
// would still compile and log the wrong words.
constexpr GivenField kGiven[] = {
    {"soundsAudio", "the menu has no music"},
    {"fxAudio", "the menu has no effects"},
    {"musicClip", "the menu has no music"},
    {"buttonClickSound", "the buttons do not click"},
    {"soundVolume", "the music volume is neither shown nor stored"},
    {"fxVolume", "the effects volume is neither shown nor stored"},
    {"gamemusicVolume", "the game-music volume is neither shown nor stored"},
    {"mainMusicToggle", "the main-music switch is not marked"},
    {"gameMusicToggle", "the game-music switch is not marked"},
    {"fxToggle", "the effects switch is not marked"},
    {"mainMusicToggleBG", "the main-music switch is not marked"},
    {"gameMusicToggleBG", "the game-music switch is not marked"},
    {"fxToggleBG", "the effects switch is not marked"},
};

}  // namespace

// One switch: its class-wide flag, its face and background, and what its
// state does.
struct UI_AudioManager::SwitchRow {
  // The flag is a pointer to class-wide state, while the face, background and action are member
  // pointers applied to a particular manager. That lets one constant table serve whichever manager
  // the current menu has.
  engine::ClassWide<bool>* flag;
  engine::ObjectRef UI_AudioManager::*face;
  engine::ObjectRef UI_AudioManager::*background;
  Given faceField, backgroundField;  // for the error when one is missing
  void (UI_AudioManager::*act)(bool on);
};

// In the order of the switch operations below.
const UI_AudioManager::SwitchRow UI_AudioManager::kSwitches[3] = {
    {&mMusic, &UI_AudioManager::mainMusicToggle, &UI_AudioManager::mainMusicToggleBG, Given::mainMusicToggle,
     Given::mainMusicToggleBG, &UI_AudioManager::playMenuMusic},
    {&gMusic, &UI_AudioManager::gameMusicToggle, &UI_AudioManager::gameMusicToggleBG, Given::gameMusicToggle,
     Given::gameMusicToggleBG, &UI_AudioManager::storeGameMusic},
    {&fxEffects, &UI_AudioManager::fxToggle, &UI_AudioManager::fxToggleBG, Given::fxToggle, Given::fxToggleBG,
     &UI_AudioManager::playEffects},
};

void UI_AudioManager::describe(engine::ClassBuilder<UI_AudioManager>& c) {
  c.name("UI_AudioManager");
  CURBSIDE_FIELD(c, mainMusicToggle);
  CURBSIDE_FIELD(c, gameMusicToggle);
  CURBSIDE_FIELD(c, fxToggle);
  CURBSIDE_FIELD(c, mainMusicToggleBG);
  CURBSIDE_FIELD(c, gameMusicToggleBG);
  CURBSIDE_FIELD(c, fxToggleBG);
  CURBSIDE_FIELD(c, fxVolume);
  CURBSIDE_FIELD(c, soundVolume);
  CURBSIDE_FIELD(c, gamemusicVolume);
  CURBSIDE_FIELD(c, soundsAudio);
  CURBSIDE_FIELD(c, fxAudio);
  CURBSIDE_CLASS_WIDE_FIELD(c, mMusic);
  CURBSIDE_CLASS_WIDE_FIELD(c, gMusic);
  CURBSIDE_CLASS_WIDE_FIELD(c, fxEffects);
  CURBSIDE_CLASS_WIDE_FIELD(c, Instance);
  CURBSIDE_OPERATION(c, mainMusicSwitch);
  CURBSIDE_OPERATION(c, gameMusicSwitch);
  CURBSIDE_OPERATION(c, FXEffectsSwitch);
  CURBSIDE_OPERATION(c, SoundsVolumeValueCheck);
  CURBSIDE_OPERATION(c, FXVolumeValueCheck);
  CURBSIDE_OPERATION(c, GMusicVolumeValueCheck);
  CURBSIDE_OPERATION(c, SoundButtonPress);
}
CURBSIDE_REGISTER_CLASS(UI_AudioManager)

// --- Start-up ----------------------------------------------------------------

void UI_AudioManager::onStart() {
  Instance = refAs(this);
  core::Prefs prefs = prefsOf(world());
  if (prefs.get(core::keys::FirstRun) == 0) {
    // The transaction object lives to the end of this block, so all four writes fall within it.
    // FirstRun is what keeps later starts from putting these defaults over the player's own
    // volumes.
    auto operation = prefs.transaction();
    prefs.set(core::keys::SVolume, kFirstRunMusicVolume);
    prefs.set(core::keys::FXVolume, kFirstRunEffectsVolume);
    prefs.set(core::keys::GVolume, kFirstRunGameMusicVolume);
    prefs.set(core::keys::FirstRun, 1);
  }

  // The first menu of the process turns every switch on; a later one shows
  // each as the player left it, instead of flipping it again.
  if (!switchesSet_) {
    // The flags begin false, so flipping gives true for all three. The game-music row's action
    // also writes gMusic as 1 here, whatever the store held before.
    for (const SwitchRow& row : kSwitches) flip(row);
    switchesSet_ = true;
  } else {
    // show leaves the flags alone but still runs each action, so this manager's own sources and
    // switch faces are brought in line with the state kept from the previous menu.
    for (const SwitchRow& row : kSwitches) show(row, *row.flag);
  }

  // The sources below take the slider's value rather than the stored one. With a 0..1 slider and
  // 1.4 in the store, the slider and its source end up at 1, and the store keeps 1.4 until the
  // slider is moved.
  setFromStore(soundVolume, Given::soundVolume, prefs.get(core::keys::SVolume));
  setFromStore(fxVolume, Given::fxVolume, prefs.get(core::keys::FXVolume));
  setFromStore(gamemusicVolume, Given::gamemusicVolume, prefs.get(core::keys::GVolume));

  engine::AudioSource* music = source(soundsAudio, Given::soundsAudio);
  engine::AudioSource* effects = source(fxAudio, Given::fxAudio);
  // Without its slider a source still plays at the stored volume.
  if (music) music->setVolume(soundVolume ? soundVolume->value() : prefs.get(core::keys::SVolume));
  if (effects) effects->setVolume(fxVolume ? fxVolume->value() : prefs.get(core::keys::FXVolume));

  // After the sliders were set, so that setting them stored nothing.
  whenChanged(soundVolume, &UI_AudioManager::SoundsVolumeValueCheck);
  whenChanged(fxVolume, &UI_AudioManager::FXVolumeValueCheck);
  whenChanged(gamemusicVolume, &UI_AudioManager::GMusicVolumeValueCheck);

  // The handlers are already attached by now, so a menu without a music source still has working
  // sliders. The source's absence has been logged, and a missing clip is not reported on top of
  // it.
  if (!music) return;
  if (!musicClip) {
    reportMissing(Given::musicClip);
    return;
  }
  music->setClip(musicClip);
  music->setLoop(true);
  if (mMusic) music->play();  // switched off, the music waits for the switch
}

void UI_AudioManager::setFromStore(const engine::Ref<engine::ui::Slider>& ref, Given field, float stored) {
  if (engine::ui::Slider* s = slider(ref, field)) s->setValue(stored);  // clamped to its range
}

void UI_AudioManager::whenChanged(const engine::Ref<engine::ui::Slider>& ref, void (UI_AudioManager::*check)()) {
  if (!ref) return;  // said when it was set
  // The handler holds a reference to the manager instead of a bare this, so a slider that changes
  // after the manager is gone does nothing.
  ref->onValueChanged([manager = refAs(this), check](float) {
    if (UI_AudioManager* m = manager.get()) (m->*check)();
  });
}

// --- Switches ----------------------------------------------------------------

void UI_AudioManager::mainMusicSwitch() { flip(kSwitches[0]); }
// The indices are positions in kSwitches: 0 is the menu music, 1 the game music and 2 the effects.
// Reordering the table means changing them too.
void UI_AudioManager::gameMusicSwitch() { flip(kSwitches[1]); }
void UI_AudioManager::FXEffectsSwitch() { flip(kSwitches[2]); }

// The flag is written after show has run, so the actions get the new state as their argument. An
// action that read its flag here would still see the old one.
void UI_AudioManager::flip(const SwitchRow& row) {
  const bool on = !*row.flag;
  show(row, on);
  *row.flag = on;
}

// The action runs even when mark could not draw the switch, so a missing face or Settings does not
// stop the sound from changing.
void UI_AudioManager::show(const SwitchRow& row, bool on) {
  mark(row, on);
  (this->*row.act)(on);
}

void UI_AudioManager::mark(const SwitchRow& row, bool on) {
  const engine::ObjectRef& face = this->*row.face;
  const engine::ObjectRef& background = this->*row.background;
  // One field is named per call, the face first. If both are missing, the background is never
  // reported, because each later call finds the face missing again.
  if (!face || !background) {
    reportMissing(face ? row.backgroundField : row.faceField);
    return;
  }
  // Unlike a missing field, an absent Settings is logged on every attempt to mark a switch,
  // because it does not go through reportMissing.
  Settings* settings = Settings::Instance(world());
  if (!settings) {
    engine::Log::error("UI_AudioManager on '" + object().path() +
                       "': there is no Settings to take the switch sprites from; the switch is not marked");
    return;
  }
  settings->showOption(face, background, on);
}

void UI_AudioManager::playMenuMusic(bool on) {
  engine::AudioSource* music = source(soundsAudio, Given::soundsAudio);
  if (!music) return;
  if (!on)
    music->stop();
  else if (music->clip())  // before start-up has put the music on, start-up plays it
    music->play();
}

// This touches no source in the menu: the switch's whole effect is the stored 1 or 0.
void UI_AudioManager::storeGameMusic(bool on) { prefsOf(world()).set(core::keys::gMusic, on ? 1 : 0); }

void UI_AudioManager::playEffects(bool on) {
  engine::AudioSource* effects = source(fxAudio, Given::fxAudio);
  // SoundButtonPress leaves its clip on the source, so after a first click, switching the effects
  // back on plays that click.
  if (!effects) return;
  if (!on)
    effects->stop();
  else if (effects->clip())  // nothing has clicked yet: there is nothing to play
    effects->play();
}

// --- Volumes and the click -----------------------------------------------------

void UI_AudioManager::SoundsVolumeValueCheck() {
  // Without the slider there is no value to use, so nothing is stored. Without the source the
  // value is still stored and serves the next start-up.
  engine::ui::Slider* s = slider(soundVolume, Given::soundVolume);
  if (!s) return;
  if (engine::AudioSource* music = source(soundsAudio, Given::soundsAudio)) music->setVolume(s->value());
  prefsOf(world()).set(core::keys::SVolume, s->value());
}

void UI_AudioManager::FXVolumeValueCheck() {
  engine::ui::Slider* s = slider(fxVolume, Given::fxVolume);
  if (!s) return;
  if (engine::AudioSource* effects = source(fxAudio, Given::fxAudio)) effects->setVolume(s->value());
  prefsOf(world()).set(core::keys::FXVolume, s->value());
}

void UI_AudioManager::GMusicVolumeValueCheck() {
  if (engine::ui::Slider* s = slider(gamemusicVolume, Given::gamemusicVolume))
    prefsOf(world()).set(core::keys::GVolume, s->value());
}

void UI_AudioManager::SoundButtonPress() {
  // Tested before the source and the clip, so a press with the effects off logs nothing about
  // either.
  if (!fxEffects) return;  // the player switched the effects off
  engine::AudioSource* effects = source(fxAudio, Given::fxAudio);
  if (!effects) return;
  if (!buttonClickSound) {
    reportMissing(Given::buttonClickSound);
    return;
  }
  effects->setClip(buttonClickSound);
  effects->play();
}

// --- What the scene forgot -------------------------------------------------------

engine::AudioSource* UI_AudioManager::source(const engine::Ref<engine::AudioSource>& ref, Given field) {
  if (engine::AudioSource* s = ref.get()) return s;
  reportMissing(field);
  return nullptr;
}

engine::ui::Slider* UI_AudioManager::slider(const engine::Ref<engine::ui::Slider>& ref, Given field) {
  if (engine::ui::Slider* s = ref.get()) return s;
  reportMissing(field);
  return nullptr;
}

void UI_AudioManager::reportMissing(Given field) {
  static_assert(std::size(kGiven) == static_cast<std::size_t>(Given::count), "one entry per field the scene gives");
  const auto i = static_cast<std::size_t>(field);
  // reported_ belongs to this manager, so a field still missing in a later menu is logged again by
  // the new manager. Within one manager the bit keeps repeated presses and slider moves from
  // filling the log.
  if (reported_.test(i)) return;
  reported_.set(i);
  engine::Log::error("UI_AudioManager on '" + object().path() + "': " + kGiven[i].name + " is not set; " +
                     kGiven[i].without);
}

}  // namespace presentation
