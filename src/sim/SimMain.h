#pragma once
// curbside-sim: the game headless, driven from the command line.
#include "host/HostOptions.h"

namespace sim {

// The scenes of the run's host (the game's by default); see host::SceneSetup.
using SceneSetup = host::SceneSetup;

// Exit status: 0 the run finished, 2 a bad argument, 1 the game failed to
// start. The report goes to standard output, errors to standard error. Tests
// may pass scenes of their own instead of the game's.
int simMain(int argc, const char* const* argv);
int simMain(int argc, const char* const* argv, const SceneSetup& addScenes);

}  // namespace sim
