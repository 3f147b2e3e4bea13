#pragma once
// The command line of `curbside-sim`, read and checked into RunOptions.
#include <optional>

#include "sim/SimOptions.h"

namespace sim {

// The options of `run`; nullopt when the program is to end here, with
// `status` its exit status: 0 after --help or --version (printed), 2 after a
// bad argument (named in one line on standard error).
std::optional<RunOptions> readCommandLine(int argc, const char* const* argv, int& status);

}  // namespace sim
