#pragma once
// The window game's route driver for its command line: the plain autopilot,
// or with --as-player the human-like driver seeded by --driver-seed, as the
// simulator builds its own. Apart from curbside_main so that a test can see
// which one the options make without a window.
#include "app/GameCommandLine.h"
#include "level/RouteDriver.h"

namespace app {

inline level::RouteDriver routeDriverFor(const GameOptions& options) {
  return options.asPlayer ? level::RouteDriver(options.driverSeed) : level::RouteDriver();
}

}  // namespace app
