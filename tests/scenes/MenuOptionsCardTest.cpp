// The options card: where its rows go (a heading per section with rows, in
// two columns, on pages when they overflow), each kind of row writing the
// store as it changes and showing the stored value whenever the card opens,
// every row of the game's own table on it, and the way in from the settings
// card and back.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/PlayerOptions.h"
#include "engine/Object.h"
#include "presentation/UIAnimator.h"
#include "scenes/MenuInterface.h"
#include "scenes/MenuOptionsCard.h"
#include "scenes/OptionsCardLayout.h"
#include "services/SqlitePreferenceStore.h"
#include "support/MenuSceneFixture.h"
#include "support/StoreTestSupport.h"
#include "support/WorldFixture.h"

namespace {

using core::OptionInfo;
using core::OptionKind;
using core::OptionSection;
using scenes::OptionRow;

// A choice is stored as an index into this list: 0 is "Slow", 1 "Usual" and 2 "Quick".
constexpr std::array<std::string_view, 3> kSpeeds{"Slow", "Usual", "Quick"};

// Builds a table row whose label is its name. The text behind name must outlive the row wherever
// the row keeps a view of it, which is why twentyRows() holds its names in a static list.
OptionInfo row(std::string_view name, OptionKind kind, OptionSection section, bool onCard = true) {
  OptionInfo o;
  o.name = name;
  o.kind = kind;
  o.section = section;
  o.label = name;
  o.meaning = "a test row";
  // max is the index of the last choice, so it must move with the length of kSpeeds.
  if (kind == OptionKind::Choice) {
    o.max = 2;
    o.choices = kSpeeds;
  }
  // From 0.5 to 2 in steps of 0.25 makes six steps, with the default 1 at step 2. The slider
  // numbers in the tests below follow from this.
  if (kind == OptionKind::Slider) {
    o.defaultValue = 1;
    o.min = 0.5f;
    o.max = 2;
    o.step = 0.25f;
  }
  o.onCard = onCard;
  return o;
}

// One row of each kind, a section with none and a row kept off the card.
const std::array kSmallTable{
    row("TestToggle", OptionKind::Toggle, OptionSection::View),
    row("TestChoice", OptionKind::Choice, OptionSection::View),
    row("TestHidden", OptionKind::Slider, OptionSection::Controls, false),
    row("TestSlider", OptionKind::Slider, OptionSection::Controls),
};

// Twenty rows over the four sections: more than one page holds.
std::vector<OptionInfo> twentyRows() {
  static std::vector<std::string> names;
  // Each call refills the one static list, so views into it from an earlier call do not survive a
  // later one.
  names.clear();
  // All twenty names are in place before the first row takes a view of one. Growing the vector
  // moves its strings, and a short string may hold its text inside itself, so views taken earlier
  // could be left dangling.
  for (int i = 0; i < 20; ++i) names.push_back("Row" + std::to_string(i));
  std::vector<OptionInfo> out;
  // i / 5 gives five rows to each of the sections 0 to 3; row 7, for example, goes to section 1.
  for (int i = 0; i < 20; ++i)
    out.push_back(row(names[static_cast<std::size_t>(i)], OptionKind::Toggle, static_cast<OptionSection>(i / 5)));
  return out;
}

TEST(OptionCardLayout, AHeadingOverEachSectionWithRowsAndNoneOverAnEmptyOne) {
  // Two columns of seven places. TestHidden stands before TestSlider in the same section, so this
  // also shows that an off-card row leaves no gap and does not disturb the heading.
  const scenes::OptionCardLayout layout = scenes::layOutOptionCard(kSmallTable, 2, 7);
  std::vector<std::string> seen;
  // A slot without an option is a heading, and its section says which one.
  for (const scenes::OptionCardSlot& slot : layout.slots)
    seen.push_back(slot.option ? std::string(slot.option->name)
                               : "heading " + std::string(scenes::sectionHeading(slot.section)));
  EXPECT_EQ(seen,
            (std::vector<std::string>{"heading VIEW", "TestToggle", "TestChoice", "heading CONTROLS", "TestSlider"}));
  EXPECT_EQ(layout.pages, 1);
  // An empty table gives no page at all, not one blank page.
  EXPECT_EQ(scenes::layOutOptionCard({}, 2, 7).pages, 0);
}

TEST(OptionCardLayout, ManyRowsFillTwoColumnsAPageAndGoOnToTheNext) {
  const std::vector<OptionInfo> table = twentyRows();
  const scenes::OptionCardLayout layout = scenes::layOutOptionCard(table, 2, 7);
  // Twenty rows and their four headings need at least 24 places. One page has 2 * 7 = 14 and two
  // have 28.
  EXPECT_EQ(layout.pages, 2);
  // Holds the page, column and row of each slot so far; insert() reports false when a place is
  // taken a second time.
  std::set<std::tuple<int, int, int>> used;
  int rows = 0;
  for (std::size_t i = 0; i < layout.slots.size(); ++i) {
    const scenes::OptionCardSlot& slot = layout.slots[i];
    EXPECT_TRUE(used.insert({slot.page, slot.column, slot.row}).second) << "two in one place, at slot " << i;
    EXPECT_TRUE(slot.column >= 0 && slot.column < 2 && slot.row >= 0 && slot.row < 7);
    if (!slot.option) {
      // Row 6 is the last of the seven, so a heading there would be parted from its rows by the
      // column break.
      EXPECT_LT(slot.row, 6) << "a heading alone at a column's foot";
      ASSERT_LT(i + 1, layout.slots.size());
      EXPECT_EQ(layout.slots[i + 1].section, slot.section) << "a heading is followed by its own rows";
    }
    rows += slot.option ? 1 : 0;
  }
  // No row may be lost where a column or page ends.
  EXPECT_EQ(rows, 20);
}

// Builds just the menu interface and the options card, without the rest of the menu scene. The
// tests switch the panel on and off themselves, so no transition has to be waited for.
class OptionsCardInMenu : public testing_support::WorldFixture {
 protected:
  // The builder keeps the span, not the rows, and runs again when the scene is loaded anew, so the
  // table must outlive the last build. Each build also refills made, which is empty until then.
  void buildCard(std::span<const OptionInfo> table) {
    build([this, table](engine::World& w) {
      const scenes::MenuInterface ui = scenes::buildMenuInterface(w);
      made = scenes::buildMenuOptionsCard(ui, table);
    });
    step();
  }
  engine::Object& panel() { return made.panel->object(); }
  // Switching the panel on is what makes the card read the store, so values changed while it was
  // closed appear after this.
  void open() {
    panel().setActive(true);
    step();
  }
  void close() {
    panel().setActive(false);
    step();
  }
  // Finds inactive objects too, which the tests need to look inside Page2 while Page1 is showing.
  engine::Object* find(const std::string& path) { return world.findByPath("Canvas/OptionsPanel/" + path); }
  template <class T>
  T& on(const std::string& path) {
    engine::Object* o = find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o->getComponent<T>();
  }
  std::string shown(const std::string& path) { return on<engine::ui::Text>(path).text; }

