#pragma once
// curbside-sim: the game headless, driven from the command line.
#include <functional>

#include "engine/World.h"

namespace sim {

using SceneSetup = std::function<void(engine::World&)>;

// Exit status: 0 the run finished, 2 a bad argument, 1 the game failed to
// start. The report goes to standard output, errors to standard error. Tests
// may pass scenes of their own instead of the game's.
int simMain(int argc, const char* const* argv);
int simMain(int argc, const char* const* argv, const SceneSetup& addScenes);

}  // namespace sim
