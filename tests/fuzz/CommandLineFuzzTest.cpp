// Spoiled command lines, for the simulator and for the game: every mutation
// of a valid command line either is read or ends the program with one line
// that names the option at fault; nothing crashes, throws or hangs.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameCommandLine.h"
#include "core/GameShape.h"
#include "fuzz/FuzzRun.h"
#include "sim/SimCommandLine.h"

namespace {

using fuzz::Args;

// Feeds spoiled command lines to the readers of two programs and judges how each one ends. Both
// halves have the same shape: valid lines to start from, junk arguments to mix in, and a check
// that returns an empty string when the outcome is allowed or a sentence on what went wrong. The
// check builds an argv, holds back the standard streams, calls the reader, and judges its options,
// status and error text. The simulator is held to status 2 and one prefixed line; the game may end
// with another status and wording, but its options are checked for range.
constexpr std::uint32_t kSeed = 20261227;
constexpr std::uint32_t kInputs = 10000;

// What a program writes on its standard streams while it reads its command
// line, kept instead of shown.
class CapturedStreams {
 public:
  // rdbuf swaps in the new buffer and returns the old one, which is kept for the destructor.
  CapturedStreams() : out_(std::cout.rdbuf(outText_.rdbuf())), err_(std::cerr.rdbuf(errText_.rdbuf())) {}
  // Runs before the string streams are destroyed, so std::cout and std::cerr are not left pointing
  // at a buffer that is gone, even when the reader throws.
  ~CapturedStreams() {
    std::cout.rdbuf(out_);
    std::cerr.rdbuf(err_);
  }
  CapturedStreams(const CapturedStreams&) = delete;
  CapturedStreams& operator=(const CapturedStreams&) = delete;
  std::string err() const { return errText_.str(); }