  scenes::MenuOptionsCard made;
};

TEST_F(OptionsCardInMenu, EachKindOfRowWritesTheStoreAndShowsWhatItHoldsWhenOpened) {
  buildCard(kSmallTable);
  open();
  EXPECT_NE(find("Page1/HeadingVIEW"), nullptr);
  EXPECT_NE(find("Page1/HeadingCONTROLS"), nullptr);
  EXPECT_EQ(find("Page1/HeadingGUIDES"), nullptr) << "a section with no rows has no heading";
  EXPECT_EQ(find("Page1/TestHidden"), nullptr) << "a row kept by its own control is not on the card";
  EXPECT_FALSE(find("PageControls")->activeSelf()) << "one page needs no arrows";
  // Never written: each shows its default, and opening writes nothing.
  EXPECT_FALSE(on<engine::ui::Toggle>("Page1/TestToggle/Toggle").isOn());
  EXPECT_EQ(shown("Page1/TestChoice/Value"), "Slow");
  EXPECT_EQ(shown("Page1/TestSlider/Value"), "1.00");
  EXPECT_FALSE(prefs.stored("TestToggle") || prefs.stored("TestChoice") || prefs.stored("TestSlider"));

  on<engine::ui::Toggle>("Page1/TestToggle/Toggle").setIsOn(true);
  EXPECT_EQ(prefs.getInt("TestToggle"), 1);
  // back() may not be called on an empty list, so this check has to stop the test.
  ASSERT_FALSE(world.events().empty());
  EXPECT_EQ(world.events().back().what, "option=TestToggle") << "a change is announced for what applies it at once";
  // Two presses take the index from 0 through 1 to 2, the last choice; the third, below, goes
  // round to 0.
  on<engine::ui::Button>("Page1/TestChoice/Next").press();
  on<engine::ui::Button>("Page1/TestChoice/Next").press();
  EXPECT_EQ(prefs.getInt("TestChoice"), 2);
  EXPECT_EQ(shown("Page1/TestChoice/Value"), "Quick");
  on<engine::ui::Button>("Page1/TestChoice/Next").press();
  EXPECT_EQ(prefs.getInt("TestChoice"), 0) << "round to the first";
  on<engine::ui::Button>("Page1/TestChoice/Previous").press();
  EXPECT_EQ(prefs.getInt("TestChoice"), 2) << "and back round to the last";
  auto& slider = on<engine::ui::Slider>("Page1/TestSlider/Slider");
  slider.setNormalizedValue(1.0f);
  EXPECT_FLOAT_EQ(prefs.getFloat("TestSlider"), 2.0f);
  // 0.34 of six steps is 2.04, which rounds to step 2: 0.5 + 2 * 0.25 = 1.0.
  slider.setNormalizedValue(0.34f);  // between steps: the nearest step is written
  EXPECT_FLOAT_EQ(prefs.getFloat("TestSlider"), 1.0f);
  EXPECT_EQ(shown("Page1/TestSlider/Value"), "1.00");

  // Changed elsewhere while the card is away: it shows the store's values when it opens again.
  close();
  // All three values differ from what the card last showed, so a row that did not read the store
  // again would be caught.
  prefs.setInt("TestToggle", 0);
  prefs.setInt("TestChoice", 1);
  prefs.setFloat("TestSlider", 1.75f);
  open();
  EXPECT_FALSE(on<engine::ui::Toggle>("Page1/TestToggle/Toggle").isOn());
  EXPECT_EQ(shown("Page1/TestChoice/Value"), "Usual");
  EXPECT_EQ(shown("Page1/TestSlider/Value"), "1.75");
  // (1.75 - 0.5) / (2 - 0.5) = 5/6 of the way along. The slider reference taken earlier still
  // holds, because closing deactivates the panel and does not destroy it.
  EXPECT_FLOAT_EQ(slider.normalizedValue(), 5.0f / 6.0f);
  EXPECT_EQ(prefs.getInt("TestChoice"), 1) << "showing a value writes nothing";
}

TEST_F(OptionsCardInMenu, RowsBeyondOnePageTurnOverWithThePageArrows) {
  // A named local and not a temporary, because the card's builder keeps a span over it.
  const std::vector<OptionInfo> table = twentyRows();
  buildCard(table);
  open();
  ASSERT_TRUE(find("PageControls")->activeSelf());
  EXPECT_EQ(shown("PageControls/Page"), "1 / 2");
  EXPECT_TRUE(find("Page1")->activeSelf());
  EXPECT_FALSE(find("Page2")->activeSelf());
  EXPECT_NE(find("Page2/Row19"), nullptr) << "the last row on the second page";
  on<engine::ui::Button>("PageControls/Next").press();
  EXPECT_EQ(shown("PageControls/Page"), "2 / 2");
  EXPECT_FALSE(find("Page1")->activeSelf());
  EXPECT_TRUE(find("Page2")->activeSelf());
  // Pages stop at the last one, unlike the choices, which go round.
  on<engine::ui::Button>("PageControls/Next").press();
  EXPECT_EQ(shown("PageControls/Page"), "2 / 2") << "no page after the last";
  on<engine::ui::Button>("PageControls/Previous").press();
  EXPECT_EQ(shown("PageControls/Page"), "1 / 2");
}

// The game's own table: every row meant for the card is on it, and each
// section with rows has its heading.
TEST_F(OptionsCardInMenu, HoldsEveryRowOfTheGamesTable) {
  buildCard(core::optionTable());
  std::set<std::string> names, headings;
  // Sorts what stands directly on the pages by name: "Heading..." is a heading and anything else
  // counts as a row. A new kind of object placed straight on a page would therefore fail this
  // test.
  for (const engine::ObjectRef& page : made.card->pages)
    for (const engine::Object* child : page->children())
      (child->name().starts_with("Heading") ? headings : names).insert(child->name());
  std::set<std::string> expected, expectedHeadings;
  // The expected names come from the table itself, so an option added there is covered without a
  // change here.
  for (const OptionInfo& option : core::optionTable()) {
    if (!option.onCard) continue;
    expected.insert(std::string(option.name));
    expectedHeadings.insert("Heading" + std::string(scenes::sectionHeading(option.section)));
  }
  EXPECT_EQ(names, expected);
  EXPECT_EQ(headings, expectedHeadings);
}

// What the card writes is kept on disk: the game closed and started again
// (the same store file opened anew, the menu built again) shows it.
TEST_F(OptionsCardInMenu, WhatTheCardWroteIsShownAfterARestart) {
  // Declared before the store so that it is destroyed after it: the file is closed before its
  // directory goes.
  testsupport::TempDir dir;
  const auto openDisk = [&] {
    return services::SqlitePreferenceStore::open(dir.path() / "prefs.sqlite3", {.catalogue = core::catalogueKind});
  };
  auto disk = openDisk();
  // Provided before the card is built, so that the card works on the disk store. The world gets a
  // plain pointer and disk keeps ownership.
  world.provide<platform::PreferenceStore>(disk.get());
  buildCard(core::optionTable());
  // Every row moved away from its default, as the player would with its control.
  for (std::size_t i = 0; i < made.card->rows.size(); ++i) {
    const OptionInfo& option = *made.card->rows[i].option;
    // Picks max, or min where max is already the default, so the value always moves. The small
    // table's slider, with default 1 and range 0.5 to 2, would go to 2.
    made.card->changed(i, option.max == option.defaultValue ? option.min : option.max);
  }
  std::vector<float> expected;
  // Read back through the store, so the comparison after the restart is with what was really
  // written.
  for (const OptionRow& r : made.card->rows) expected.push_back(core::readOption(*disk, *r.option));

  // The first store is closed before the file is opened again, so nothing it held in memory can
  // answer for the disk. The world must then be given the new pointer before the scene is built.
  disk.reset();
  disk = openDisk();
  world.provide<platform::PreferenceStore>(disk.get());
  world.loadSceneNow(0);
  open();
  for (std::size_t i = 0; i < made.card->rows.size(); ++i) {
    const OptionRow& r = made.card->rows[i];
    SCOPED_TRACE(std::string(r.option->name));
    // If a value had stayed at its default, a card that read nothing from disk would pass as well.
    EXPECT_NE(expected[i], r.option->defaultValue);
    EXPECT_EQ(core::readOption(*disk, *r.option), expected[i]);
    // A row has just the controls of its kind, so each control is tested for before it is read.
    if (r.toggle) {
      EXPECT_EQ(r.toggle->isOn(), expected[i] != 0);
    }
    if (r.slider && r.option->step > 0) {
      // This slider counts whole steps from min: on a range starting at 0.5 with steps of 0.25, a
      // stored 2 stands at 6. Rounding removes the float error of the division.
      EXPECT_FLOAT_EQ(r.slider->value(), std::round((expected[i] - r.option->min) / r.option->step));
    }
    if (r.option->kind == OptionKind::Choice) {
      // A choice is stored as a float that holds a whole number, so it is converted before it can
      // index the list.
      EXPECT_EQ(r.value->text, r.option->choices[static_cast<std::size_t>(expected[i])]);
    }
  }
}

class OptionsCardFromSettings : public testing_support::MenuSceneFixture {};

TEST_F(OptionsCardFromSettings, OpensFromTheSettingsCardAndGoesBackToIt) {
  startMenu();
  runUntilMenuAtRest();
  animator().SettingsAnimator("in");
  runGameSeconds(1.6);
  const scenes::MenuOptionsCard& options = scene.options;
  ASSERT_TRUE(options.open->object().activeInHierarchy());
  options.open->press();
  // A panel that has gone out is put away after about two seconds, so 2.1 covers the whole
  // exchange of the two cards.
  runGameSeconds(2.1);
  EXPECT_TRUE(shown(options.panel));
  EXPECT_FALSE(shown(animator().setingsPanel));
  options.back->press();
  runGameSeconds(2.1);
  EXPECT_FALSE(shown(options.panel));
  EXPECT_TRUE(shown(animator().setingsPanel));
}

}  // namespace
