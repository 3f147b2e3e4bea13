#pragma once
// One run of the game, set up in one place: the window game, the simulator,
// the level tools, the benchmarks and the test fixture each make a GameHost
// with their options instead of assembling a world by hand.
//
// It owns, in this order, the services (preference store, analytics,
// browser, the ad records), the world that reads them, the ad screen and the
// ad networks (scripted or simulated, HostOptions::ads), and the game's systems, and it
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
#include "services/AdRecords.h"
#include "services/AdScreen.h"
#include "services/AnalyticsLog.h"
#include "services/MemoryPreferenceStore.h"
#include "services/ScriptedAds.h"
#include "services/SimulatedKestrel.h"
#include "services/SimulatedMerlin.h"
#include "services/SimulatedOsprey.h"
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
  // The player's stored play-data choice, applied to the analytics client:
  // once the store is open, and again by a front end that writes the store
  // before the first frame.
  void applyStoredOptOut();
  services::XdgBrowser& browser() { return browser_; }

  // The ad networks' screen and the record of what they did.
  services::AdScreen& adScreen() { return adScreen_; }
  services::AdRecords& adRecords() { return adRecords_; }
  // The scripted networks; a ProgrammerError when the host has simulated ones.
  services::ScriptedAds& scriptedAds();

  bool hasGameSystems() const { return systems_.has_value(); }
  // A ProgrammerError when the host was made without them.
  GameSystems& systems();
  // Adds the game systems to a host made without them (a test fixture whose
  // test needs them); the ones it has otherwise.
  GameSystems& addGameSystems();

 private:
  void openStore(const HostOptions& options);
  void makeAdNetworks(const HostOptions& options);

  // --- Services: they outlive the world that reads them. ---
  std::optional<TemporaryStoreFolder> temporary_;  // before the store in it
  std::unique_ptr<services::SqlitePreferenceStore> sqlite_;
  std::unique_ptr<services::MemoryPreferenceStore> memory_;
  platform::PreferenceStore* store_ = nullptr;  // one of the two above, or the caller's
  services::AnalyticsLog analytics_;
  services::XdgBrowser browser_;
  services::AdRecords adRecords_;

  // --- The world, then what runs in it. ---
  engine::World world_;
  // The ad screen draws in the world and the networks show on it: after the
  // world, and the networks after the screen, so each goes before what it uses.
  services::AdScreen adScreen_;
  engine::AddedSystem adScreenAdded_;
  std::unique_ptr<services::ScriptedAds> scriptedAds_;
  std::unique_ptr<services::SimulatedKestrel> simulatedKestrel_;
  std::unique_ptr<services::SimulatedOsprey> simulatedOsprey_;
  std::unique_ptr<services::SimulatedMerlin> simulatedMerlin_;
  engine::AudioOutput audioOutput_;
  glm::vec2 windowSize_;
  std::optional<GameSystems> systems_;
};

}  // namespace host
