// bench/bench-window's command line: it is read before anything starts, so
// these runs need no X server and take milliseconds. The measurement itself
// runs from `make bench-window`, never here.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/RunProgram.h"

namespace {

std::string script() {
  // The assets path must come without a trailing slash: parent_path() would then drop only the
  // slash, and bench/ would be looked for inside the assets.
  return (std::filesystem::path(CURBSIDE_SOURCE_ASSETS).parent_path() / "bench" / "bench-window").string();
}

TEST(BenchWindowScript, ItsHelpNamesEveryFigureAndOption) {
  const testing_support::ProgramResult help = testing_support::runCommand(script() + " --help");
  EXPECT_EQ(help.status, 0) << help.err;
  // The words are sought in the program's output alone, so help written to the error stream would
  // not pass.
  for (const char* word : {"--peer", "--runs", "--settle", "--window", "start_to_first_frame_s", "rss_peak_mb",
                           "rss_above_glx_mb", "cpu_pct", "fps", "installed_mib", "level10"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
}

TEST(BenchWindowScript, ABadArgumentIsRefusedByNameBeforeAnythingRuns) {
  // Each row pairs the arguments, pasted as they stand into the command line, with the part of the
  // error text that must name the culprit.
  const struct {
    const char* args;
    const char* named;
  } cases[] = {
      {"--runs 0", "--runs '0'"},
      {"--runs two", "--runs 'two'"},
      {"--settle -1", "--settle '-1'"},
      {"--settle 1s", "--settle '1s'"},
      {"--window 0", "--window '0'"},
      {"--timeout 0.0", "--timeout '0.0'"},
      {"--size 1280", "--size '1280'"},
      {"--peer", "--peer needs a value"},
      {"--peer --runs 2", "--peer needs a value"},  // the next option is no command
      {"--peer ' '", "--peer needs a command"},
      {"--peer /nonexistent/program", "no program '/nonexistent/program'"},
      {"--build /nonexistent/build", "no build folder /nonexistent/build"},
      {"--frobnicate", "unknown argument '--frobnicate'"},
      {"--runs 1 extra", "unknown argument 'extra'"},
  };
  for (const auto& c : cases) {
    const testing_support::ProgramResult r = testing_support::runCommand(script() + " " + c.args);
    SCOPED_TRACE(c.args);
    // Exactly 2, so a script that fails for some other reason with another status does not pass as
    // a refusal. Checks are EXPECT, not ASSERT, so one bad row does not hide the rest.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
}

}  // namespace
