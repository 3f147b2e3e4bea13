/*
 * Builds a run from its options and takes it down again. The constructor's member list makes the
 * services, the world and the ad screen; its body then provides them, makes the ad networks, adds
 * the game systems, runs the scene setup and opens the store, whose stored choice goes to the
 * analytics. The options decide which of the owning members are filled, and an accessor here that
 * needs an unfilled one throws a ProgrammerError.
 */
#include "host/GameHost.h"

#include <string>
#include <utility>
#include <vector>

#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/ClassInfo.h"

namespace host {
namespace {

// Record: the address is checked as the game checks it, then only noted in
// the world's events for the report and the tests, never opened.
services::ProcessLauncher launcherFor(BrowserMode mode, engine::World& world) {
  if (mode == BrowserMode::Open) return {};
  // The constructor calls launcherFor before world_ is made, so the lambda only binds a reference
  // and touches the world when it is called. It takes the last argument as the address, so the
  // list must not be empty, and its true reports a launch although nothing was started.
  return [&world](const std::string&, const std::vector<std::string>& arguments) {
    world.recordEvent("open=" + arguments.back());
    return true;
  };
}

}  // namespace

// Members are made in the order the header declares them, whatever this list says: analytics_ and
// adRecords_ come before world_, so their frame callbacks may run only once the world exists.
GameHost::GameHost(const HostOptions& options)
    : analytics_(options.analyticsFile, [this] { return world_.time().frame; }),
      browser_(launcherFor(options.browser, world_)),
      adRecords_([this] { return world_.time().frame; }),
      world_(options.seed),
      adScreen_(world_),
      adScreenAdded_(world_, adScreen_, engine::SystemSlot::Ui),
      audioOutput_(options.audio),
      windowSize_(options.windowSize) {
  world_.provide<platform::Analytics>(&analytics_);
  world_.provide<platform::Browser>(&browser_);
  world_.provide<services::AdRecords>(&adRecords_);
  world_.provide<services::AdScreen>(&adScreen_);
  makeAdNetworks(options);
  if (options.gameSystems) addGameSystems();
  // The store is not provided yet, so a scene setup cannot look it up in the world.
  if (options.scenes) options.scenes(world_);
  openStore(options);
  world_.provide<platform::PreferenceStore>(store_);
  applyStoredOptOut();  // the player's choice holds from the first event of the run
}

void GameHost::applyStoredOptOut() {
  // Only a stored 1 opts out: 0 or 2 passes false.
  analytics_.setOptedOut(core::Prefs(*store_).get(core::keys::AnalyticsOptOut) == 1);
}

GameHost::~GameHost() {
  // The networks go before the world: it must not hand them out meanwhile.
  world_.provide<platform::KestrelAds>(nullptr);
  world_.provide<platform::OspreyAds>(nullptr);
  world_.provide<platform::MerlinAds>(nullptr);
}

void GameHost::makeAdNetworks(const HostOptions& options) {
  if (options.ads == AdNetworks::None) return;
  if (options.ads == AdNetworks::Scripted) {
    scriptedAds_ = std::make_unique<services::ScriptedAds>(world_, adRecords_, services::ScreenHooks::of(adScreen_),
                                                           services::AdScript::parse(options.adScript));
    scriptedAds_->provideTo(world_);
    return;
  }
  simulatedKestrel_ = std::make_unique<services::SimulatedKestrel>(world_, adScreen_, adRecords_, options.simulatedAds);
  simulatedOsprey_ = std::make_unique<services::SimulatedOsprey>(world_, adScreen_, adRecords_, options.simulatedAds);
  simulatedMerlin_ = std::make_unique<services::SimulatedMerlin>(world_, adScreen_, adRecords_, options.simulatedAds);
  world_.provide<platform::KestrelAds>(simulatedKestrel_.get());
  world_.provide<platform::OspreyAds>(simulatedOsprey_.get());
  world_.provide<platform::MerlinAds>(simulatedMerlin_.get());
}

services::ScriptedAds& GameHost::scriptedAds() {
  if (!scriptedAds_) throw engine::ProgrammerError("this host's ad networks are the simulated ones, not the scripted");
  return *scriptedAds_;
}

void GameHost::openStore(const HostOptions& options) {
  switch (options.store) {
    case StoreKind::Memory:
      memory_ = std::make_unique<services::MemoryPreferenceStore>();
      store_ = memory_.get();
      return;
    case StoreKind::Temporary:
      // The folder has to exist before the database is opened in it; declared ahead of sqlite_, it
      // also goes after it.
      temporary_.emplace();
      sqlite_ = services::SqlitePreferenceStore::open(temporary_->file(), {.catalogue = core::catalogueKind});
      store_ = sqlite_.get();
      return;
    case StoreKind::File:
      if (options.storePath.empty()) throw engine::ProgrammerError("a host with a store file was given no path for it");
      sqlite_ = services::SqlitePreferenceStore::open(options.storePath, {.catalogue = core::catalogueKind});
      store_ = sqlite_.get();
      return;
    case StoreKind::Given:
      if (!options.givenStore) throw engine::ProgrammerError("a host to be given a preference store was given none");
      // Only the pointer is kept, so the caller's store must outlive the host.
      store_ = options.givenStore;
      return;
  }
  throw engine::ProgrammerError("a host was asked for a preference store of no known kind");
}

// Throws for a Given store too, even one that is itself in memory, since memory_ is filled for
// StoreKind::Memory alone.
services::MemoryPreferenceStore& GameHost::memoryStore() {
  if (!memory_) throw engine::ProgrammerError("this host's preference store is not the in-memory one");
  return *memory_;
}

GameSystems& GameHost::systems() {
  if (!systems_) throw engine::ProgrammerError("this host was made without the game systems");
  return *systems_;
}

GameSystems& GameHost::addGameSystems() {
  if (!systems_) {
    systems_.emplace(world_, audioOutput_);
    // Set only when the systems are first made; a later call leaves the input as it is.
    systems_->input.windowSize = windowSize_;
  }
  return *systems_;
}

}  // namespace host
