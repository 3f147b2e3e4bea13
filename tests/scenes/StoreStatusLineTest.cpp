// The line on screen while progress cannot be saved: hidden while the store
// saves, the store's own words while it cannot, gone again once it can, and
// there in every scene.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/PreferenceKeys.h"
#include "scenes/StoreStatusLine.h"
#include "services/PreferenceStoreFaults.h"
#include "services/SqlitePreferenceStore.h"
#include "support/StoreTestSupport.h"
#include "support/WorldFixture.h"

namespace {

using services::StoreFault;

// Saving is broken and mended under a real SQLite store, through a file system that fails on
// request. The fixture gives the world that store, the test builds the line on the same world, and
// a write followed by a stepped frame is what brings the line up to date.
class StoreStatus : public testing_support::WorldFixture {
 protected:
  StoreStatus() {
    disk = services::SqlitePreferenceStore::open(dir.path() / "prefs.sqlite3",
                                                 {.catalogue = core::catalogueKind, .vfs = services::faultyStoreVfs()});
    world.provide<platform::PreferenceStore>(disk.get());
  }
  // The fault is set by a free function, not on this store, so it is cleared here even when an
  // assertion ends the test early.
  ~StoreStatus() override { services::setStoreFault(StoreFault::None); }

  bool shown() const { return status->band->activeSelf(); }

  // Declared before the store, so the store is destroyed while its folder still exists.
  testsupport::TempDir dir;
  std::unique_ptr<services::SqlitePreferenceStore> disk;
  scenes::StoreStatusLine* status = nullptr;
};

TEST_F(StoreStatus, TheLineIsShownWhileProgressCannotBeSavedInEveryScene) {
  status = &scenes::buildStoreStatusLine(world);
  build([](engine::World& w) { w.createObject("Scene0Thing"); });
  addScene([](engine::World& w) { w.createObject("Scene1Thing"); });
  step();
  EXPECT_FALSE(shown());

  services::setStoreFault(StoreFault::DiskFull);
  disk->setInt("Currency", 1900);
  step();
  ASSERT_TRUE(shown());
  EXPECT_EQ(status->line->text, disk->saveProblem());
  EXPECT_THAT(status->line->text, testing::HasSubstr("cannot be saved"));

  world.loadScene(1);
  step(2);
  ASSERT_NE(world.find("Scene1Thing"), nullptr);
  EXPECT_TRUE(shown()) << "kept across the scene load";

  services::setStoreFault(StoreFault::None);
  // The line is expected to go after a write that succeeds, so one follows the lifted fault.
  disk->setInt("Skip", 1);
  step();
  EXPECT_FALSE(shown()) << "saved again";
}

}  // namespace
