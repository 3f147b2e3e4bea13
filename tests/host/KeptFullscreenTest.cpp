// The fullscreen choice kept across runs: F11's last state is where the next
// start opens, a run's --fullscreen or --windowed does not rewrite it, and
// the choice is read back from the store file as a new run opens it.
#include "host/KeptFullscreen.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/PlayerOptions.h"
#include "services/SqlitePreferenceStore.h"
#include "support/StoreTestSupport.h"

namespace {

class KeptFullscreenAcrossRuns : public testing::Test {
 protected:
  // One run of the game on the same store file: what its window opens as,
  // after the presses of F11 (each one switching the window) it is given.
  bool run(std::optional<bool> flag, int f11Presses = 0) {
    auto store = services::SqlitePreferenceStore::open(file);
    host::KeptFullscreen kept(*store, flag);
    const bool opened = kept.startFullscreen();
    bool window = opened;
    for (int i = 0; i < f11Presses; ++i) {
      window = !window;
      kept.follow(window);
    }
    kept.follow(window);  // frames with no press write nothing new
    return opened;
  }

  testsupport::TempDir dir;
  std::filesystem::path file = dir.path() / "prefs.sqlite3";
};

TEST_F(KeptFullscreenAcrossRuns, AFirstStartIsWindowed) { EXPECT_FALSE(run(std::nullopt)); }

TEST_F(KeptFullscreenAcrossRuns, F11sLastStateOpensTheNextRun) {
  EXPECT_FALSE(run(std::nullopt, 1));  // windowed, then fullscreen by F11
  EXPECT_TRUE(run(std::nullopt, 2));   // opens fullscreen; F11 out and in again
  EXPECT_TRUE(run(std::nullopt, 1));   // still fullscreen; F11 leaves it
  EXPECT_FALSE(run(std::nullopt));
}

TEST_F(KeptFullscreenAcrossRuns, ARunsFlagLeavesTheKeptChoiceAsItIs) {
  EXPECT_TRUE(run(true));  // --fullscreen
  EXPECT_FALSE(run(std::nullopt)) << "--fullscreen rewrote the kept choice";
  run(std::nullopt, 1);      // F11: kept fullscreen
  EXPECT_FALSE(run(false));  // --windowed
  EXPECT_TRUE(run(std::nullopt)) << "--windowed rewrote the kept choice";
}

TEST_F(KeptFullscreenAcrossRuns, F11DuringAFlaggedRunIsKept) {
  EXPECT_TRUE(run(true, 1));  // --fullscreen, then F11 to a window: the player's own choice
  EXPECT_FALSE(run(std::nullopt));
  EXPECT_FALSE(run(false, 1));  // --windowed, then F11 to fullscreen
  EXPECT_TRUE(run(std::nullopt));
}

TEST_F(KeptFullscreenAcrossRuns, AStoredValueOutOfRangeIsHeldToOnOrOff) {
  {
    auto store = services::SqlitePreferenceStore::open(file);
    store->setInt(core::options::Fullscreen.name, 7);  // held to 1: a toggle is on or off
  }
  EXPECT_TRUE(run(std::nullopt));
  {
    auto store = services::SqlitePreferenceStore::open(file);
    store->setInt(core::options::Fullscreen.name, -3);
  }
  EXPECT_FALSE(run(std::nullopt));
}

}  // namespace
