#pragma once
// The game's sounds, made in code at start-up: short soft effects and two
// seamless music loops. Nothing is read from disk. Every clip keeps its peak
// under full scale, the one-shots start and end in silence (no click), and
// the loops end where they begin, so that they repeat without a seam.
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace clips {
inline constexpr std::string_view kClick = "Click";                      // a button press
inline constexpr std::string_view kWin = "Win";                          // a rising bell jingle
inline constexpr std::string_view kFail = "Fail";                        // a falling, sighing sting
inline constexpr std::string_view kFireworkPop = "FireworkPop";          // a soft thump and hiss
inline constexpr std::string_view kFireworkCrackle = "FireworkCrackle";  // sparkling crackle
inline constexpr std::string_view kMenuMusic = "MenuMusic";              // calm loop, 8 s
inline constexpr std::string_view kGameMusic = "GameMusic";              // lively loop, 7.5 s
}  // namespace clips

AudioClip synthesizeClick();
AudioClip synthesizeWin();
AudioClip synthesizeFail();
AudioClip synthesizeFireworkPop();
AudioClip synthesizeFireworkCrackle();
AudioClip synthesizeMenuMusic();
AudioClip synthesizeGameMusic();

// Every clip above, into the library under its name.
void synthesizeGameClips(ClipLibrary& library);

}  // namespace engine
