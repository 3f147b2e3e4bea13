// The menu's sound in the whole menu scene, as a player first meets it: the
// first launch's volumes, music and switches, the Sound section's controls,
// and the click that every button of the menu gives.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "presentation/Settings.h"
#include "presentation/UI_AudioManager.h"
#include "scenes/GameSounds.h"
#include "support/MenuSceneFixture.h"

namespace {

using presentation::UI_AudioManager;
using testing::ElementsAre;

class MenuAudio : public testing_support::MenuSceneFixture {
 protected:
  UI_AudioManager& audio() { return *UI_AudioManager::Instance.get(); }
  // The clicks the menu's effects source started since the last clearPlays().
  int clicks() const {
    int n = 0;
    for (const engine::AudioPlay& p : runtime.audio.plays())
      if (p.source == "UI_AudioManager/Effects" && p.clip == "Click") ++n;
    return n;
  }
  static void collectButtons(engine::Object& object, std::vector<engine::ui::Button*>& out) {
    if (auto* button = object.getComponent<engine::ui::Button>()) out.push_back(button);
    for (engine::Object* child : object.children()) collectButtons(*child, out);
  }
};

TEST_F(MenuAudio, TheFirstLaunchPlaysTheMusicAtHalfVolumeWithEverySwitchOn) {
  startMenu();  // a fresh store
  ASSERT_TRUE(UI_AudioManager::Instance);
  EXPECT_FLOAT_EQ(audio().soundVolume->value(), 0.5f);
  EXPECT_FLOAT_EQ(audio().fxVolume->value(), 1.0f);
  EXPECT_FLOAT_EQ(audio().gamemusicVolume->value(), 1.0f);

  engine::AudioSource& music = *audio().soundsAudio.get();
  EXPECT_TRUE(music.isPlaying());
  EXPECT_FLOAT_EQ(music.volume(), 0.5f);
  EXPECT_TRUE(music.loop());
  EXPECT_EQ(music.clip(), &scenes::gameClip(scenes::clips::kMenuMusic));
  EXPECT_EQ(music.group(), engine::AudioGroup::Music);
  EXPECT_EQ(audio().fxAudio->group(), engine::AudioGroup::Effects);
  EXPECT_THAT(runtime.audio.plays(), ElementsAre(engine::AudioPlay{1, "UI_AudioManager/Music", "MenuMusic", true}));

  EXPECT_FLOAT_EQ(stored().get(core::keys::SVolume), 0.5f);
  EXPECT_FLOAT_EQ(stored().get(core::keys::FXVolume), 1.0f);
  EXPECT_FLOAT_EQ(stored().get(core::keys::GVolume), 1.0f);
  EXPECT_EQ(stored().get(core::keys::FirstRun), 1);
  EXPECT_EQ(stored().get(core::keys::gMusic), 1);

  const presentation::Settings& settings = *presentation::Settings::Instance(world);
  const struct {
    const char* row;
    const engine::ObjectRef &face, &background;
    bool flag;
  } switches[] = {{"MenuMusic", audio().mainMusicToggle, audio().mainMusicToggleBG, UI_AudioManager::mMusic},
                  {"GameMusic", audio().gameMusicToggle, audio().gameMusicToggleBG, UI_AudioManager::gMusic},
                  {"Effects", audio().fxToggle, audio().fxToggleBG, UI_AudioManager::fxEffects}};
  for (const auto& s : switches) {
    SCOPED_TRACE(s.row);
    EXPECT_TRUE(s.flag);
    EXPECT_EQ(s.face->getComponent<engine::ui::Image>()->sprite, settings.activeSprite);
    EXPECT_EQ(s.background->getComponent<engine::ui::Image>()->color, (engine::Color{0, 1, 0, 1}));
    // On the settings card's Sound section, under its own row.
    EXPECT_EQ(s.background->path(), "Canvas/SettingsPanel/Sound/" + std::string(s.row) + "/Switch");
  }
  EXPECT_TRUE(logTexts(engine::LogLevel::Error).empty()) << testing::PrintToString(logTexts(engine::LogLevel::Error));
  EXPECT_TRUE(logTexts(engine::LogLevel::Warning).empty())
      << testing::PrintToString(logTexts(engine::LogLevel::Warning));
}

// Pressed one after another, as the interface presses them: each press is
// one click, whichever builder made the button, before the sound or after it.
TEST_F(MenuAudio, EveryButtonOfTheMenuClicksOncePerPress) {
  startMenu();
  std::vector<engine::ui::Button*> buttons;
  collectButtons(*scene.ui.canvas.get(), buttons);
  ASSERT_GT(buttons.size(), 45u) << "the level buttons alone are 45";
  const engine::ui::Button* effectsSwitch = audio().fxToggleBG->getComponent<engine::ui::Button>();
  for (engine::ui::Button* button : buttons) {
    if (button == effectsSwitch) continue;  // it silences the click: its own test has it
    SCOPED_TRACE(button->object().path());
    runtime.audio.clearPlays();
    button->press();
    EXPECT_EQ(clicks(), 1);
  }
}

}  // namespace
