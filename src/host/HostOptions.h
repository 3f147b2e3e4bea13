#pragma once
// How a GameHost sets up the game: one struct, each field with the default a
// test or a headless run wants. The window game, the simulator, the level
// tools, the benchmarks and the test fixture each change only what is theirs.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/World.h"
#include "engine/audio/AudioDevice.h"
#include "platform/PreferenceStore.h"
#include "scenes/GameScenes.h"
#include "services/SimulatedAdWorker.h"

namespace host {

// Adds scenes (and anything kept across them) to a world that has its
// systems but not yet its preference store; it may throw to refuse the run
// before anything is stored.
using SceneSetup = std::function<void(engine::World&)>;

enum class StoreKind {
  Memory,     // in memory, gone with the host: tests, benchmarks, the level tools
  Temporary,  // SQLite in a fresh folder of its own, removed with the host: the simulator's default
  File,       // SQLite at `storePath`, created if absent: the game, `curbside-sim --prefs`
  Given,      // the caller's own (a test's counting store), which outlives the host
};

enum class AdNetworks {
  Scripted,   // as `adScript` says, frame by frame, no threads: tests, benchmarks, tools, the simulator
  Simulated,  // loads on worker threads with latency and fill: the window game
  None,       // no network at all: a test of how the game copes without one
};

enum class BrowserMode {
  Open,    // links go to the desktop's browser
  Record,  // links are checked as the game checks them, then recorded as `open=URL` world events
};

struct HostOptions {
  std::uint32_t seed = 1;
  StoreKind store = StoreKind::Memory;
  std::filesystem::path storePath{};                     // StoreKind::File
  platform::PreferenceStore* givenStore = nullptr;       // StoreKind::Given
  std::optional<std::filesystem::path> analyticsFile{};  // none: the events are kept in memory only
  BrowserMode browser = BrowserMode::Record;
  AdNetworks ads = AdNetworks::Scripted;
  // AdNetworks::Scripted: a list in the grammar of `curbside-sim --ads`
  // (services/AdScript.h); a bad one throws std::invalid_argument naming it.
  std::string adScript{};
  // AdNetworks::Simulated: fill, latency, seed; bad ones throw ProgrammerError.
  services::SimulatedAdSettings simulatedAds{};
  // The input state, physics, audio and interface systems. A bare world for
  // behaviour tests goes without; GameHost::addGameSystems adds them later.
  bool gameSystems = true;
  engine::AudioOutput audio = engine::AudioOutput::Silent;
  glm::vec2 windowSize{1280, 720};  // the headless window; a real one reports its own size
  // The game's two scenes by default; an empty setup leaves the world
  // without scenes, for a caller that adds its own.
  SceneSetup scenes = scenes::buildGameScenes;
};

}  // namespace host
