#pragma once
// The game's sounds, made in code at start-up: short soft effects and two
// seamless music loops. Nothing is read from disk. Every clip keeps its peak
// under full scale, the one-shots start and end in silence (no click), and
// the loops end where they begin, so that they repeat without a seam.
#include <initializer_list>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace scenes {

namespace clips {
inline constexpr std::string_view kClick = "Click";                      // a button press
inline constexpr std::string_view kWin = "Win";                          // a rising bell jingle
inline constexpr std::string_view kFail = "Fail";                        // a falling, sighing sting
inline constexpr std::string_view kFireworkPop = "FireworkPop";          // a soft thump and hiss
inline constexpr std::string_view kFireworkCrackle = "FireworkCrackle";  // sparkling crackle
inline constexpr std::string_view kMenuMusic = "MenuMusic";              // calm loop, 8 s
inline constexpr std::string_view kGameMusic = "GameMusic";              // lively loop, 7.5 s
}  // namespace clips

engine::AudioClip synthesizeClick();
engine::AudioClip synthesizeWin();
engine::AudioClip synthesizeFail();
engine::AudioClip synthesizeFireworkPop();
engine::AudioClip synthesizeFireworkCrackle();
engine::AudioClip synthesizeMenuMusic();
engine::AudioClip synthesizeGameMusic();

// Every clip above, into the library under its name.
void synthesizeGameClips(engine::ClipLibrary& library);

// The game's one library of every clip above, made on the first call (from
// any thread; later callers wait for it and share it) and kept until the
// program ends, so that it outlives every audio system that plays its clips.
// Scenes take their clips from here by name: a world built for each test or
// each scene load costs no synthesis.
const engine::ClipLibrary& gameClips();
// One clip of the game by name, made on its first call and kept until the
// program ends. A scene takes only what it plays this way: the level scene
// never pays for the menu's music. Throws engine::ProgrammerError for a name
// that is no clip of the game.
const engine::AudioClip& gameClip(std::string_view name);
// Starts making the named clips on a thread of their own, so that a scene
// built a step per frame in the background does not stall a frame on them:
// its later gameClip() calls find them made, or wait for the rest. Clips made
// already cost nothing; the thread is joined when the program ends.
void prepareGameClips(std::initializer_list<std::string_view> names);
// Whether the named clip is made already, so that taking it would not wait.
// Throws engine::ProgrammerError for a name that is no clip of the game.
bool gameClipMade(std::string_view name);

}  // namespace scenes
