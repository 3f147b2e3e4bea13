#include "sim/SimCommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <stdexcept>
#include <string_view>

#include "engine/ContentJson.h"

namespace sim {
namespace {

// The one value of an option that is not repeatable.
std::optional<std::string> single(const std::string& option, const std::vector<std::string>& values) {
  if (values.size() > 1)
    throw BadArgument(option + " is given " + std::to_string(values.size()) + " times; it is given once");
  if (values.empty()) return std::nullopt;
  return values.front();
}

// The most a message shows of itself, in characters: an argument may be
// long, and the line stays one a terminal shows.
constexpr std::size_t kMessageLength = 1000;

// The message for a bad command line, on one line of standard error: what the
// arguments hold is echoed with control characters as '?' and bytes that
// are no UTF-8 replaced, so that a newline in an argument cannot split it.
void refuse(const std::string& why, int& status) {
  std::cerr << "curbside-sim: " << engine::clipForMessage(why, kMessageLength) << '\n';
  status = 2;
}

// Arguments as a message quotes them, each in double quotes (an empty one too).
std::string quoted(const std::vector<std::string>& arguments) {
  std::string out;
  for (const std::string& a : arguments) out += (out.empty() ? "\"" : " \"") + a + "\"";
  return out;
}

}  // namespace

std::optional<RunOptions> readCommandLine(int argc, const char* const* argv, int& status) {
  CLI::App app{"curbside-sim: runs Curbside headless and prints a JSON report."};
  app.set_version_flag("--version", std::string("curbside-sim ") + CURBSIDE_VERSION);
  app.require_subcommand(1);
  CLI::App* runCmd = app.add_subcommand("run", "run a scene and print the report");

  // Every option is read as text, one value for each time it is given, and
  // checked here: the messages are the game's, repeats of options that are
  // not repeatable are caught, and so is a value that is really the next option.
  struct Text {
    const char* name;
    const char* value;  // how the help writes the value
    const char* help;
    bool repeatable;
    std::vector<std::string> values;
  };
  Text texts[] = {
      {"--scene", "N", "build index to start in: 0 the menu, 1 the level scene", false, {}},
      {"--prefs", "FILE", "SQLite preference store to use (created if absent)", false, {}},
      {"--set", "KEY=VALUE", "stored before the first scene loads (repeatable)", true, {}},
      {"--frames", "N", "frames to run (default 1)", false, {}},
      {"--seconds", "S", "the same in unscaled seconds (S x 60 frames)", false, {}},
      {"--call", "F:EXPR", "call an operation, Class.Operation(argument), at frame F (repeatable)", true, {}},
      {"--drive",
       "F:T,S,B",
       "from frame F on, throttle T (-1..1), steering S (-1..1), brake B (0..1) (repeatable)",
       true,
       {}},
      {"--key",
       "F:NAME[:N]",
       "at frame F press the key NAME (SDL's names: Escape, Return, Up...) for N frames (repeatable)",
       true,
       {}},
      {"--screenshot", "F:FILE", "write a PNG of frame F (software rendering; repeatable)", true, {}},
      {"--size", "WxH", "width and height of screenshots (default 1280x720)", false, {}},
      {"--seed", "N", "seed of the random source (default 1)", false, {}},
      {"--until", "WHAT", "stop after the frame in which complete, fail or scene=N happened", false, {}},
      {"--ads",
       "LIST",
       "scripted ad networks, network.ad=state,...: kestrel.image=ready,osprey.rewarded.result=skipped (repeatable)",
       true,
       {}},
  };
  for (Text& t : texts)
    runCmd->add_option(t.name, t.values, t.help)
        ->type_name(t.value)
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  int autopilot = 0;  // how many times it is given
  runCmd->add_flag("--autopilot", autopilot,
                   "drive the level's reference route: the active car, through a player's inputs, in each level the "
                   "run loads (not with --drive)");
  bool asPlayer = false;
  runCmd->add_flag("--as-player", asPlayer,
                   "with --autopilot: a human-like driver instead, late, unsteady and slower, seeded by --seed");
  auto values = [&texts](std::string_view name) -> const std::vector<std::string>& {
    for (const Text& t : texts)
      if (name == t.name) return t.values;
    throw std::logic_error("no option " + std::string(name));
  };

  RunOptions options;
  try {
    // Before the parser, which would take the next option as the value.
    for (int i = 1; i + 1 < argc; ++i)
      for (const Text& t : texts)
        if (std::string_view(argv[i]) == t.name) checkNotAnOption(t.name, argv[i + 1]);
    app.parse(argc, argv);
    for (const Text& t : texts)
      if (!t.repeatable) single(t.name, t.values);
    if (autopilot > 1)
      throw BadArgument("--autopilot is given " + std::to_string(autopilot) + " times; it is given once");
    options.autopilot = autopilot == 1;
    options.asPlayer = asPlayer;
    if (auto v = single("--scene", values("--scene"))) options.scene = parseScene(*v);
    if (auto v = single("--prefs", values("--prefs"))) options.prefsFile = parsePrefsFile(*v);
    for (const std::string& s : values("--set")) options.settings.push_back(parseSetting(s));
    const auto frames = single("--frames", values("--frames"));
    const auto seconds = single("--seconds", values("--seconds"));
    if (frames && seconds)
      throw BadArgument("--seconds with --frames: both give the run's length; give one or the other");
    if (frames) options.frames = parseFrames(*frames);
    if (seconds) options.frames = parseSeconds(*seconds);
    for (const std::string& c : values("--call")) options.calls.push_back(parseCall(c));
    for (const std::string& d : values("--drive")) options.drives.push_back(parseDrive(d));
    for (const std::string& k : values("--key")) options.keys.push_back(parseKey(k));
    for (const std::string& f : values("--screenshot")) options.screenshots.push_back(parseScreenshot(f));
    if (auto v = single("--size", values("--size"))) parseSize(*v, options);
    if (auto v = single("--seed", values("--seed"))) options.seed = parseSeed(*v);
    if (auto v = single("--until", values("--until"))) options.until = parseUntil(*v);
    options.adScript = parseAds(values("--ads"));
    std::stable_sort(options.drives.begin(), options.drives.end(),
                     [](const ScheduledDrive& a, const ScheduledDrive& b) { return a.frame < b.frame; });
    checkTogether(options);
  } catch (const CLI::Success& e) {  // --help, --version
    status = app.exit(e);
    return std::nullopt;
  } catch (const CLI::ExtrasError&) {
    refuse("not options of run: " + quoted(app.remaining(true)) + " (--help lists them)", status);
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    if (app.get_subcommands().empty())
      refuse("the subcommand 'run' is missing: write curbside-sim run [options] (--help lists them)", status);
    else
      refuse(e.what(), status);
    return std::nullopt;
  } catch (const BadArgument& e) {
    refuse(e.what(), status);
    return std::nullopt;
  }
  return options;
}

}  // namespace sim
