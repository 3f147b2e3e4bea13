// The simulator's --key names: SDL's, for the keys the game always read and
// for the ones an action may be bound to.
#include "sim/KeyNames.h"

#include <gtest/gtest.h>

namespace {

using engine::Key;

TEST(SimKeyNames, SdlNamesReachEveryKeyAnActionMayBeBoundTo) {
  const struct {
    const char* name;
    std::optional<Key> key;
  } table[] = {{"Return", Key::Enter}, {"keypad enter", Key::Enter},
               {"I", Key::I},          {"left shift", Key::LeftShift},
               {"F12", Key::F12},      {"7", Key::Digit7},
               {"None", std::nullopt}, {"Bogus", std::nullopt}};
  for (const auto& row : table) EXPECT_EQ(sim::keyNamed(row.name), row.key) << row.name;
  EXPECT_NE(sim::keyNames().find("Left Shift"), std::string::npos);
}

}  // namespace
