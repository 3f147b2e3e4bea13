// Command lines the fuzz tests found refused badly, each now refused with one
// line that names what was wrong.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameCommandLine.h"
#include "sim/SimCommandLine.h"

namespace {

struct Refusal {
  std::vector<const char*> argv;  // after the program's name
  const char* named;              // what the message must hold
};

// The message on standard error, and the status, of reading `args`.
template <class Read>
std::string refusedWith(const char* program, const std::vector<const char*>& args, Read read, int& status) {
  std::vector<const char*> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  argv.push_back(nullptr);
  std::ostringstream err, out;
  std::streambuf* oldErr = std::cerr.rdbuf(err.rdbuf());
  std::streambuf* oldOut = std::cout.rdbuf(out.rdbuf());
  const bool wasRead = read(static_cast<int>(argv.size() - 1), argv.data(), status);
  std::cerr.rdbuf(oldErr);
  std::cout.rdbuf(oldOut);
  return wasRead ? std::string("(read)") : err.str();
}

TEST(CommandLineRefusals, TheSimulatorSaysWhatWasWrongOnOneLine) {
  const Refusal cases[] = {
      {{"--", "run"}, "the subcommand 'run' is missing"},  // "run" after "--" is no subcommand
      {{"run", ""}, "not options of run: \"\""},           // an empty argument is shown, quoted
      {{"run", "--frames", "3", "x y"}, "\"x y\""},
      {{"run", "--scene", "1\n2"}, "--scene 1?2"},  // a newline in a value does not split the line
  };
  for (const Refusal& c : cases) {
    int status = -1;
    const std::string err = refusedWith(
        "curbside-sim", c.argv,
        [](int argc, const char* const* argv, int& s) { return sim::readCommandLine(argc, argv, s).has_value(); },
        status);
    SCOPED_TRACE(c.named);
    EXPECT_EQ(status, 2);
    EXPECT_NE(err.find(c.named), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
  }
}

TEST(CommandLineRefusals, TheGameRefusesNumbersThatAreNotFiniteAndShowsEmptyArguments) {
  const Refusal cases[] = {
      {{"--ad-fill", "nan"}, "--ad-fill"},  // NaN passes a range, compared false both ways
      {{"--ad-fill", "-nan"}, "--ad-fill"},      {{"--ad-latency", "nan"}, "--ad-latency"},
      {{"--ad-latency", "inf"}, "--ad-latency"}, {{""}, "not options of the game: \"\""},
  };
  for (const Refusal& c : cases) {
    int status = 0;
    const std::string err = refusedWith(
        "curbside", c.argv,
        [](int argc, const char* const* argv, int& s) { return app::readGameCommandLine(argc, argv, s).has_value(); },
        status);
    SCOPED_TRACE(c.named);
    EXPECT_NE(status, 0);
    EXPECT_NE(err.find(c.named), std::string::npos) << err;
  }
}

}  // namespace