 private:
  // Declared before the saved pointers because members are initialised in this order, and the
  // pointers' initialisers already use both streams.
  std::ostringstream outText_, errText_;
  std::streambuf* out_;
  std::streambuf* err_;
};

// The pointers borrow the text of program and args, so args must outlive the result and stay
// unchanged. Two arguments give four entries, the last a null; callers pass size() - 1, here 3, as
// argc.
std::vector<const char*> argvOf(const char* program, const Args& args) {
  std::vector<const char*> argv{program};
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  return argv;
}

bool asksForHelpOrVersion(const Args& args) {
  for (const std::string& a : args)
    if (a == "--help" || a == "-h" || a == "--version") return true;
  return false;
}

// Whether the message names one of the options, or quotes one of the
// arguments given (an unknown one, or a value where none belongs).
bool namesTheFault(const std::string& message, const std::vector<std::string>& options, const Args& args) {
  for (const std::string& o : options)
    if (message.find(o) != std::string::npos) return true;
  // An empty argument would be found in any message, so its quoted form "" is looked for instead.
  for (const std::string& a : args)
    if (message.find(a.empty() ? "\"\"" : a) != std::string::npos) return true;
  return false;
}

// --- The simulator -----------------------------------------------------------

const std::vector<std::string> kSimOptions = {"--scene", "--prefs", "--set", "--frames",     "--seconds",
                                              "--call",  "--drive", "--key", "--screenshot", "--size",
                                              "--seed",  "--until", "--ads", "--autopilot",  "run"};

// The command lines of the README and the tests, each valid.
const std::vector<Args> kSimLines = {
    {"run", "--set", "Skip=2", "--frames", "3"},
    {"run", "--set", "LevelPassed=4", "--call", "10:UIManager.SelectLevel(3)", "--frames", "240"},
    {"run", "--scene", "1", "--set", "Level=3", "--set", "PlayerCar=2", "--drive", "0:1,0,0", "--frames", "120"},
    {"run", "--scene", "1", "--set", "Level=3", "--autopilot", "--seconds", "120", "--until", "complete"},
    {"run", "--scene", "1", "--set", "Level=12", "--key", "200:Escape", "--frames", "210"},
    {"run", "--scene", "1", "--set", "Level=3", "--ads", "osprey.rewarded=ready", "--set", "Reward=cash", "--call",
     "1300:GamePlayRewardChecker.Rewarded", "--seconds", "30"},
    {"run", "--screenshot", "1:out.png"},
    {"run", "--set", "Privacy=1", "--set", "Currency=1250", "--ads", "kestrel.banner=ready,kestrel.rewarded=ready",
     "--frames", "420", "--size", "1280x720", "--screenshot", "419:menu.png"},
    {"run", "--prefs", "fuzz-never-written.db", "--seed", "7", "--until", "scene=1", "--key", "10:Up:60", "--frames",
     "100", "--ads", "kestrel.image=ready,osprey.rewarded.result=skipped"},
};

// Arguments the mutations put in: values out of range, huge, negative or
// empty; operations, keys and keys of the store that do not exist; folders
// that cannot hold a screenshot.
const Args kSimJunk = {"--frames",
                       "-1",
                       "99999999999999999999999",
                       "--seconds",
                       "1e300",
                       "nan",
                       "-0",
                       "",
                       "--call",
                       "5:Junk.Operation()",
                       "5:UIManager.NoSuchOperation(1)",
                       "0:UIManager.SelectLevel(3)",
                       "5:UIManager.SelectLevel(",
                       "5:.()",
                       "--set",
                       "NoSuchKey=1",
                       "Level=abc",
                       "Level=99999999999",
                       "Currency=",
                       "=",
                       "--screenshot",
                       "1:/no/such/folder/shot.png",
                       "1:",
                       "0:shot.png",
                       "9999999:shot.png",
                       "1:/proc/shot.png",
                       "--size",
                       "0x0",
                       "99999x1",
                       "x",
                       "--seed",
                       "-5",
                       "4294967296",
                       "--until",
                       "scene=-1",
                       "scene=",
                       "--ads",
                       "junk=1",
                       "kestrel.banner=maybe",
                       "--key",
                       "1:NoSuchKey",
                       "1:Up:0",
                       "--drive",
                       "0:2,0,0",
                       "0:nan,0,0",
                       "0:1,0",
                       "--scene",
                       "-1",
                       "--prefs",
                       "--autopilot",
                       "--bogus",
                       "run",
                       "--",
                       "-"};

// Outcomes are sorted in order: options returned, then status 0, then a status other than 2, then
// the message's form, then its content. The first rule broken gives the returned text.
std::string checkSimLine(const Args& args) {
  const std::vector<const char*> argv = argvOf("curbside-sim", args);
  // Starts at a value that is neither 0 nor 2, so a reader that gives up without setting it is
  // reported.
  int status = -1;
  std::optional<sim::RunOptions> options;
  std::string err;
  {
    // The inner block ends the capture before anything is judged, and the text is copied out while
    // the object still lives.
    const CapturedStreams captured;
    options = sim::readCommandLine(static_cast<int>(argv.size() - 1), argv.data(), status);
    err = captured.err();
  }
  if (options) return err.empty() ? "" : "it was read, yet said " + err;
  if (status == 0) return asksForHelpOrVersion(args) ? "" : "it ended with status 0 without --help or --version";
  if (status != 2) return "it ended with status " + std::to_string(status) + ", not 2: " + err;
  // The first newline must also be the last character: in a 16-character message it sits at 15,
  // and 15 + 1 equals the size. With no newline, npos + 1 wraps to 0, which does not match either.
  if (err.rfind("curbside-sim: ", 0) != 0 || err.find('\n') + 1 != err.size())
    return "the message is not one line beginning \"curbside-sim: \": " + fuzz::escaped(err);
  if (!namesTheFault(err, kSimOptions, args)) return "the message names no option: " + err;
  return "";
}

TEST(CommandLineFuzz, EveryMutationOfTheSimulatorsCommandLinesIsReadOrNamesTheOption) {
  // The unspoiled lines pass through the same check first, and the test stops at the first one
  // that fails, before mutations could blur the cause.
  for (const Args& line : kSimLines) ASSERT_EQ(checkSimLine(line), "") << fuzz::escaped(line);
  fuzz::fuzzInputs(
      "simulator command lines", kSeed, 0, kInputs,
      [](fuzz::Rng& rng, std::string& applied) { return fuzz::mutateArgs(rng, kSimLines, kSimJunk, applied); },
      checkSimLine, [](const Args& args) { return fuzz::escaped(args); });
}

// --- The game ----------------------------------------------------------------

const std::vector<std::string> kGameOptions = {"--fps-cap", "--scene",      "--car",     "--level",
                                               "--ad-fill", "--ad-latency", "--ad-seed", "--autopilot"};

// The empty line is valid here, since the game needs no arguments. Others sit on a limit: car 7,
// level 45 and the largest 32-bit seed, 4294967295.
const std::vector<Args> kGameLines = {
    {},
    {"--fps-cap", "30"},
    {"--level", "3", "--car", "2"},
    {"--scene", "1"},
    {"--ad-fill", "0.5", "--ad-latency", "1.5", "--ad-seed", "42"},
    {"--fps-cap", "0", "--scene", "0", "--car", "7", "--ad-fill", "1"},
    {"--level", "45", "--ad-latency", "0", "--ad-seed", "4294967295"},
    {"--level", "10", "--autopilot"},
};

// Several values lie one step past a value used in kGameLines: 46 after 45, 8 after 7, 4294967296
// after 4294967295. 0x10 and 1,5 begin with digits, so a reader that stopped early would take them
// for 0 and 1.
const Args kGameJunk = {"--fps-cap",  "-3",
                        "1001",       "--level",
                        "0",          "46",
                        "--scene",    "2",
                        "--car",      "8",
                        "-1",         "--ad-fill",
                        "1.5",        "nan",
                        "inf",        "-0.1",
                        "x",          "",
                        "1e999",      "--ad-latency",
                        "61",         "-nan",
                        "--ad-seed",  "-4",
                        "4294967296", "99999999999999999999",
                        "--bogus",    "--",
                        "-",          "0x10",
                        "1,5"};

// What the game's options may hold once they are read.
std::string outOfRange(const app::GameOptions& o) {
  if (o.fpsCap < 0 || o.fpsCap > 1000) return "--fps-cap " + std::to_string(o.fpsCap);
  if (o.startScene < 0 || o.startScene > 1) return "--scene " + std::to_string(o.startScene);
  if (o.car < -1 || o.car >= core::kCarCount) return "--car " + std::to_string(o.car);
  if (o.level < 0 || o.level > core::kLevelCount) return "--level " + std::to_string(o.level);
  // Written as a negated range because NaN fails both comparisons: !(false) reports it, while
  // fillRate < 0 || fillRate > 1 would let it pass.
  if (!(o.ads.fillRate >= 0 && o.ads.fillRate <= 1)) return "--ad-fill " + std::to_string(o.ads.fillRate);
  // The chain also keeps the minimum from exceeding the maximum: 2 to 1 is reported although both
  // lie within 0 and 60.
  if (!(o.ads.latencyMin >= 0 && o.ads.latencyMin <= o.ads.latencyMax && o.ads.latencyMax <= 60))
    return "--ad-latency " + std::to_string(o.ads.latencyMin) + " to " + std::to_string(o.ads.latencyMax);
  return "";
}

// Follows checkSimLine, but a refusal may carry any status other than 0, and its message need not
// have a prefix or be one line.
std::string checkGameLine(const Args& args) {
  const std::vector<const char*> argv = argvOf("curbside", args);
  int status = -1;
  std::optional<app::GameOptions> options;
  std::string err;
  {
    const CapturedStreams captured;
    options = app::readGameCommandLine(static_cast<int>(argv.size() - 1), argv.data(), status);
    err = captured.err();
  }
  if (options) {
    if (const std::string bad = outOfRange(*options); !bad.empty()) return "it was read with " + bad;
    return err.empty() ? "" : "it was read, yet said " + err;
  }
  if (status == 0) return asksForHelpOrVersion(args) ? "" : "it ended with status 0 without --help or --version";
  if (err.empty()) return "it ended with status " + std::to_string(status) + " and said nothing";
  if (!namesTheFault(err, kGameOptions, args)) return "the message names no option: " + err;
  return "";
}

TEST(CommandLineFuzz, EveryMutationOfTheGamesCommandLinesIsReadOrNamesTheOption) {
  for (const Args& line : kGameLines) ASSERT_EQ(checkGameLine(line), "") << fuzz::escaped(line);
  // Uses the simulator test's seed, but with the game's own lines and junk.
  fuzz::fuzzInputs(
      "game command lines", kSeed, 0, kInputs,
      [](fuzz::Rng& rng, std::string& applied) { return fuzz::mutateArgs(rng, kGameLines, kGameJunk, applied); },
      checkGameLine, [](const Args& args) { return fuzz::escaped(args); });
}

}  // namespace
