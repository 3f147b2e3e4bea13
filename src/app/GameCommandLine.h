#pragma once
// The command line of `curbside`, the game in a window, read and checked into
// its options before anything starts: a bad value ends the program with a
// line naming the option.
#include <cstdint>
#include <optional>
#include <string>

#include "services/SimulatedAdWorker.h"

namespace app {

struct WindowSize {
  int width = 0, height = 0;
  bool operator==(const WindowSize&) const = default;
};

// The smallest and largest window --size accepts, on either side: below the
// least the interface cannot be read, above the most no display exists.
inline constexpr int kLeastWindowSide = 320;
inline constexpr int kMostWindowSide = 16384;

// "1280x720" as a size; nullopt with the reason in `why` (junk, a side of 0
// or below, or outside kLeastWindowSide..kMostWindowSide).
std::optional<WindowSize> parseWindowSize(const std::string& text, std::string& why);

// A seed as --driver-seed takes it: a whole number 0..4294967295 in digits
// alone; nullopt with the reason in `why`.
std::optional<std::uint32_t> parseDriverSeed(const std::string& text, std::string& why);

struct GameOptions {
  int fpsCap = 60;                    // most frames a second when vertical sync does not hold them; 0: no cap
  int startScene = 0;                 // the build index to start in
  int car = -1;                       // the car to store as the player's first; -1: the stored one
  int level = 0;                      // the level to store and start in; 0: none
  bool autopilot = false;             // drive each level the run loads along its reference route
  services::SimulatedAdSettings ads;  // its seed is this launch's unless adSeed says
  std::optional<std::uint32_t> adSeed;
  // --fullscreen / --windowed: this run's window, over the kept choice
  // (which they leave as it is); nullopt: the kept choice.
  std::optional<bool> fullscreen;
  // --size WxH: the window's size in window pixels; nullopt: the game's own.
  std::optional<WindowSize> windowSize;
  // --as-player (only with --autopilot): a human-like driver at the wheel
  // instead (level/HumanDriver.h), seeded by --driver-seed; the default seed
  // is the simulator's, so both front ends drive a level the same way.
  bool asPlayer = false;
  std::uint32_t driverSeed = 1;
};

// The options; nullopt when the program is to end here with `status`: 0
// after --help or --version (printed), otherwise after a bad argument (named
// on standard error).
std::optional<GameOptions> readGameCommandLine(int argc, const char* const* argv, int& status);

}  // namespace app
