#include "app/GameCommandLine.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "core/GameShape.h"

namespace app {
namespace {

// CLI11's range compares, and NaN compares false both ways, so "nan" would
// pass it: a value that is not a finite number is refused before the range.
std::string notFinite(std::string& text) {
  const double v = std::strtod(text.c_str(), nullptr);
  return std::isfinite(v) ? std::string() : "'" + text + "' is not a finite number";
}

// Arguments as a message quotes them, each in double quotes (an empty one too).
std::string quoted(const std::vector<std::string>& arguments) {
  std::string out;
  for (const std::string& a : arguments) out += (out.empty() ? "\"" : " \"") + a + "\"";
  return out;
}

// An ending for a refused argument, in the words CLI11 uses for its own.
std::optional<GameOptions> refuse(const std::string& why, int& status) {
  std::cerr << "curbside: " << why << "\n"
            << "Run with --help for more information.\n";
  status = static_cast<int>(CLI::ExitCodes::ArgumentMismatch);
  return std::nullopt;
}

}  // namespace

std::optional<WindowSize> parseWindowSize(const std::string& text, std::string& why) {
  // Digits, an x, digits: nothing else (no sign, no space, no unit).
  const std::size_t x = text.find_first_of("xX");
  const auto digits = [](const std::string& part) {
    return !part.empty() && part.size() <= 9 && part.find_first_not_of("0123456789") == std::string::npos;
  };
  const std::string w = x == std::string::npos ? text : text.substr(0, x);
  const std::string h = x == std::string::npos ? std::string() : text.substr(x + 1);
  if (x == std::string::npos || !digits(w) || !digits(h)) {
    why = "'" + text + "' is not a size; give it as WIDTHxHEIGHT in pixels, such as 1280x720";
    return std::nullopt;
  }
  const WindowSize size{std::stoi(w), std::stoi(h)};
  for (const int side : {size.width, size.height})
    if (side < kLeastWindowSide || side > kMostWindowSide) {
      why = "'" + text + "' has a side of " + std::to_string(side) + " pixels; each side is " +
            std::to_string(kLeastWindowSide) + " to " + std::to_string(kMostWindowSide);
      return std::nullopt;
    }
  return size;
}

std::optional<std::uint32_t> parseDriverSeed(const std::string& text, std::string& why) {
  constexpr std::uint64_t kMost = std::numeric_limits<std::uint32_t>::max();
  // Eleven digits and more are past the most whatever they are; fewer fit a 64-bit sum.
  const bool digits = !text.empty() && text.size() <= 10 && text.find_first_not_of("0123456789") == std::string::npos;
  std::uint64_t value = 0;
  if (digits)
    for (const char c : text) value = value * 10 + static_cast<std::uint64_t>(c - '0');
  if (!digits || value > kMost) {
    why = "'" + text + "' is not a seed; give a whole number from 0 to " + std::to_string(kMost);
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

std::optional<GameOptions> readGameCommandLine(int argc, const char* const* argv, int& status) {
  GameOptions options;
  CLI::App app{"Curbside: park the car."};
  app.set_version_flag("--version", std::string("curbside ") + CURBSIDE_VERSION);
  app.add_option("--fps-cap", options.fpsCap, "Most frames a second when vertical sync does not hold them (0: no cap)")
      ->check(CLI::Range(0, 1000));
  auto* sceneOption =
      app.add_option("--scene", options.startScene, "Build index to start in: 0 the menu, 1 the level scene")
          ->check(CLI::Range(0, 1));
  app.add_option("--car", options.car,
                 "Store this car (0 to " + std::to_string(core::kCarCount - 1) + ") as the player's before starting")
      ->check(CLI::Range(0, core::kCarCount - 1));
  app.add_option("--level", options.level,
                 "Store this level (1 to " + std::to_string(core::kLevelCount) + ") and start in the level scene")
      ->check(CLI::Range(1, core::kLevelCount))
      ->excludes(sceneOption);
  // The simulated ad networks: how often a load fills, how long it takes, and
  // the seed of their draws (by default this launch's).
  const CLI::Validator finite(notFinite, "FINITE");
  app.add_option("--ad-fill", options.ads.fillRate, "Share of ad loads that fill, 0 to 1 (default 0.85)")
      ->check(finite)
      ->check(CLI::Range(0.0, 1.0));
  double adLatency = -1;
  app.add_option("--ad-latency", adLatency, "Seconds every ad load takes (default: each between 0.5 and 2, drawn)")
      ->check(finite)
      ->check(CLI::Range(0.0, 60.0));
  app.add_option("--ad-seed", options.adSeed, "Seed of the ad networks' draws (default: this launch's seed)");
  // A demonstration of each level's route, as the simulator's --autopilot
  // drives it: counted, so that twice is refused as the simulator refuses it.
  int autopilot = 0;
  app.add_flag("--autopilot", autopilot,
               "Drive each level the game loads along its reference route, through a player's inputs (a "
               "demonstration; after the win the complete card stays, and the next level it opens is driven too)");
  // The same route driven by a player rather than by the proof of the level:
  // late, unsteady and slower, as `curbside-sim run --autopilot --as-player`.
  bool asPlayer = false;
  app.add_flag("--as-player", asPlayer,
               "With --autopilot: a human-like driver instead, late, unsteady and slower, seeded by --driver-seed");
  std::string driverSeed;
  app.add_option("--driver-seed", driverSeed,
                 "With --as-player: the seed of the driver's unsteady hands (default 1, as the simulator's)")
      ->type_name("N");
  // The window of this run only: the kept fullscreen choice stays as it is.
  bool fullscreen = false, windowed = false;
  app.add_flag("--fullscreen", fullscreen, "Start fullscreen this run (the kept choice of F11 stays as it is)");
  app.add_flag("--windowed", windowed, "Start in a window this run (the kept choice of F11 stays as it is)");
  std::string size;
  app.add_option("--size", size,
                 "The window's size, WIDTHxHEIGHT in pixels (each side " + std::to_string(kLeastWindowSide) + " to " +
                     std::to_string(kMostWindowSide) + "; default 1280x720)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ExtrasError& e) {
    // CLI11's own words would show an empty argument as nothing at all.
    std::cerr << "curbside: not options of the game: " << quoted(app.remaining()) << "\n"
              << "Run with --help for more information.\n";
    status = e.get_exit_code();
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    status = app.exit(e);
    return std::nullopt;
  }
  if (autopilot > 1)
    return refuse("--autopilot is given " + std::to_string(autopilot) + " times; it is given once", status);
  options.autopilot = autopilot == 1;
  if (asPlayer && !options.autopilot)
    return refuse("--as-player without --autopilot: it says who drives the route; give --autopilot too", status);
  options.asPlayer = asPlayer;
  if (app.count("--driver-seed") > 0) {
    if (!asPlayer)
      return refuse("--driver-seed without --as-player: it seeds the human-like driver; give --as-player too", status);
    std::string why;
    const std::optional<std::uint32_t> seed = parseDriverSeed(driverSeed, why);
    if (!seed) return refuse("--driver-seed " + driverSeed + ": " + why, status);
    options.driverSeed = *seed;
  }
  if (fullscreen && windowed) return refuse("--fullscreen and --windowed are given together; give one", status);
  if (fullscreen || windowed) options.fullscreen = fullscreen;
  if (app.count("--size") > 0) {
    std::string why;
    options.windowSize = parseWindowSize(size, why);
    if (!options.windowSize) return refuse("--size " + size + ": " + why, status);
  }
  if (adLatency >= 0) options.ads.latencyMin = options.ads.latencyMax = adLatency;
  return options;
}

}  // namespace app
