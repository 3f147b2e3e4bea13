#pragma once
// The command line of `curbside`, the game in a window, read and checked into
// its options before anything starts: a bad value ends the program with a
// line naming the option.
#include <cstdint>
#include <optional>

#include "services/SimulatedAdWorker.h"

namespace app {

struct GameOptions {
  int fpsCap = 60;                    // most frames a second when vertical sync does not hold them; 0: no cap
  int startScene = 0;                 // the build index to start in
  int car = -1;                       // the car to store as the player's first; -1: the stored one
  int level = 0;                      // the level to store and start in; 0: none
  bool autopilot = false;             // drive each level the run loads along its reference route
  services::SimulatedAdSettings ads;  // its seed is this launch's unless adSeed says
  std::optional<std::uint32_t> adSeed;
};

// The options; nullopt when the program is to end here with `status`: 0
// after --help or --version (printed), otherwise after a bad argument (named
// on standard error).
std::optional<GameOptions> readGameCommandLine(int argc, const char* const* argv, int& status);

}  // namespace app
