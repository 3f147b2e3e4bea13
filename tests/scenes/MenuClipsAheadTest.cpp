// The menu's music and click made on a thread at launch: sample for sample
// the clips made in line, and a menu built while the thread is still at work
// waits for them and plays them.
//
// Each case runs in a fresh copy of this test program (a death test run
// "threadsafe" starts the program again for that one case): in this one,
// another test may have made the clips in line already, and then no thread
// would make anything.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "host/GameHost.h"
#include "presentation/UI_AudioManager.h"
#include "scenes/GameScenes.h"
#include "scenes/GameSounds.h"
#include "scenes/MenuAudio.h"

namespace {

using scenes::clips::kClick;
using scenes::clips::kMenuMusic;

// What went wrong, or nothing; the case's objects are gone when it returns.
using Case = std::string (*)();

// Runs the case in this process (the fresh copy) and ends it: 0 when it held.
[[noreturn]] void runAndExit(Case test) {
  const std::string failure = test();
  if (!failure.empty()) std::cerr << failure << "\n";
  std::exit(failure.empty() ? 0 : 1);
}

std::string clipsStartedNotMade() {
  if (scenes::gameClipMade(kMenuMusic)) return "the menu music was made before the thread was asked for it";
  scenes::prepareMenuClips();
  if (scenes::gameClipMade(kMenuMusic)) return "the menu music was made at once, not on the thread";
  return {};
}

std::string threadMadeClipsAreTheInLineOnes() {
  if (std::string premise = clipsStartedNotMade(); !premise.empty()) return premise;
  // Nobody takes them meanwhile: only the thread can make them.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!(scenes::gameClipMade(kMenuMusic) && scenes::gameClipMade(kClick))) {
    if (std::chrono::steady_clock::now() > deadline) return "the thread did not make the menu's clips in 60 s";
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (scenes::gameClip(kMenuMusic).pcm != scenes::synthesizeMenuMusic().pcm)
    return "the menu music made on the thread differs from the one made in line";
  if (scenes::gameClip(kClick).pcm != scenes::synthesizeClick().pcm)
    return "the click made on the thread differs from the one made in line";
  return {};
}

std::string aMenuBuiltBeforeTheClipsAreMadePlaysThem() {
  if (std::string premise = clipsStartedNotMade(); !premise.empty()) return premise;
  host::GameHost game;  // the game's scenes, the in-memory store, a silent device
  game.world().loadSceneNow(scenes::kMenuScene);
  game.world().frame(engine::World::kHeadlessStep);  // the audio manager's start-up plays the music
  const presentation::UI_AudioManager* manager = presentation::UI_AudioManager::Instance.get();
  if (!manager) return "the menu has no audio manager";
  const engine::AudioSource* music = manager->soundsAudio.get();
  if (!music || !music->isPlaying() || !music->clip()) return "the menu music does not play";
  if (music->clip()->pcm != scenes::synthesizeMenuMusic().pcm)
    return "the menu plays music that is not the whole menu music";
  if (!manager->buttonClickSound || manager->buttonClickSound->pcm != scenes::synthesizeClick().pcm)
    return "the menu's click is not the whole click";
  bool heard = false;
  for (const engine::AudioPlay& p : game.systems().audio.plays())
    heard = heard || (p.clip == "MenuMusic" && p.source == "UI_AudioManager/Music" && p.loop);
  if (!heard) return "the music's start is not among the sounds played";
  return {};
}

class MenuClipsAhead : public testing::Test {
 protected:
  MenuClipsAhead() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(MenuClipsAhead, TheThreadMakesTheSameSamplesAsTheMakingInLine) {
  EXPECT_EXIT(runAndExit(threadMadeClipsAreTheInLineOnes), testing::ExitedWithCode(0), "");
}

TEST_F(MenuClipsAhead, AMenuBuiltBeforeTheyAreReadyWaitsForThemAndPlaysThem) {
  EXPECT_EXIT(runAndExit(aMenuBuiltBeforeTheClipsAreMadePlaysThem), testing::ExitedWithCode(0), "");
}

}  // namespace
