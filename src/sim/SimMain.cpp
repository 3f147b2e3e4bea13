#include "sim/SimMain.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/PreferenceKeys.h"
#include "engine/FrameSystem.h"
#include "engine/Log.h"
#include "engine/render/Offscreen.h"
#include "engine/ui/UiDrawList.h"
#include "engine/vehicle/Autopilot.h"
#include "engine/vehicle/VehicleController.h"
#include "level/ReferenceRoute.h"
#include "scenes/GameRuntime.h"
#include "scenes/GameScenes.h"
#include "scenes/Garage.h"
#include "services/AnalyticsLog.h"
#include "services/SqlitePreferenceStore.h"
#include "services/XdgBrowser.h"
#include "sim/Report.h"
#include "sim/SimOptions.h"

namespace sim {
namespace {

// A fresh store for one run, in a folder of its own, gone afterwards.
class TemporaryStoreFolder {
 public:
  TemporaryStoreFolder() {
    std::random_device rd;
    folder_ = std::filesystem::temp_directory_path() / ("curbside-sim-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(folder_);
  }
  ~TemporaryStoreFolder() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  std::filesystem::path file() const { return folder_ / "prefs.sqlite3"; }

 private:
  std::filesystem::path folder_;
};

// Applies the scheduled --call and --drive options in the input phase of their frame.
class ScheduledInput : public engine::FrameSystem {
 public:
  explicit ScheduledInput(const RunOptions& options) : options_(options) {}
  void input(engine::World& world) override {
    const std::int64_t frame = world.time().frame;
    for (const ScheduledCall& c : options_.calls)
      if (c.frame == frame) c.call.callFirstInstance(world);
    const ScheduledDrive* drive = nullptr;
    for (const ScheduledDrive& d : options_.drives)
      if (d.frame <= frame) drive = &d;
    if (drive)
      if (auto* car = engine::vehicle::VehicleController::findActive(world))
        car->setCodeInput({drive->throttle, drive->steer, drive->brake, false});
  }

 private:
  const RunOptions& options_;
};

// --autopilot. A scene's start-up runs in the first frame after its load; the
// level controller activates the chosen level and car there. So in the input
// phase of the frame after that, once per scene load, an Autopilot on an
// object of its own takes the active car along the active level's reference
// route, through the inputs a player has. The object goes with the scene, and
// the next level the run loads is driven again. A starting scene with nothing
// to drive (the menu) is said once in the log; the run goes on.
class RouteDriver : public engine::FrameSystem {
 public:
  void input(engine::World& world) override {
    const std::vector<engine::WorldEvent>& events = world.events();
    for (; seenEvents_ < events.size(); ++seenEvents_)
      if (events[seenEvents_].what.rfind("scene=", 0) == 0) loadedAt_ = events[seenEvents_].frame;
    if (!loadedAt_ || world.time().frame < *loadedAt_ + 2) return;  // its start-up runs in frame load + 1
    loadedAt_.reset();
    const bool startingScene = !triedBefore_;
    triedBefore_ = true;
    auto* car = engine::vehicle::VehicleController::findActive(world);
    const auto* route = world.findFirst<level::ReferenceRoute>();
    if (!car || !route || !route->object().activeInHierarchy()) {
      if (startingScene)
        engine::Log::error("--autopilot: scene " + std::to_string(world.activeScene()) + " (" + world.activeSceneName() +
                           ") has no active car on a level with a reference route; nothing is driven");
      return;
    }
    world.createObject("Autopilot").addComponent<engine::vehicle::Autopilot>().drive(
        *car, level::autopilotRoute(route->waypoints));
  }

 private:
  std::size_t seenEvents_ = 0;
  std::optional<std::int64_t> loadedAt_;  // the frame of the last scene load not yet looked at
  bool triedBefore_ = false;
};

void applySettings(platform::PreferenceStore& store, const std::vector<PrefSetting>& settings) {
  for (const PrefSetting& s : settings)
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::int32_t>) store.setInt(s.key, v);
          if constexpr (std::is_same_v<T, float>) store.setFloat(s.key, v);
          if constexpr (std::is_same_v<T, std::string>) store.setString(s.key, v);
        },
        s.value);
}

bool stopped(const engine::World& world, const StopCondition& until) {
  if (until.kind == StopCondition::Kind::None) return false;
  const std::string what = until.event();
  const auto& events = world.events();
  for (auto it = events.rbegin(); it != events.rend() && it->frame == world.time().frame; ++it)
    if (it->what == what) return true;
  return false;
}

