#pragma once
// Runs curbside-soak-writer on a store file, straight from the test (no
// shell, so a kill reaches the writer itself), reads the lines it prints, and
// kills it with SIGKILL when the test says.
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace soak {

struct WriterRun {
  std::vector<std::string> lines;  // every whole line printed before it ended
  bool killed = false;             // ended by the test's SIGKILL
  int status = 0;                  // waitpid's status
  std::string problem;             // why the run went wrong, if it did (could not start, stalled)
};

// Called with each line as it comes and the count so far; true kills the
// writer there.
using LineWatch = std::function<bool(const std::string& line, std::size_t count)>;

// Starts the writer on `store` and kills it at `killAfter` from the start, or
// at the line `watch` picks, whichever comes first. Lines still in the pipe
// after the kill were printed before it, and are read too.
WriterRun runWriter(const std::filesystem::path& store, std::chrono::microseconds killAfter, const LineWatch& watch);

// The writer's program, built with the tests.
const char* writerProgram();

}  // namespace soak
