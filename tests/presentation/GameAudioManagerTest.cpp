// The level's sound as the scene builds it: the volumes start-up takes from
// the store (or the first run's defaults), whether the menu's game-music
// switch lets the looping level music play, the four
// effects on the one effects source and what each does to its looping, the
// effects that start while the listener is paused, and the fields a scene
// forgot to set. Heard through the audio system's record of plays, the
// sources' state and the silent device's mix.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/OperationCall.h"
#include "engine/audio/AudioSystem.h"
#include "presentation/Game_AudioManager.h"
#include "scenes/GameSounds.h"
#include "scenes/LevelAudio.h"
#include "support/WorldFixture.h"

namespace {

using presentation::Game_AudioManager;
using testing::ElementsAre;
using testing::HasSubstr;

class LevelSound : public testing_support::WorldFixture {
 protected:
  // The scene's sound, built as the level scene builds it; `spoil` may take
  // something away before start-up, which runs in the next frame.
  void buildSound(const std::function<void(Game_AudioManager&)>& spoil = {}) {
    build([this, spoil](engine::World& w) {
      manager = &scenes::buildLevelAudio(w);
      if (spoil) spoil(*manager);
    });
  }
  void startSound() {
    buildSound();
    step();
  }
  engine::AudioSource& music() { return *manager->soundsAudio.get(); }
  engine::AudioSource& effects() { return *manager->fxAudio.get(); }
  // The clips a source started, in order.
  std::vector<std::string> played(const engine::AudioSource& source) const {
    std::vector<std::string> out;
    for (const engine::AudioPlay& p : audio.plays())
      if (p.source == source.object().path()) out.push_back(p.clip);
    return out;
  }
  bool mixIsSilent() {
    for (float s : audio.silentDevice()->lastMix())
      if (s != 0.0f) return false;
    return true;
  }
  void call(const std::string& operation) {
    ASSERT_TRUE(engine::OperationCall::parse("Game_AudioManager." + operation).callFirstInstance(world)) << operation;
  }
  void runSeconds(double seconds) { step(static_cast<int>(seconds * 60.0 + 0.5)); }
  core::Prefs stored() { return core::Prefs(prefs); }