int run(const RunOptions& options, const SceneSetup& addScenes) {
  engine::Log::setEcho(false);  // the log is in the report
  engine::Log::setFrame(0);
  engine::Log::clearCapture();
  std::optional<TemporaryStoreFolder> temporary;
  std::filesystem::path storeFile;
  if (options.prefsFile) {
    storeFile = *options.prefsFile;
  } else {
    temporary.emplace();
    storeFile = temporary->file();
  }
  std::unique_ptr<services::SqlitePreferenceStore> store;
  try {
    store = services::SqlitePreferenceStore::open(storeFile, {.catalogue = core::catalogueKind});
  } catch (const std::exception& e) {
    std::cerr << "curbside-sim: cannot start: " << e.what() << '\n';
    return 1;
  }
  applySettings(*store, options.settings);

  engine::World world(options.seed);
  world.provide<platform::PreferenceStore>(store.get());
  services::AnalyticsLog analytics(std::nullopt, [&world] { return world.time().frame; });  // kept for the report only
  world.provide<platform::Analytics>(&analytics);
  // Links are checked as the game checks them, then reported rather than opened.
  services::XdgBrowser browser([&world](const std::string&, const std::vector<std::string>& arguments) {
    world.recordEvent("open=" + arguments.back());
    return true;
  });
  world.provide<platform::Browser>(&browser);
  scenes::GameRuntime runtime(world);
  runtime.input.windowSize = {static_cast<float>(options.width), static_cast<float>(options.height)};
  addScenes(world);
  if (options.scene < 0 || options.scene >= world.sceneCount()) {
    std::cerr << "curbside-sim: --scene " << options.scene << ": the game has scenes 0 to " << world.sceneCount() - 1
              << '\n';
    return 2;
  }
  ScheduledInput input(options);
  world.addSystemFirst(input);
  RouteDriver routeDriver;
  if (options.autopilot) world.addSystem(routeDriver);

  std::int64_t framesRun = 0;
  bool shotsFailed = false;
  try {
    world.loadSceneNow(options.scene);
    while (framesRun < options.frames) {
      world.frame(engine::World::kHeadlessStep);
      ++framesRun;
      for (const ScheduledScreenshot& shot : options.screenshots) {
        if (shot.frame != framesRun) continue;
        std::string error;
        if (!engine::render::writeScreenshot(world, world.findService<const engine::UiDrawList>(), shot.file, options.width,
                                             options.height, error)) {
          engine::Log::error("screenshot of frame " + std::to_string(shot.frame) + " not written: " + error);
          shotsFailed = true;
        }
      }
      if (stopped(world, options.until) || world.quitRequested()) break;
    }
  } catch (const engine::ProgrammerError& e) {
    std::cerr << "curbside-sim: the game failed: " << e.what() << '\n';
    return 1;
  } catch (const scenes::ContentError& e) {
    std::cerr << "curbside-sim: cannot start: " << e.what() << '\n';
    return 1;
  }
  world.removeSystem(input);
  if (options.autopilot) world.removeSystem(routeDriver);
  std::cout << buildReport(world, *store, framesRun, &analytics).dump(2) << '\n';
  // The log is in the report; a store that cannot save is said on stderr too.
  if (!store->saving()) std::cerr << "curbside-sim: " << store->saveProblem() << '\n';
  if (shotsFailed) {
    std::cerr << "curbside-sim: a screenshot could not be written (see the report's log)\n";
    return 1;
  }
  return 0;
}

}  // namespace

int simMain(int argc, const char* const* argv) { return simMain(argc, argv, scenes::addGameScenes); }

int simMain(int argc, const char* const* argv, const SceneSetup& addScenes) {
  CLI::App app{"curbside-sim: runs Curbside headless and prints a JSON report."};
  app.set_version_flag("--version", std::string("curbside-sim ") + CURBSIDE_VERSION);
  app.require_subcommand(1);
  CLI::App* runCmd = app.add_subcommand("run", "run a scene and print the report");

  RunOptions options;
  std::vector<std::string> sets, calls;
  std::string until;
  double seconds = 0;
  runCmd->add_option("--scene", options.scene, "build index to start in: 0 the menu, 1 the level scene");
  runCmd->add_option("--prefs", options.prefsFile, "SQLite preference store to use (created if absent)");
  runCmd->add_option("--set", sets, "KEY=VALUE stored before the first scene loads (repeatable)");
  auto* framesOpt = runCmd->add_option("--frames", options.frames, "frames to run")->check(CLI::NonNegativeNumber);
  runCmd->add_option("--seconds", seconds, "the same in unscaled seconds (S x 60 frames)")
      ->check(CLI::NonNegativeNumber)
      ->excludes(framesOpt);
  runCmd->add_option("--call", calls, "F:Class.Operation(argument): call an operation at frame F (repeatable)");
  std::vector<std::string> drives, shots;
  std::string size = "1280x720";
  runCmd->add_option("--screenshot", shots, "F:FILE: write a PNG of frame F (software rendering; repeatable)");
  runCmd->add_option("--size", size, "WIDTHxHEIGHT of screenshots");
  runCmd->add_option("--drive", drives, "F:T,S,B: from frame F on, throttle T (-1..1), steering S (-1..1), brake B (0..1)");
  runCmd->add_flag("--autopilot", options.autopilot,
                   "drive the level's reference route: the active car, through a player's inputs, in each level the "
                   "run loads (not with --drive)");
  runCmd->add_option("--seed", options.seed, "seed of the random source");
  runCmd->add_option("--until", until, "stop after the frame in which complete, fail or scene=N happened");

  try {
    app.parse(argc, argv);
    for (const std::string& s : sets) options.settings.push_back(parseSetting(s));
    for (const std::string& c : calls) options.calls.push_back(parseCall(c));
    for (const std::string& d : drives) options.drives.push_back(parseDrive(d));
    for (const std::string& f : shots) options.screenshots.push_back(parseScreenshot(f));
    if (std::sscanf(size.c_str(), "%dx%d", &options.width, &options.height) != 2 || options.width < 1 ||
        options.height < 1 || options.width > 8192 || options.height > 8192)
      throw BadArgument("--size " + size + ": write it as WIDTHxHEIGHT, each 1 to 8192");
    std::stable_sort(options.drives.begin(), options.drives.end(),
                     [](const ScheduledDrive& a, const ScheduledDrive& b) { return a.frame < b.frame; });
    if (!until.empty()) options.until = parseUntil(until);
    checkTogether(options);
    if (runCmd->count("--seconds")) options.frames = static_cast<std::int64_t>(std::llround(seconds * 60.0));
  } catch (const CLI::Success& e) {  // --help, --version
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "curbside-sim: " << e.what() << '\n';
    return 2;
  } catch (const BadArgument& e) {
    std::cerr << "curbside-sim: " << e.what() << '\n';
    return 2;
  }
  return run(options, addScenes);
}

}  // namespace sim
