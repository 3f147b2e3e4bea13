#pragma once
// The numbers the whole game is built around, said once: the scenes in build
// order, how many levels there are and how many cars the garage holds. The
// level files, the car catalogue, the level controller, the scene list and
// the command lines all take them from here.
namespace core {

inline constexpr int kMenuScene = 0;    // the menu: garage, level selection
inline constexpr int kLevelScene = 1;   // "Game": the level being played
inline constexpr int kLevelCount = 45;  // levels 1 to 45
inline constexpr int kCarCount = 8;     // cars 0 to 7, in garage order

}  // namespace core
