// The player's options: the table's own consistency, values held to their
// ranges on the way in and out of the store, and defaults for what was never
// written or was spoiled.
#include "core/PlayerOptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>

#include "services/MemoryPreferenceStore.h"

namespace {

using core::OptionInfo;
using core::OptionKind;

// Tests the option table row by row, then clampOption on options made by hand, and then the typed
// reads and writes against an in-memory store. The table tests need no store; those built on the
// OptionStore fixture each get an empty one that knows which kind every catalogued name has.
// Several of them go round the option functions and use the store directly, which shows whether a
// value was corrected when written or only when read. Refusals are told apart by exception type:
// out_of_range for a key that fits no entry, invalid_argument for a number written to a text
// option.
TEST(OptionTable, EveryEntryIsWhole) {
  std::set<std::string_view> names;
  // Differs from any section number of zero or more, so the first row counts as the start of a new
  // section.
  int lastSection = -1;
  std::set<int> sectionsSeen;
  for (const OptionInfo& option : core::optionTable()) {
    SCOPED_TRACE(std::string(option.name));
    EXPECT_TRUE(names.insert(option.name).second) << "named twice";
    EXPECT_FALSE(option.label.empty());
    EXPECT_FALSE(option.meaning.empty());
    EXPECT_LT(option.min, option.max);
    EXPECT_EQ(core::clampOption(option, option.defaultValue), option.defaultValue) << "default outside its range";
    if (option.kind == OptionKind::Choice) {
      // A choice is stored as an index into its list, so a max of 2 needs three names, for 0, 1
      // and 2.
      EXPECT_EQ(option.choices.size(), static_cast<std::size_t>(option.max) + 1);
    }
    if (option.kind == OptionKind::Toggle) {
      EXPECT_TRUE(option.min == 0 && option.max == 1);
    }
    // A section's rows come together, so the card gives each one heading.
    const int section = static_cast<int>(option.section);
    if (section != lastSection) {
      EXPECT_TRUE(sectionsSeen.insert(section).second) << "section split";
    }
    // Stricter than the set alone: sections 0, 2, 1 are not split and pass the insert, but fail
    // here at the step from 2 down to 1.
    EXPECT_GE(section, lastSection) << "sections out of the card's order";
    lastSection = section;
  }
}

TEST(OptionTable, OptionKeysAreNotGameKeys) {
  // An option must never reuse a name the game's own rules save under.
  const auto catalogue = core::preferenceCatalogue();
  // Relies on the catalogue listing the game's keys first and the options last. Without this bound
  // the loop would reach the options and compare each with itself.
  const std::size_t gameKeys = catalogue.size() - core::optionTable().size();
  for (const OptionInfo& option : core::optionTable())
    for (std::size_t i = 0; i < gameKeys; ++i) EXPECT_NE(catalogue[i].name, option.name);
}

TEST(OptionTable, TypedNamesHaveEntriesOfTheirKind) {
  // ASSERT rather than EXPECT, because the next line dereferences the result and a missing entry
  // has to end the test here.
  ASSERT_NE(core::findOption(core::options::CameraView.name), nullptr);
  EXPECT_EQ(core::findOption(core::options::CameraView.name)->kind, OptionKind::Choice);
  ASSERT_NE(core::findOption(core::options::InterfaceScale.name), nullptr);
  EXPECT_EQ(core::findOption(core::options::InterfaceScale.name)->kind, OptionKind::Slider);
  EXPECT_EQ(core::findOption("camera view"), nullptr);
}

// Sets the name, kind and numbers only; the list of choices stays as OptionInfo starts it, so
// clampOption has to work from min, max and step.
OptionInfo made(std::string_view name, OptionKind kind, float defaultValue, float min, float max, float step) {
  OptionInfo option;
  option.name = name;
  option.kind = kind;
  option.defaultValue = defaultValue;
  option.min = min;
  option.max = max;
  option.step = step;
  return option;
}
OptionInfo slider() { return made("S", OptionKind::Slider, 1, 0.8f, 1.5f, 0.05f); }
OptionInfo choice() { return made("C", OptionKind::Choice, 0, 0, 2, 1); }
OptionInfo toggle() { return made("T", OptionKind::Toggle, 1, 0, 1, 1); }

TEST(ClampOption, HoldsEachKindToItsRangeAndStep) {
  // Neither value can be rounded to a step, so both give the option's default. For the slider
  // minus infinity comes back as 1.0, not as the 0.8 that a plain clamp would give.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Inputs are moved into the range and onto a step: 1.12 lies 6.4 steps of 0.05 above 0.8, which
  // rounds to 6 steps and gives 1.1.
  struct Case {
    OptionInfo option;
    float in, out;
  } cases[] = {
      {slider(), 1.0f, 1.0f},  {slider(), 0.1f, 0.8f}, {slider(), 9.0f, 1.5f}, {slider(), 1.12f, 1.1f},
      {slider(), nan, 1.0f},   {slider(), -inf, 1.0f}, {choice(), 1.4f, 1.0f}, {choice(), 1.6f, 2.0f},
      {choice(), -3.0f, 0.0f}, {choice(), 7.0f, 2.0f}, {toggle(), 0.2f, 0.0f}, {toggle(), 5.0f, 1.0f},
      {toggle(), nan, 1.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(core::clampOption(c.option, c.in), c.out, 1e-5f) << c.option.name << " given " << c.in;
}

class OptionStore : public ::testing::Test {
 protected:
  services::MemoryPreferenceStore store{core::catalogueKind};
};

// If an absent key were treated as a stored 0, InterfaceScale would come back as 0.8, its minimum,
// and not as its default of 1.0.
TEST_F(OptionStore, NeverWrittenReadsTheDefault) {
  for (const OptionInfo& option : core::optionTable())
    EXPECT_EQ(core::readOption(store, option), option.defaultValue) << option.name;
}

TEST_F(OptionStore, WritesAreHeldToTheRangeAndReadBack) {
  core::writeSlider(store, core::options::InterfaceScale, 3.0f);
  // Looks past readSlider into the store, which proves that the write itself brought 3.0 down to
  // 1.5.
  EXPECT_FLOAT_EQ(store.getFloat("InterfaceScale"), 1.5f);
  EXPECT_FLOAT_EQ(core::readSlider(store, core::options::InterfaceScale), 1.5f);
  core::writeChoice(store, core::options::CameraView, 2);
  EXPECT_EQ(core::readChoice(store, core::options::CameraView), 2);
  core::writeChoice(store, core::options::CameraView, 9);
  EXPECT_EQ(store.getInt("CameraView"), 2);
}

TEST_F(OptionStore, ASpoiledStoredValueReadsHeldOrAsTheDefault) {
  // Goes past the clamp in writeChoice, so the read has to bring -40 up to 0 on its own.
  store.setInt("CameraView", -40);  // written by an older or damaged copy
  EXPECT_EQ(core::readChoice(store, core::options::CameraView), 0);
  store.setFloat("InterfaceScale", 0.0f);
  EXPECT_FLOAT_EQ(core::readSlider(store, core::options::InterfaceScale), 0.8f);
  services::MemoryPreferenceStore unchecked;  // no catalogue: a string may land under an option's name
  unchecked.setString("InterfaceScale", "big");
  // A value of the wrong kind gives the default, 1.0, while the number 0.0 above was only out of
  // range and moved to the nearest end, 0.8.
  EXPECT_FLOAT_EQ(core::readSlider(unchecked, core::options::InterfaceScale), 1.0f);
}

TEST_F(OptionStore, ReadingByANameNotInTheTableIsRefusedByName) {
  // Written out as try and catch because the message is checked too: it has to contain the key
  // that was asked for.
  try {
    core::readToggle(store, core::IntKey{"NoSuchOption"});
    FAIL() << "expected a refusal";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("NoSuchOption"), std::string::npos);
  }
  // CameraView is in the table, but as a choice kept as an int, so a float key of that name is
  // refused just like an unknown one.
  EXPECT_THROW(core::readSlider(store, core::FloatKey{"CameraView"}), std::out_of_range);
}

}  // namespace

namespace {

// A text option is kept as a string and never held to a number's range;
// the number reads and writes do not take it.
TEST_F(OptionStore, ATextOptionIsAStringReadBackAsWritten) {
  EXPECT_EQ(core::readText(store, core::options::KeyBindings), "") << "never written";
  core::writeText(store, core::options::KeyBindings, "Throttle=I");
  EXPECT_EQ(core::readText(store, core::options::KeyBindings), "Throttle=I");
  EXPECT_EQ(store.getString("KeyBindings"), "Throttle=I");
  const OptionInfo* entry = core::findOption(core::options::KeyBindings.name);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->kind, OptionKind::Text);
  EXPECT_FALSE(entry->onCard);
  EXPECT_EQ(entry->storedKind(), platform::PrefKind::String);
  // The entry itself is valid and only the value is of the wrong sort, hence invalid_argument and
  // not the out_of_range of the mismatched keys below.
  EXPECT_THROW(core::writeOption(store, *entry, 1.0f), std::invalid_argument);
  EXPECT_THROW(core::readText(store, core::StringKey{"CameraView"}), std::out_of_range);
  EXPECT_THROW(core::readToggle(store, core::IntKey{"PadBindings"}), std::out_of_range);

  services::MemoryPreferenceStore unchecked;  // a number where a text belongs reads as never written
  unchecked.setInt("PadBindings", 4);
  EXPECT_EQ(core::readText(unchecked, core::options::PadBindings), "");
}

}  // namespace
