// The driving aids' options: on, on and 0.8 until the player sets them, held
// to their ranges, and kept in the store file through a restart of the game.
#include <gtest/gtest.h>

#include <memory>

#include "core/PlayerOptions.h"
#include "services/MemoryPreferenceStore.h"
#include "services/SqlitePreferenceStore.h"
#include "support/StoreTestSupport.h"

namespace {

namespace options = core::options;

TEST(DrivingAidOptions, OnWithTheSensorsAtEightTenthsUntilSet) {
  // Nothing has been written to this store yet, so the first three reads can only give the
  // defaults.
  services::MemoryPreferenceStore store{core::catalogueKind};
  EXPECT_TRUE(core::readToggle(store, options::GuideLines));
  EXPECT_TRUE(core::readToggle(store, options::ParkingSensors));
  EXPECT_FLOAT_EQ(core::readSlider(store, options::SensorVolume), 0.8f);
  for (const auto& key : {options::GuideLines, options::ParkingSensors})
    EXPECT_EQ(core::findOption(key.name)->section, core::OptionSection::Guides) << key.name;
  EXPECT_EQ(core::findOption(options::SensorVolume.name)->section, core::OptionSection::Guides);
  // Both ends of the range are tried: 1.7 reads back as 1.0 and -0.2 as 0.0.
  core::writeSlider(store, options::SensorVolume, 1.7f);
  EXPECT_FLOAT_EQ(core::readSlider(store, options::SensorVolume), 1.0f);
  core::writeSlider(store, options::SensorVolume, -0.2f);
  EXPECT_FLOAT_EQ(core::readSlider(store, options::SensorVolume), 0.0f);
}

TEST(DrivingAidOptions, SurviveARestart) {
  // Declared before the stores, so it is destroyed after them.
  testsupport::TempDir dir;
  const auto file = dir.path() / "prefs.sqlite3";
  const auto open = [&] { return services::SqlitePreferenceStore::open(file, {.catalogue = core::catalogueKind}); };
  {
    // The store closes at the end of this block, so the next one has only the file to read from.
    auto store = open();
    // All three values differ from the defaults (on, on, 0.8), so a lost write would show in the
    // reads below.
    core::writeToggle(*store, options::GuideLines, false);
    core::writeToggle(*store, options::ParkingSensors, false);
    core::writeSlider(*store, options::SensorVolume, 0.35f);
  }
  auto again = open();
  EXPECT_FALSE(core::readToggle(*again, options::GuideLines));
  EXPECT_FALSE(core::readToggle(*again, options::ParkingSensors));
  EXPECT_NEAR(core::readSlider(*again, options::SensorVolume), 0.35f, 1e-6f);
  // Writes over a stored false: if the old entry stayed, the last read would give false.
  core::writeToggle(*again, options::ParkingSensors, true);
  again.reset();
  EXPECT_TRUE(core::readToggle(*open(), options::ParkingSensors));
}

}  // namespace
