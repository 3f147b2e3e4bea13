// curbside: the game in a window.
#include <chrono>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/GameCommandLine.h"
#include "app/GameRouteDriver.h"
#include "core/GameShape.h"
#include "core/InputOptions.h"
#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/input/InputState.h"
#include "engine/input/Rumble.h"
#include "engine/window/FirstFrame.h"
#include "engine/window/FramePacer.h"
#include "engine/window/Window.h"
#include "host/GameHost.h"
#include "host/KeptFullscreen.h"
#include "host/ScreenshotSaver.h"
#include "level/RouteDriver.h"
#include "platform/PreferenceStore.h"
#include "scenes/CarFleet.h"
#include "scenes/GameScenes.h"
#include "scenes/InterfaceKit.h"
#include "scenes/MenuAudio.h"
#include "scenes/MenuShowroom.h"
#include "scenes/ScreenshotNotice.h"
#include "scenes/StoreStatusLine.h"
#include "services/DataPaths.h"
#include "services/SimulatedAdWorker.h"

namespace {

double secondsNow() {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// Frames until the window closes or the game quits: each frame's step is the
// time since the last one (clamped), and the pacer holds the frame cap.
// After each frame the window's fullscreen state is kept, for the next start.
void runGame(engine::World& world, engine::InputState& input, int fpsCap, const engine::window::Window& window,
             host::KeptFullscreen& fullscreen) {
  engine::window::FramePacer pacer(fpsCap);
  double last = secondsNow();
  while (!input.quitRequested && !world.quitRequested()) {
    const double now = secondsNow();
    world.frame(engine::window::clampFrameStep(now - last));
    fullscreen.follow(window.fullscreen());
    last = now;
    const double sleep = pacer.sleepAfterFrame(secondsNow());
    if (sleep > 0) std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
  }
}

// The first frame: the menu's studio colour with the game's name on it, in
// the interface's bold face.
engine::window::FirstFrameLook firstFrameLook() {
  return {.background = scenes::kStudioColor,
          .title = "CURBSIDE",
          .titleColor = scenes::interface_kit::palette::text,
          .titleSize = 120};
}

// A fatal start-up error: on standard error and in the log file.
int failToStart(const std::string& why) {
  engine::Log::error("curbside: " + why);
  return 1;
}

}  // namespace

// In sanitizer builds: the desktop-bus library SDL starts keeps a buffer for
// the life of the process by design; it is not the game's leak.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

// NOLINTNEXTLINE(bugprone-exception-escape): a programmer's error (an option, a scene) ends the run with its message
int main(int argc, char** argv) {
  int status = 0;
  const std::optional<app::GameOptions> options = app::readGameCommandLine(argc, argv, status);
  if (!options) return status;
  const int fpsCap = options->fpsCap;
  const int car = options->car;
  const int levelNumber = options->level;
  const int startScene = levelNumber > 0 ? scenes::kLevelScene : options->startScene;
  services::SimulatedAdSettings ads = options->ads;

  // The log before anything else, so that it holds all the run says (the
  // store's opening included), after a line that tells this run from others.
  engine::Log::setCapture(false);
  engine::Log::openFile(services::stateDirectory() / "curbside.log");
  engine::Log::writeToFile(
      engine::runStartLine("curbside", CURBSIDE_VERSION, argc, argv, std::chrono::system_clock::now()));

  // With no display there is no game to show.
  if (!engine::window::displayConfigured())
    return failToStart("no display (DISPLAY and WAYLAND_DISPLAY are unset); run the game headless with curbside-sim");

  // The menu's sounds are the slowest part of its build: begun now, on a
  // thread, they are made while the window opens and the scenes are built.
  if (startScene == scenes::kMenuScene) scenes::prepareMenuClips();

  // The store opens before the window, so that a store moved aside is said
  // in the log whatever becomes of the window; the window is declared first,
  // so that it outlives the world that draws into it. The game's systems come
  // once there is a window, as its sound does. A fatal error closes both
  // before its message ends the run.
  std::unique_ptr<engine::window::Window> window;
  std::optional<host::GameHost> game;
  const auto fail = [&](const std::string& why) {
    game.reset();
    window.reset();
    return failToStart(why);
  };
  // Each launch draws its own rewards; the simulator keeps a fixed seed.
  const std::uint32_t seed = engine::launchSeed();
  ads.seed = options->adSeed.value_or(seed);
  scenes::ScreenshotNotice* screenshotNotice = nullptr;  // kept across scenes: it lives as long as the world
  try {
    game.emplace(host::HostOptions{
        .seed = seed,
        .store = host::StoreKind::File,
        .storePath = services::defaultPreferencesPath(),
        .analyticsFile = services::dataDirectory() / "analytics.jsonl",
        .browser = host::BrowserMode::Open,
        .ads = host::AdNetworks::Simulated,
        .simulatedAds = ads,
        .gameSystems = false,
        .audio = engine::AudioOutput::Speakers,
        .scenes =
            [&screenshotNotice](engine::World& world) {
              scenes::buildGameScenes(world);
              scenes::buildStoreStatusLine(world);
              screenshotNotice = &scenes::buildScreenshotNotice(world);
            },
    });
  } catch (const scenes::ContentError& e) {
    return failToStart(std::string("cannot start: ") + e.what());
  } catch (const std::exception& e) {
    return failToStart(std::string("cannot open the preferences: ") + e.what());
  }

  // The kept fullscreen choice, unless this run's command line chose.
  host::KeptFullscreen fullscreen(game->store(), options->fullscreen);
  engine::window::WindowOptions windowOptions;
  windowOptions.fullscreen = fullscreen.startFullscreen();
  if (options->windowSize) {
    windowOptions.width = options->windowSize->width;
    windowOptions.height = options->windowSize->height;
  }
  std::string error;
  window = engine::window::Window::open(windowOptions, error);
  if (!window) return fail(error);
  // A frame at once: the first scene's build (its levels, textures, fonts and
  // sounds) and its first frame come after it, behind it.
  engine::window::showFirstFrame(*window, firstFrameLook());
  engine::Log::info("random seed " + std::to_string(seed));

  engine::World& world = game->world();
  host::GameSystems& systems = game->addGameSystems();
  systems.audio.setRecordPlays(false);  // the log of plays is for the simulator's report
  // The window's events are the frame's first input; it shows the drawn frame.
  engine::window::WindowSystem windowSystem(*window, systems.input);
  engine::AddedSystem windowAdded(world, windowSystem, engine::SystemSlot::WindowInput);
  // The screenshot key (F12 unless rebound): the frame the window read back goes to the pictures folder.
  host::ScreenshotSaver screenshots(windowSystem, *screenshotNotice);
  engine::AddedSystem screenshotsAdded(world, screenshots, engine::SystemSlot::Screenshot);
  world.provide<engine::Rumble>(&window->rumble());  // the pads' knock on a hit; the window outlives the world
  // The player's bindings from the start, so that the menu's screenshot key is theirs too.
  core::applyInputOptions(game->store(), systems.input);
  // --autopilot: each level the run loads drives itself along its route; with
  // --as-player, a human-like driver does.
  level::RouteDriver routeDriver = app::routeDriverFor(*options);
  std::optional<engine::AddedSystem> routeDriverAdded;
  if (options->autopilot) routeDriverAdded.emplace(world, routeDriver, engine::SystemSlot::RouteDriver);
  if (options->asPlayer)
    engine::Log::info("autopilot: a human-like driver at the wheel, seed " + std::to_string(options->driverSeed));
  if (car >= 0) core::Prefs(game->store()).set(core::keys::PlayerCar, car);
  if (levelNumber > 0) core::Prefs(game->store()).set(core::keys::Level, levelNumber);
  try {
    world.loadSceneNow(startScene);
    runGame(world, systems.input, fpsCap, *window, fullscreen);
  } catch (const scenes::ContentError& e) {
    return fail(std::string("cannot start: ") + e.what());
  }
  return 0;
}