  engine::AudioSystem audio{world};
  engine::AddedSystem audioAdded{world, audio, engine::SystemSlot::Audio};
  Game_AudioManager* manager = nullptr;
};

// --- Start-up ----------------------------------------------------------------

struct VolumeCase {
  const char* what;
  std::optional<std::int32_t> firstRun, gMusic;
  std::optional<float> sVolume, fxVolume, gVolume;  // stored before the level starts
  float music, effects;                             // the sources' volumes after start-up
  bool musicPlays;
  std::int32_t firstRunAfter;
};

void PrintTo(const VolumeCase& c, std::ostream* os) { *os << c.what; }

class StartUpVolumes : public LevelSound, public testing::WithParamInterface<VolumeCase> {};

TEST_P(StartUpVolumes, ComeFromTheStoreOrTheFirstRunDefaults) {
  const VolumeCase& c = GetParam();
  if (c.firstRun) stored().set(core::keys::FirstRun, *c.firstRun);
  if (c.gMusic) stored().set(core::keys::gMusic, *c.gMusic);
  if (c.sVolume) stored().set(core::keys::SVolume, *c.sVolume);
  if (c.fxVolume) stored().set(core::keys::FXVolume, *c.fxVolume);
  if (c.gVolume) stored().set(core::keys::GVolume, *c.gVolume);
  startSound();
  EXPECT_FLOAT_EQ(music().volume(), c.music);
  EXPECT_FLOAT_EQ(effects().volume(), c.effects);
  EXPECT_EQ(music().isPlaying(), c.musicPlays);
  EXPECT_EQ(played(music()).size(), c.musicPlays ? 1u : 0u);
  EXPECT_EQ(stored().get(core::keys::FirstRun), c.firstRunAfter);
  // The volume keys and the switch are only ever read here.
  const auto asStored = [](auto v) { return v ? std::optional<platform::PrefValue>(*v) : std::nullopt; };
  EXPECT_EQ(prefs.stored(core::keys::SVolume.name), asStored(c.sVolume));
  EXPECT_EQ(prefs.stored(core::keys::FXVolume.name), asStored(c.fxVolume));
  EXPECT_EQ(prefs.stored(core::keys::GVolume.name), asStored(c.gVolume));
  EXPECT_EQ(prefs.stored(core::keys::gMusic.name), asStored(c.gMusic));
}

// Columns: FirstRun, gMusic; SVolume, FXVolume, GVolume; the music's and the
// effects' volumes, whether the music plays; FirstRun after.
INSTANTIATE_TEST_SUITE_P(
    , StartUpVolumes,
    testing::Values(
        VolumeCase{"first launch, nothing stored", {}, {}, {}, {}, {}, 0.5f, 1.0f, true, 1},
        // No menu has set the game-music switch yet: a new player hears the music.
        VolumeCase{"first launch over stored volumes and switch", 0, 0, 0.2f, 0.3f, 0.4f, 0.5f, 1.0f, true, 1},
        VolumeCase{"a later launch", 1, 1, 0.7f, 0.25f, 1.0f, 0.7f, 0.25f, true, 1},
        VolumeCase{"the game-music slider scales the music", 1, 1, 0.8f, 1.0f, 0.5f, 0.4f, 1.0f, true, 1},
        VolumeCase{"the music slider at 0 silences the level", 1, 1, 0.0f, 0.8f, 1.0f, 0.0f, 0.8f, true, 1},
        VolumeCase{"game music switched off", 1, 0, 0.7f, 0.25f, 1.0f, 0.7f, 0.25f, false, 1},
        VolumeCase{
            "after the first run, a switch never stored is off", 1, {}, 0.7f, 0.25f, 1.0f, 0.7f, 0.25f, false, 1},
        VolumeCase{"FirstRun neither 0 nor 1", 2, 1, 0.7f, 0.25f, 1.0f, 0.7f, 0.25f, true, 2}),
    [](const testing::TestParamInfo<VolumeCase>& caseInfo) { return "case" + std::to_string(caseInfo.index); });

TEST_F(LevelSound, TheLevelMusicStartsAtStartUpAndLoops) {
  buildSound();
  EXPECT_FALSE(Game_AudioManager::Instance) << "not before start-up";
  step();
  EXPECT_EQ(Game_AudioManager::Instance.get(), manager);
  EXPECT_EQ(music().clip(), &scenes::gameClip(scenes::clips::kGameMusic));
  EXPECT_TRUE(music().isPlaying());
  EXPECT_TRUE(music().loop());
  EXPECT_EQ(music().group(), engine::AudioGroup::Music);
  EXPECT_EQ(effects().group(), engine::AudioGroup::Effects);
  runSeconds(music().clip()->seconds() + 0.5);  // past the end of the loop
  EXPECT_TRUE(music().isPlaying());
  EXPECT_FALSE(mixIsSilent());
  EXPECT_THAT(played(music()), ElementsAre("GameMusic")) << "one play, looping, never restarted";
}

TEST_F(LevelSound, MusicStoredAtZeroPlaysSilently) {
  stored().set(core::keys::FirstRun, 1);
  stored().set(core::keys::gMusic, 1);
  stored().set(core::keys::SVolume, 0.0f);
  stored().set(core::keys::FXVolume, 1.0f);
  stored().set(core::keys::GVolume, 1.0f);
  startSound();
  EXPECT_TRUE(music().isPlaying());
  EXPECT_FLOAT_EQ(music().volume(), 0.0f);
  for (int i = 0; i < 30; ++i) {
    step();
    ASSERT_TRUE(mixIsSilent()) << "frame " << i;
  }
}

// --- Effects -----------------------------------------------------------------

TEST_F(LevelSound, EachEffectPlaysItsClipByNameAndSetsTheLoopingItsWay) {
  struct Case {
    const char* operation;
    const char* clip;
    bool loopAfterOff, loopAfterOn;  // the source's looping after it, from off and from on
  };
  const Case cases[] = {{"FailSoundEffects", "Fail", false, true},
                        {"WinSoundEffects", "Win", false, true},
                        {"FireWorksSoundEffects", "FireworkCrackle", true, true},
                        {"ButtonPressSoundEffects", "Click", false, false}};
  startSound();
  for (bool loopBefore : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.operation) + (loopBefore ? ", looping before" : ", not looping before"));
      effects().setLoop(loopBefore);
      audio.clearPlays();
      call(c.operation);
      step();
      EXPECT_THAT(played(effects()), ElementsAre(c.clip));
      EXPECT_EQ(effects().clip()->name, c.clip);
      EXPECT_TRUE(effects().isPlaying());
      EXPECT_EQ(effects().loop(), loopBefore ? c.loopAfterOn : c.loopAfterOff);
      EXPECT_EQ(audio.mixer().playingCount(), 2u) << "the music and this effect, nothing left over";
      EXPECT_TRUE(music().isPlaying()) << "effects never touch the music";
    }
}

TEST_F(LevelSound, AButtonPressAfterTheFireworksClicksOnceAndStopsTheLooping) {
  startSound();
  manager->FireWorksSoundEffects();
  runSeconds(0.5);
  manager->ButtonPressSoundEffects();
  step();
  EXPECT_THAT(played(effects()), ElementsAre("FireworkCrackle", "Click"));
  EXPECT_FALSE(effects().loop());
  runSeconds(0.3);  // the click is under 0.1 s
  EXPECT_FALSE(effects().isPlaying()) << "the click ran out instead of looping";
  EXPECT_EQ(audio.mixer().playingCount(), 1u) << "only the music";
  EXPECT_THAT(played(effects()), ElementsAre("FireworkCrackle", "Click"));
}

