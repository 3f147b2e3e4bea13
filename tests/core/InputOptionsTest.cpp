// The player's input options go from the store into the input the game
// reads: bindings (a spoiled entry logged by name, that action alone at its
// default) and dead zones, and they survive a restart.
#include "core/InputOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/PlayerOptions.h"
#include "core/PreferenceKeys.h"
#include "engine/Log.h"
#include "services/MemoryPreferenceStore.h"
#include "services/SqlitePreferenceStore.h"
#include "support/StoreTestSupport.h"

namespace {

using engine::Action;
using engine::Key;
using engine::PadButton;

// Checks how stored preferences reach the InputState that the game reads. Each test fills a store,
// or leaves it empty, calls applyInputOptions and compares the bindings and the two dead zones it
// wrote. The first test goes through an SQLite file that is closed and opened again; the others
// use a store in memory. Spoiled entries are checked through the engine's captured log, which is
// shared by the process and so is cleared before the call.
TEST(InputOptions, BindingsAndDeadZonesSurviveARestart) {
  testsupport::TempDir dir;
  const auto path = dir.path() / "prefs.sqlite3";
  engine::Bindings chosen = engine::defaultBindings();
  chosen.bindKey(Action::Throttle, 0, Key::I);
  chosen.bindKey(Action::Pause, 0, Key::P);
  chosen.bindButton(Action::Handbrake, PadButton::East);
  {
    // The store lives only in this block, so it is destroyed before the same path is opened again,
    // and what is read afterwards comes from the file.
    auto store = services::SqlitePreferenceStore::open(path, {.catalogue = core::catalogueKind});
    core::storeBindings(*store, chosen);
    core::writeSlider(*store, core::options::PadStickDeadZone, 0.3f);
    core::writeSlider(*store, core::options::PadTriggerDeadZone, 0.1f);
  }
  auto reopened = services::SqlitePreferenceStore::open(path, {.catalogue = core::catalogueKind});
  engine::InputState input;
  core::applyInputOptions(*reopened, input);
  EXPECT_EQ(input.bindings, chosen);
  EXPECT_NEAR(input.padStickDeadZone, 0.3f, 1e-6f);
  EXPECT_NEAR(input.padTriggerDeadZone, 0.1f, 1e-6f);
}

TEST(InputOptions, NothingStoredIsTheGamesOwn) {
  services::MemoryPreferenceStore store{core::catalogueKind};
  engine::InputState input;
  // The input starts away from the defaults on purpose: the test passes only if an empty store
  // puts the defaults back instead of leaving the input as it was.
  input.bindings.bindKey(Action::Throttle, 0, Key::I);
  input.padStickDeadZone = 0.4f;
  core::applyInputOptions(store, input);
  EXPECT_EQ(input.bindings, engine::defaultBindings());
  EXPECT_FLOAT_EQ(input.padStickDeadZone, 0.15f);
  EXPECT_FLOAT_EQ(input.padTriggerDeadZone, 0.05f);
}

TEST(InputOptions, ASpoiledEntryIsLoggedByKeyAndEntryAndTheRestHold) {
  services::MemoryPreferenceStore store{core::catalogueKind};
  // Each string pairs a good entry with a spoiled one, a key that is not known in the first and an
  // action that is not known in the second, to show that the good neighbour is still applied.
  store.setString("KeyBindings", "Throttle=I;Handbrake=Wobble");
  store.setString("PadBindings", "Pause=North;Jump=South");
  store.setFloat("PadStickDeadZone", 7.0f);  // written by a damaged copy
  engine::Log::clearCapture();
  engine::InputState input;
  core::applyInputOptions(store, input);
  std::vector<std::string> errors;
  for (const engine::LogLine& line : engine::Log::captured())
    if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
  // Looks for a part of any captured error, so neither the order of the messages nor the rest of
  // their wording matters.
  const auto said = [&](const std::string& part) {
    return std::ranges::any_of(errors, [&](const std::string& e) { return e.find(part) != std::string::npos; });
  };
  EXPECT_TRUE(said("KeyBindings: the entry 'Handbrake=Wobble'"));
  EXPECT_TRUE(said("PadBindings: the entry 'Jump=South'"));
  EXPECT_EQ(input.bindings.of(Action::Throttle).keys[0], Key::I);
  EXPECT_EQ(input.bindings.of(Action::Handbrake), engine::defaultBindings().of(Action::Handbrake));
  EXPECT_EQ(input.bindings.of(Action::Pause).button, PadButton::North);
  EXPECT_FLOAT_EQ(input.padStickDeadZone, 0.5f) << "held to the slider's range";
  EXPECT_EQ(store.getString("KeyBindings"), "Throttle=I;Handbrake=Wobble") << "reading never rewrites the store";
}

}  // namespace
