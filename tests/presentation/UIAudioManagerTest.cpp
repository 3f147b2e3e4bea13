// The menu's sound settings as the menu builds them, on the menu's settings
// card: the sliders that store and apply the volumes (and what the next
// level makes of them), the three switches with their marking and what each
// does, how the switches look at a later menu start of the same process, the
// click that the effects switch silences, and the fields a scene forgot.
// Scene 0 is the menu's card with its sound, scene 1 the level's sound; heard
// through the audio system's record of plays and the sources' state.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/Object.h"
#include "engine/OperationCall.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Image.h"
#include "presentation/Game_AudioManager.h"
#include "presentation/Settings.h"
#include "presentation/UI_AudioManager.h"
#include "scenes/LevelAudio.h"
#include "scenes/MenuAudio.h"
#include "scenes/MenuInterface.h"
#include "scenes/MenuSettings.h"
#include "support/WorldFixture.h"

namespace {

using presentation::UI_AudioManager;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr engine::Color kGreen{0, 1, 0, 1}, kRed{1, 0, 0, 1};

class MenuSound : public testing_support::WorldFixture {
 protected:
  // The menu's card with its sound as scene 0 (loaded; start-up runs in the
  // next frame), `spoil` taking something away first; the level's sound as scene 1.
  void buildScenes(const std::function<void(UI_AudioManager&)>& spoil = {}) {
    build([this, spoil](engine::World& w) {
      const scenes::MenuSettingsAreas areas = scenes::buildMenuSettingsAreas(scenes::buildMenuInterface(w));
      manager = &scenes::buildMenuAudio(w, areas.sound);
      if (spoil) spoil(*manager);
    });
    addScene([this](engine::World& w) { level = &scenes::buildLevelAudio(w); });
  }
  void startMenu() {
    buildScenes();
    step();
  }
  // Loads a scene between frames and runs its start-up.
  void startScene(int index) {
    world.loadSceneNow(index);
    step();
  }

  void call(const std::string& operation) {
    ASSERT_TRUE(engine::OperationCall::parse("UI_AudioManager." + operation).callFirstInstance(world)) << operation;
  }
  std::vector<std::string> played(const char* source) const {
    std::vector<std::string> out;
    for (const engine::AudioPlay& p : audio.plays())
      if (p.source == source) out.push_back(p.clip);
    return out;
  }
  engine::AudioSource& music() { return *manager->soundsAudio.get(); }
  engine::AudioSource& effects() { return *manager->fxAudio.get(); }
  core::Prefs stored() { return core::Prefs(prefs); }

  // What a switch shows: its face's sprite and its background's colour, as "on" or "off".
  std::string marking(const engine::ObjectRef& face, const engine::ObjectRef& background) {
    const presentation::Settings& settings = *presentation::Settings::Instance(world);
    const auto& sprite = face->getComponent<engine::ui::Image>()->sprite;
    const engine::Color color = background->getComponent<engine::ui::Image>()->color;
    if (sprite == settings.activeSprite && color == kGreen) return "on";
    if (sprite == settings.inActiveSprite && color == kRed) return "off";
    return "mixed";
  }
  // What the three switches' actions have left: the music, gMusic, the effects.
  std::string sounding() {
    return std::string(music().isPlaying() ? "music" : "-") + "," + std::to_string(stored().get(core::keys::gMusic)) +
           "," + (effects().isPlaying() ? "effects" : "-");
  }
  std::string marks() {
    return marking(manager->mainMusicToggle, manager->mainMusicToggleBG) + "," +
           marking(manager->gameMusicToggle, manager->gameMusicToggleBG) + "," +
           marking(manager->fxToggle, manager->fxToggleBG);
  }