TEST_F(LevelSound, WinThenFireworksLeavesOnlyTheFireworksSoundingOnALoop) {
  startSound();
  manager->WinSoundEffects();
  runSeconds(0.5);  // the jingle is under way
  manager->FireWorksSoundEffects();
  step();
  EXPECT_EQ(effects().clip(), manager->fireWorks);
  EXPECT_EQ(audio.mixer().playingCount(), 2u) << "the music and the fireworks: the jingle was replaced";
  runSeconds(3.0);  // past the end of both clips
  EXPECT_TRUE(effects().isPlaying());
  EXPECT_TRUE(effects().loop());
  EXPECT_EQ(audio.mixer().playingCount(), 2u);
  EXPECT_THAT(played(effects()), ElementsAre("Win", "FireworkCrackle"));
}

// The level pauses the listener right after the fail effect starts.
TEST_F(LevelSound, TheFailEffectStartedJustBeforeAPauseIsPlayedAndHeardOnResume) {
  startSound();
  const std::int64_t failFrame = world.time().frame;
  manager->FailSoundEffects();
  audio.setPaused(true);
  runSeconds(3.0);  // longer than the clip: paused, it does not move on
  ASSERT_FALSE(audio.plays().empty());
  EXPECT_EQ(audio.plays().back(), (engine::AudioPlay{failFrame, "Game_AudioManager/Effects", "Fail", false}));
  EXPECT_TRUE(effects().isPlaying());
  EXPECT_TRUE(mixIsSilent());
  audio.setPaused(false);
  step();
  EXPECT_FALSE(mixIsSilent());
  runSeconds(effects().clip()->seconds() + 0.1);
  EXPECT_FALSE(effects().isPlaying()) << "played out once resumed";
}

// --- What the scene forgot -----------------------------------------------------

struct MissingCase {
  const char* field;
  void (*spoil)(Game_AudioManager&);
  const char* operation;  // called after start-up; nullptr: start-up alone
};

class MissingField : public LevelSound, public testing::WithParamInterface<MissingCase> {};

TEST_P(MissingField, IsNamedInAnErrorAndThatPartIsSkipped) {
  const MissingCase& c = GetParam();
  buildSound(c.spoil);
  step();
  if (c.operation) call(c.operation);
  step();
  const auto errors = logTexts(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
  EXPECT_THAT(errors[0], HasSubstr("Game_AudioManager on 'Game_AudioManager'"));
  EXPECT_THAT(errors[0], HasSubstr(std::string(c.field) + " is not set"));
  EXPECT_EQ(Game_AudioManager::Instance.get(), manager);
  EXPECT_EQ(stored().get(core::keys::FirstRun), 1) << "start-up went on";
}

INSTANTIATE_TEST_SUITE_P(
    , MissingField,
    testing::Values(
        MissingCase{"soundsAudio", [](Game_AudioManager& m) { m.soundsAudio.reset(); }, nullptr},
        MissingCase{"gameMusic", [](Game_AudioManager& m) { m.gameMusic = nullptr; }, nullptr},
        MissingCase{"fxAudio", [](Game_AudioManager& m) { m.fxAudio.reset(); }, nullptr},
        MissingCase{"failSound", [](Game_AudioManager& m) { m.failSound = nullptr; }, "FailSoundEffects"},
        MissingCase{"victorySound", [](Game_AudioManager& m) { m.victorySound = nullptr; }, "WinSoundEffects"},
        MissingCase{"fireWorks", [](Game_AudioManager& m) { m.fireWorks = nullptr; }, "FireWorksSoundEffects"},
        MissingCase{"buttonClick", [](Game_AudioManager& m) { m.buttonClick = nullptr; }, "ButtonPressSoundEffects"}),
    [](const testing::TestParamInfo<MissingCase>& caseInfo) { return std::string(caseInfo.param.field); });

TEST_F(LevelSound, AnEffectWithNoEffectsSourceIsNamedAndTheMusicPlaysOn) {
  buildSound([](Game_AudioManager& m) { m.fxAudio.reset(); });
  step();
  engine::Log::clearCapture();
  manager->WinSoundEffects();
  step();
  const auto errors = logTexts(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("fxAudio is not set; the victorySound effect is not played"));
  EXPECT_THAT(played(music()), ElementsAre("GameMusic"));
  EXPECT_EQ(audio.plays().size(), 1u);
}

}  // namespace
