#include "sim/SimMain.h"

#include <array>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "core/PreferenceKeys.h"
#include "engine/FrameSystem.h"
#include "engine/Log.h"
#include "engine/vehicle/VehicleController.h"
#include "host/GameHost.h"
#include "level/RouteDriver.h"
#include "scenes/CarFleet.h"
#include "scenes/GameScenes.h"
#include "sim/Report.h"
#include "sim/ScheduledScreenshots.h"
#include "sim/SimCommandLine.h"
#include "sim/SimOptions.h"
#include "sim/StopSignals.h"

namespace sim {
namespace {

// Applies the scheduled --key, --call and --drive options in the input phase
// of their frame: keys as the window would report them, so the game reads
// them where it reads a player's.
class ScheduledInput : public engine::FrameSystem {
 public:
  ScheduledInput(const RunOptions& options, engine::InputState& keyboard) : options_(options), keyboard_(keyboard) {}
  void input(engine::World& world) override {
    const std::int64_t frame = world.time().frame;
    pressKeys(frame);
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
  static constexpr std::size_t kKeyCount = static_cast<std::size_t>(engine::Key::Count);

  // A key is down while any --key holds it; presses that touch or overlap
  // make one longer hold, as one finger on the key would.
  void pressKeys(std::int64_t frame) {
    keyboard_.beginFrame();
    std::array<bool, kKeyCount> held{};
    for (const ScheduledKey& k : options_.keys)
      if (frame >= k.frame && frame - k.frame < k.frames) held[static_cast<std::size_t>(k.key)] = true;
    for (std::size_t i = 0; i < kKeyCount; ++i) {
      const auto key = static_cast<engine::Key>(i);
      if (held[i])
        keyboard_.keyDown(key);
      else if (keyboard_.key(key))
        keyboard_.keyUp(key);
    }
  }

  const RunOptions& options_;
  engine::InputState& keyboard_;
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

// `what`: the event that ends the run, made once (empty: none does).
bool stopped(const engine::World& world, const std::string& what) {
  if (what.empty()) return false;
  const auto& events = world.events();
  for (auto it = events.rbegin(); it != events.rend() && it->frame == world.time().frame; ++it)
    if (it->what == what) return true;
  return false;
}

// The run: one host, whose scene setup checks the scenes the options name
// (BadArgument) before it opens the store, so that a bad argument writes
// nothing; then the stored settings, the frames and the report. Ends early,
// with no report, when a stop signal arrives.
int run(const RunOptions& options, const SceneSetup& addScenes, const StopSignals& signals) {
  engine::Log::setEcho(false);  // the log is in the report
  engine::Log::setFrame(0);
  engine::Log::clearCapture();

  std::optional<host::GameHost> game;
  try {
    game.emplace(host::HostOptions{
        .seed = options.seed,
        .store = options.prefsFile ? host::StoreKind::File : host::StoreKind::Temporary,
        .storePath = options.prefsFile ? std::filesystem::path(*options.prefsFile) : std::filesystem::path(),
        .analyticsFile = std::nullopt,  // kept for the report only
        .browser = host::BrowserMode::Record,
        .adScript = options.adScript,
        .windowSize = {static_cast<float>(options.width), static_cast<float>(options.height)},
        .scenes =
            [&](engine::World& world) {
              addScenes(world);
              checkScenes(options, world.sceneCount());
            },
    });
  } catch (const BadArgument&) {
    throw;
  } catch (const engine::ProgrammerError&) {
    throw;
  } catch (const std::exception& e) {  // the store, or the temporary folder for it
    std::cerr << "curbside-sim: cannot start: " << e.what() << '\n';
    return 1;
  }
  engine::World& world = game->world();
  platform::PreferenceStore& store = game->store();
  applySettings(store, options.settings);
  game->applyStoredOptOut();

  // The simulator's own systems, each in its slot of the frame; they leave
  // the world before they go.
  ScheduledInput input(options, game->systems().input);
  engine::AddedSystem inputAdded(world, input, engine::SystemSlot::ScriptedInput);
  level::RouteDriver routeDriver = options.asPlayer ? level::RouteDriver(options.seed) : level::RouteDriver();
  std::optional<engine::AddedSystem> routeDriverAdded;
  if (options.autopilot) routeDriverAdded.emplace(world, routeDriver, engine::SystemSlot::RouteDriver);
  ScheduledScreenshots screenshots(options.screenshots, offscreenPngWriter(options.width, options.height));
  engine::AddedSystem screenshotsAdded(world, screenshots, engine::SystemSlot::Screenshot);

  const std::string stopEvent = options.until.event();
  std::int64_t framesRun = 0;
  try {
    world.loadSceneNow(options.scene);
    while (framesRun < options.frames && !signals.received()) {
      world.frame(engine::World::kHeadlessStep);
      ++framesRun;
      if (stopped(world, stopEvent) || world.quitRequested()) break;
    }
  } catch (const engine::ProgrammerError& e) {
    std::cerr << "curbside-sim: the game failed: " << e.what() << '\n';
    return 1;
  } catch (const scenes::ContentError& e) {
    std::cerr << "curbside-sim: cannot start: " << e.what() << '\n';
    return 1;
  }
  if (signals.received()) return 1;  // the caller raises the signal again once the run has unwound
  // Text from the outside (stored strings, --call arguments, level files) may
  // not be UTF-8; the report stays JSON, with U+FFFD for each bad byte.
  std::cout << buildReport(world, store, framesRun, &game->analytics())
                   .dump(2, ' ', false, ReportJson::error_handler_t::replace)
            << '\n';
  // The log is in the report; a store that cannot save is said on stderr too.
  if (!store.saving()) std::cerr << "curbside-sim: " << store.saveProblem() << '\n';
  if (screenshots.failed()) {
    std::cerr << "curbside-sim: a screenshot could not be written (see the report's log)\n";
    return 1;
  }
  return 0;
}

}  // namespace

int simMain(int argc, const char* const* argv) { return simMain(argc, argv, scenes::buildGameScenes); }

int simMain(int argc, const char* const* argv, const SceneSetup& addScenes) {
  int status = 0;
  const std::optional<RunOptions> options = readCommandLine(argc, argv, status);
  if (!options) return status;
  StopSignals signals;
  try {
    status = run(*options, addScenes, signals);
  } catch (const BadArgument& e) {  // a scene the game does not have
    std::cerr << "curbside-sim: " << e.what() << '\n';
    return 2;
  }
  signals.raiseAgain();
  return status;
}

}  // namespace sim