  engine::AudioSystem audio{world};
  engine::AddedSystem audioAdded{world, audio, engine::SystemSlot::Audio};
  UI_AudioManager* manager = nullptr;
  presentation::Game_AudioManager* level = nullptr;
};

// --- Sliders -------------------------------------------------------------------

struct SliderCase {
  const char* what;
  engine::Ref<engine::ui::Slider> UI_AudioManager::*slider;
  float moveTo;
  float sVolume, fxVolume, gVolume;  // stored after the move
  float menuMusic, menuEffects;      // the menu's sources after the move
  float levelMusic, levelEffects;    // the next level's sources
};

void PrintTo(const SliderCase& c, std::ostream* os) { *os << c.what; }

class MenuSliderMoves : public MenuSound, public testing::WithParamInterface<SliderCase> {};

TEST_P(MenuSliderMoves, StoreTheVolumeApplyItAndReachTheNextLevel) {
  const SliderCase& c = GetParam();
  startMenu();  // a first launch: 0.5, 1 and 1
  (manager->*c.slider)->setValue(c.moveTo);
  EXPECT_FLOAT_EQ(stored().get(core::keys::SVolume), c.sVolume);
  EXPECT_FLOAT_EQ(stored().get(core::keys::FXVolume), c.fxVolume);
  EXPECT_FLOAT_EQ(stored().get(core::keys::GVolume), c.gVolume);
  EXPECT_FLOAT_EQ(music().volume(), c.menuMusic);
  EXPECT_FLOAT_EQ(effects().volume(), c.menuEffects);

  startScene(1);
  EXPECT_FLOAT_EQ(level->soundsAudio->volume(), c.levelMusic);
  EXPECT_FLOAT_EQ(level->fxAudio->volume(), c.levelEffects);
  EXPECT_TRUE(level->soundsAudio->isPlaying()) << "at volume 0 the music still runs, unheard";
}

INSTANTIATE_TEST_SUITE_P(
    , MenuSliderMoves,
    testing::Values(
        SliderCase{"music to 0", &UI_AudioManager::soundVolume, 0.0f, 0.0f, 1, 1, 0.0f, 1, 0.0f, 1},
        SliderCase{"music to 0.8", &UI_AudioManager::soundVolume, 0.8f, 0.8f, 1, 1, 0.8f, 1, 0.8f, 1},
        SliderCase{"effects to 0.3", &UI_AudioManager::fxVolume, 0.3f, 0.5f, 0.3f, 1, 0.5f, 0.3f, 0.5f, 0.3f},
        // The game-music slider leaves the menu's own music alone and scales the level's.
        SliderCase{"game music to 0.4", &UI_AudioManager::gamemusicVolume, 0.4f, 0.5f, 1, 0.4f, 0.5f, 1, 0.2f, 1}),
    [](const testing::TestParamInfo<SliderCase>& caseInfo) { return "case" + std::to_string(caseInfo.index); });

// Values outside the sliders' range: a handler run by start-up's setting
// would store the slider's clamped value over them.
TEST_F(MenuSound, StartUpShowsTheStoredVolumesWithoutStoringThemAgain) {
  stored().set(core::keys::FirstRun, 1);
  stored().set(core::keys::SVolume, 1.5f);
  stored().set(core::keys::FXVolume, -0.5f);
  stored().set(core::keys::GVolume, 2.0f);
  startMenu();
  EXPECT_FLOAT_EQ(manager->soundVolume->value(), 1.0f);
  EXPECT_FLOAT_EQ(manager->fxVolume->value(), 0.0f);
  EXPECT_FLOAT_EQ(manager->gamemusicVolume->value(), 1.0f) << "the game-music slider shows GVolume too";
  EXPECT_FLOAT_EQ(music().volume(), 1.0f);
  EXPECT_FLOAT_EQ(effects().volume(), 0.0f);
  EXPECT_FLOAT_EQ(stored().get(core::keys::SVolume), 1.5f);
  EXPECT_FLOAT_EQ(stored().get(core::keys::FXVolume), -0.5f);
  EXPECT_FLOAT_EQ(stored().get(core::keys::GVolume), 2.0f);

  // Attached once start-up is done: the player's moves are stored.
  manager->soundVolume->setValue(0.25f);
  manager->fxVolume->setValue(0.75f);
  manager->gamemusicVolume->setValue(0.5f);
  EXPECT_FLOAT_EQ(stored().get(core::keys::SVolume), 0.25f);
  EXPECT_FLOAT_EQ(stored().get(core::keys::FXVolume), 0.75f);
  EXPECT_FLOAT_EQ(stored().get(core::keys::GVolume), 0.5f);
}

// --- MenuSwitches ------------------------------------------------------------------

TEST_F(MenuSound, TheMainMusicSwitchPressedTwiceStopsThenRestartsTheMusicFromItsStart) {
  startMenu();
  step(60);
  call("mainMusicSwitch");
  EXPECT_FALSE(music().isPlaying());
  step(30);
  EXPECT_EQ(audio.mixer().playingCount(), 0u);
  call("mainMusicSwitch");
  step();
  EXPECT_TRUE(music().isPlaying());
  EXPECT_TRUE(music().loop());
  // play() starts a clip from its first sample: a second start is a restart.
  EXPECT_THAT(played("UI_AudioManager/Music"), ElementsAre("MenuMusic", "MenuMusic"));
}

struct SwitchCase {
  const char* operation;
  engine::ClassWide<bool>* flag;
  engine::ObjectRef UI_AudioManager::*face;
  engine::ObjectRef UI_AudioManager::*background;
};

class MenuSwitches : public MenuSound, public testing::WithParamInterface<SwitchCase> {};

TEST_P(MenuSwitches, EachFlipsItsFlagItsMarkingAndItsActionAlone) {
  const SwitchCase& c = GetParam();
  startMenu();
  call("SoundButtonPress");  // the effects source has a clip for its switch to play
  EXPECT_EQ(marks(), "on,on,on");
  EXPECT_EQ(sounding(), "music,1,effects");

  call(c.operation);
  EXPECT_FALSE(*c.flag);
  EXPECT_EQ(marking(manager->*c.face, manager->*c.background), "off");
  const std::string off = marks(), soundingOff = sounding();
  EXPECT_EQ(std::count(off.begin(), off.end(), 'f'), 2) << "only this switch is off: " << off;

  audio.clearPlays();
  call(c.operation);
  EXPECT_TRUE(*c.flag);
  EXPECT_EQ(marks(), "on,on,on");
  EXPECT_EQ(sounding(), "music,1,effects");
  // Only the switches with a sound play one again, the effects with the clip they had.
  if (c.flag == &UI_AudioManager::mMusic) {
    EXPECT_THAT(played("UI_AudioManager/Music"), ElementsAre("MenuMusic"));
  } else if (c.flag == &UI_AudioManager::fxEffects) {
    EXPECT_THAT(played("UI_AudioManager/Effects"), ElementsAre("Click"));
  } else {
    EXPECT_TRUE(audio.plays().empty());
  }
  EXPECT_NE(soundingOff, sounding()) << "the switch did something when off";
}

INSTANTIATE_TEST_SUITE_P(
    , MenuSwitches,
    testing::Values(SwitchCase{"mainMusicSwitch", &UI_AudioManager::mMusic, &UI_AudioManager::mainMusicToggle,
                               &UI_AudioManager::mainMusicToggleBG},
                    SwitchCase{"gameMusicSwitch", &UI_AudioManager::gMusic, &UI_AudioManager::gameMusicToggle,
                               &UI_AudioManager::gameMusicToggleBG},
                    SwitchCase{"FXEffectsSwitch", &UI_AudioManager::fxEffects, &UI_AudioManager::fxToggle,
                               &UI_AudioManager::fxToggleBG}),
    [](const testing::TestParamInfo<SwitchCase>& caseInfo) { return std::string(caseInfo.param.operation); });

struct LaterStartCase {
  const char* what;
  std::vector<const char*> pressed;  // in the first menu
  const char* marks;                 // at the next menu starts
  bool menuMusic, levelMusic;
};

void PrintTo(const LaterStartCase& c, std::ostream* os) { *os << c.what; }

class MenuLaterStart : public MenuSound, public testing::WithParamInterface<LaterStartCase> {};

TEST_P(MenuLaterStart, ShowsTheSwitchesAsTheyWereLeftAndTheLevelFollowsTheGameMusic) {
  const LaterStartCase& c = GetParam();
  startMenu();
  for (const char* operation : c.pressed) call(operation);
  const int gMusic = stored().get(core::keys::gMusic);
  for (int start = 2; start <= 3; ++start) {  // flipping would show the third start differently from the second
    SCOPED_TRACE("menu start " + std::to_string(start));
    audio.clearPlays();
    startScene(0);
    EXPECT_EQ(marks(), c.marks);
    EXPECT_EQ(music().isPlaying(), c.menuMusic);
    EXPECT_EQ(played("UI_AudioManager/Music").size(), c.menuMusic ? 1u : 0u);
    EXPECT_EQ(stored().get(core::keys::gMusic), gMusic) << "written to match the switch";
  }
  startScene(1);
  EXPECT_EQ(level->soundsAudio->isPlaying(), c.levelMusic);
  EXPECT_EQ(played("Game_AudioManager/Music").size(), c.levelMusic ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    , MenuLaterStart,
    testing::Values(
        LaterStartCase{"nothing pressed", {}, "on,on,on", true, true},
        LaterStartCase{"menu music off", {"mainMusicSwitch"}, "off,on,on", false, true},
        LaterStartCase{"game music off", {"gameMusicSwitch"}, "on,off,on", true, false},
        LaterStartCase{"game music off and on", {"gameMusicSwitch", "gameMusicSwitch"}, "on,on,on", true, true},
        LaterStartCase{"effects off", {"FXEffectsSwitch"}, "on,on,off", true, true},
        LaterStartCase{
            "all off", {"mainMusicSwitch", "gameMusicSwitch", "FXEffectsSwitch"}, "off,off,off", false, false}),
    [](const testing::TestParamInfo<LaterStartCase>& caseInfo) { return "case" + std::to_string(caseInfo.index); });

// --- The click -----------------------------------------------------------------

TEST_F(MenuSound, TheEffectsSwitchSilencesTheClickUntilItIsOnAgain) {
  startMenu();
  engine::ui::Button& effectsSwitch = *manager->fxToggleBG->getComponent<engine::ui::Button>();
  effects().setLoop(true);  // the click leaves looping as it finds it
  effectsSwitch.press();    // off, and its own click is not heard
  manager->SoundButtonPress();
  step(10);
  EXPECT_TRUE(played("UI_AudioManager/Effects").empty());
  EXPECT_FALSE(effects().isPlaying());

  effectsSwitch.press();  // on, with a click
  EXPECT_THAT(played("UI_AudioManager/Effects"), ElementsAre("Click"));
  manager->SoundButtonPress();
  EXPECT_THAT(played("UI_AudioManager/Effects"), ElementsAre("Click", "Click"));
  EXPECT_TRUE(effects().loop());
}

// --- What the scene forgot -----------------------------------------------------

struct MenuMissingCase {
  const char* field;
  void (*spoil)(UI_AudioManager&);
  const char* operation;  // called twice after start-up
};

class MenuMissingField : public MenuSound, public testing::WithParamInterface<MenuMissingCase> {};

TEST_P(MenuMissingField, IsNamedOnceAndTheRestWorks) {
  const MenuMissingCase& c = GetParam();
  buildScenes(c.spoil);
  step();
  call(c.operation);
  call(c.operation);
  step();
  const auto errors = logTexts(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
  EXPECT_THAT(errors[0], HasSubstr("UI_AudioManager on 'UI_AudioManager': " + std::string(c.field) + " is not set"));
  EXPECT_EQ(UI_AudioManager::Instance.get(), manager);
  EXPECT_EQ(stored().get(core::keys::FirstRun), 1) << "start-up went on";
  EXPECT_TRUE(UI_AudioManager::gMusic) << "the switches went on";
}

INSTANTIATE_TEST_SUITE_P(
    , MenuMissingField,
    testing::Values(
        MenuMissingCase{"soundsAudio", [](UI_AudioManager& m) { m.soundsAudio.reset(); }, "mainMusicSwitch"},
        MenuMissingCase{"fxAudio", [](UI_AudioManager& m) { m.fxAudio.reset(); }, "SoundButtonPress"},
        MenuMissingCase{"musicClip", [](UI_AudioManager& m) { m.musicClip = nullptr; }, "mainMusicSwitch"},
        MenuMissingCase{"buttonClickSound", [](UI_AudioManager& m) { m.buttonClickSound = nullptr; },
                        "SoundButtonPress"},
        MenuMissingCase{"soundVolume", [](UI_AudioManager& m) { m.soundVolume.reset(); }, "SoundsVolumeValueCheck"},
        MenuMissingCase{"fxVolume", [](UI_AudioManager& m) { m.fxVolume.reset(); }, "FXVolumeValueCheck"},
        MenuMissingCase{"gamemusicVolume", [](UI_AudioManager& m) { m.gamemusicVolume.reset(); },
                        "GMusicVolumeValueCheck"},
        MenuMissingCase{"mainMusicToggle", [](UI_AudioManager& m) { m.mainMusicToggle.reset(); }, "mainMusicSwitch"},
        MenuMissingCase{"fxToggleBG", [](UI_AudioManager& m) { m.fxToggleBG.reset(); }, "FXEffectsSwitch"}),
    [](const testing::TestParamInfo<MenuMissingCase>& caseInfo) { return std::string(caseInfo.param.field); });

}  // namespace
