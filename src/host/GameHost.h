#pragma once
// One run of the game, set up in one place: the window game, the simulator,
// the level tools, the benchmarks and the test fixture each make a GameHost
// with their options instead of assembling a world by hand.
//
// It owns, in this order, the services (preference store, analytics,
// browser), the world that reads them, and the game's systems, and it
// provides each to the world. Members are made in that order and go in the
// reverse one, so the services outlive the world and each system leaves the
// world before it dies. A new service is one more member among the services
// and one provide() in the constructor.
//
// Construction: the world (seeded), the analytics and the browser, the game
// systems, then the scenes, and the preference store last, so that a scene
// setup that refuses the run (a scene the command line names but the game
// lacks) does so before anything is stored. Throws what the store throws when
// it cannot be opened.
#include <memory>
#include <optional>

#include "engine/World.h"
#include "host/GameSystems.h"
#include "host/HostOptions.h"
#include "host/TemporaryStore.h"
#include "platform/PreferenceStore.h"
#include "services/AnalyticsLog.h"
#include "services/MemoryPreferenceStore.h"
#include "services/SqlitePreferenceStore.h"
#include "services/XdgBrowser.h"

namespace host {

class GameHost {
 public:
  explicit GameHost(const HostOptions& options = {});
  ~GameHost();
  GameHost(const GameHost&) = delete;
  GameHost& operator=(const GameHost&) = delete;

  engine::World& world() { return world_; }
  const engine::World& world() const { return world_; }

  platform::PreferenceStore& store() { return *store_; }
  // The in-memory store; a ProgrammerError when the host was given another kind.
  services::MemoryPreferenceStore& memoryStore();
  services::AnalyticsLog& analytics() { return analytics_; }
  services::XdgBrowser& browser() { return browser_; }

  bool hasGameSystems() const { return systems_.has_value(); }
  // A ProgrammerError when the host was made without them.
  GameSystems& systems();
  // Adds the game systems to a host made without them (a test fixture whose
  // test needs them); the ones it has otherwise.
  GameSystems& addGameSystems();

 private:
  void openStore(const HostOptions& options);

  // --- Services: they outlive the world that reads them. ---
  std::optional<TemporaryStoreFolder> temporary_;  // before the store in it
  std::unique_ptr<services::SqlitePreferenceStore> sqlite_;
  std::unique_ptr<services::MemoryPreferenceStore> memory_;
  platform::PreferenceStore* store_ = nullptr;  // one of the two above, or the caller's
  services::AnalyticsLog analytics_;
  services::XdgBrowser browser_;

  // --- The world, then what runs in it. ---
  engine::World world_;
  engine::AudioOutput audioOutput_;
  glm::vec2 windowSize_;
  std::optional<GameSystems> systems_;
};

}  // namespace host
