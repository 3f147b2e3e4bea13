// Energy at start-up: the stored level reset to 8, the check 4 s later that
// lights one icon per unit and starts the gain routine, and what a level
// written between the two does to the check.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/Object.h"
#include "menu/EconomySystem.h"
#include "scenes/EnergyIcons.h"
#include "scenes/InterfaceKit.h"
#include "support/WorldFixture.h"

namespace {

using std::chrono::system_clock;

// Frames of 1/60 s that cover `seconds` of game time at time scale 1.
int framesFor(double seconds) { return static_cast<int>(seconds * 60.0 + 0.5); }

// Reads back "YYYY-MM-DDTHH:MM:SSZ"; nullopt for anything else.
std::optional<system_clock::time_point> parseUtc(const std::string& text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  char z = 0;
  // The length test makes up for sscanf, whose widths are upper limits: "2026-1-2T3:4:5Z" would
  // fill all seven fields, yet it has 15 characters and is turned away. It also rules out text
  // after the Z, which the scan would never look at.
  if (text.size() != 20 || std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &z) != 7 ||
      z != 'Z')
    return std::nullopt;
  using namespace std::chrono;
  // year_month_day accepts an impossible date such as 30 February without complaint, so ok() has
  // to be asked before sys_days turns it into a time point.
  const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  if (!date.ok()) return std::nullopt;
  return sys_days{date} + hours{h} + minutes{mi} + seconds{s};
}

class EconomySystemTest : public testing_support::WorldFixture {
 protected:
  // The builder has run by the time this returns, so `economy` and its icon list can be used at
  // once. The component's start-up waits for the first step(), which gives a test room to write
  // the store or change icons before it.
  void buildMenu() {
    build([this](engine::World& w) {
      engine::Object& canvas = scenes::interface_kit::buildCanvas(w);
      economy = &w.createObject("EconomySystem").addComponent<menu::EconomySystem>();
      economy->energySprites = scenes::buildEnergyIcons(canvas);
    });
  }
  // Each call makes a new Prefs over the fixture's `prefs`, so a test reads what the component has
  // written since the last call.
  core::Prefs store() { return core::Prefs(prefs); }
  // Gives one flag per icon in list order, so a result can be compared position by position with
  // firstActive. Every icon must still be alive, as the references are followed without a null
  // test.
  std::vector<bool> iconsActive() const {
    std::vector<bool> out;
    for (const engine::ObjectRef& icon : economy->energySprites) out.push_back(icon.get()->activeSelf());
    return out;
  }
  // The expected row when lighting starts from icon 0: firstActive(8) is eight true and then false
  // up to kEnergyIconCount. The second loop condition keeps a larger count from writing past the
  // vector.
  static std::vector<bool> firstActive(int count) {
    std::vector<bool> out(scenes::kEnergyIconCount, false);
    for (int i = 0; i < count && i < scenes::kEnergyIconCount; ++i) out[static_cast<std::size_t>(i)] = true;
    return out;
  }
  // Counts Info lines equal to the whole text, so a line that merely contains it is not counted.
  long infoLines(const std::string& text) const {
    const auto lines = logTexts(engine::LogLevel::Info);
    return std::count(lines.begin(), lines.end(), text);
  }
  menu::EconomySystem* economy = nullptr;
};

// The order matters to the other tests, which take position i in the list to be the icon for unit
// i + 1, and hidden icons at the start are what makes lighting visible.
TEST_F(EconomySystemTest, TheIconRowHoldsTwelveHiddenIconsInOrder) {
  buildMenu();
  ASSERT_EQ(economy->energySprites.size(), 12u);
  for (std::size_t i = 0; i < economy->energySprites.size(); ++i) {
    const engine::Object* icon = economy->energySprites[i].get();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->name(), "Energy" + std::to_string(i));
    EXPECT_FALSE(icon->activeSelf()) << icon->name();
  }
}

// The parameter is the level found in the store when the component starts.
class StoredEnergyBeforeStart : public EconomySystemTest, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(StoredEnergyBeforeStart, BecomesEightAndLightsEightIconsFourSecondsLater) {
  // Stored before the first step, so start-up meets this value and has to replace it.
  store().set(core::keys::EnergyValue, GetParam());
  buildMenu();
  step();  // start-up
  EXPECT_EQ(store().get(core::keys::EnergyValue), 8);
  EXPECT_TRUE(economy->energyGainer.valid()) << "the gain routine is made at start-up";
  // `Time` is stamped when the gain routine starts, so its being empty shows that the routine
  // exists but has not begun.
  EXPECT_EQ(store().get(core::keys::Time), "") << "and not started there";

  // 3.9 s is 234 frames, 235 with the start-up step, just short of the 240 frames that make 4 s.
  // The 12 frames stepped below bring the total to 247 and carry the run past the check.
  step(framesFor(3.9));
  EXPECT_EQ(iconsActive(), firstActive(0)) << "the check waits 4 s";

  // The stamp has no fraction of a second, so the lower bound must have none either: a stamp made
  // at 10:00:05.7 reads back as 10:00:05 and would fall before an unrounded `before` of
  // 10:00:05.6. The upper bound needs no rounding, since cutting the fraction only moves the stamp
  // earlier.
  const auto before = std::chrono::floor<std::chrono::seconds>(system_clock::now());
  step(framesFor(0.2));
  const auto after = system_clock::now();
  EXPECT_EQ(iconsActive(), firstActive(8));
  EXPECT_EQ(menu::EconomySystem::energyValue.get(), 8);
  const std::string stamp = store().get(core::keys::Time);
  const auto when = parseUtc(stamp);
  // Must stop the test here, because `when` is dereferenced in the next two checks.
  ASSERT_TRUE(when) << "Time holds '" << stamp << "'";
  EXPECT_GE(*when, before) << stamp;
  EXPECT_LE(*when, after) << stamp;
  EXPECT_EQ(infoLines("spriteactive"), 8);
  EXPECT_EQ(infoLines("energyGainStarted"), 1);
  EXPECT_EQ(infoLines(stamp), 1) << "the stored text is logged";
}

// Levels below, at and above the twelve icons, and a negative one, all end as 8: start-up
// overwrites the level whatever it was.
INSTANTIATE_TEST_SUITE_P(AnyLevel, StoredEnergyBeforeStart, ::testing::Values(0, 3, 8, 12, 13, -4, 1000000));

// A level written after start-up and before the check: what the check shows
// and whether the gain routine starts (it stamps `Time` when it does).
struct CheckCase {
  const char* name;
  std::int32_t level;
  // How many icons are lit, counted from the first one.
  int iconsLit;
  bool gainStarts;
  // Kept apart from iconsLit because the two differ at a full level: 12 icons light up there with
  // no "spriteactive" line, while below full there is one line per icon.
  long spriteLines;
};

class LevelAtTheCheck : public EconomySystemTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(LevelAtTheCheck, LightsThoseIconsAndStartsTheGainBelowFull) {
  const CheckCase& c = GetParam();
  buildMenu();
  step();
  // Has to come after the first step, since start-up would put the level back to 8. The check
  // reads the store when its 4 s are over, so this is the value it acts on.
  store().set(core::keys::EnergyValue, c.level);
  step(framesFor(4.1));
  EXPECT_EQ(iconsActive(), firstActive(c.iconsLit));
  EXPECT_EQ(!store().get(core::keys::Time).empty(), c.gainStarts);
  EXPECT_EQ(infoLines("energyGainStarted"), c.gainStarts ? 1 : 0);
  EXPECT_EQ(infoLines("spriteactive"), c.spriteLines);
}

// Exactly 12 lights the whole row and starts no gain. A level above 12 is not cut down to 12 but
// lights nothing, and starts no gain either. Below 12 the gain starts, even at 0 or -2 where there
// is nothing to light.
INSTANTIATE_TEST_SUITE_P(Levels, LevelAtTheCheck,
                         ::testing::Values(CheckCase{"Full", 12, 12, false, 0}, CheckCase{"AboveFull", 13, 0, false, 0},
                                           CheckCase{"FarAbove", 500, 0, false, 0},
                                           CheckCase{"OneShort", 11, 11, true, 11}, CheckCase{"One", 1, 1, true, 1},
                                           CheckCase{"Empty", 0, 0, true, 0}, CheckCase{"Negative", -2, 0, true, 0}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(EconomySystemTest, TheCheckNeverHidesAnIconTheSceneShows) {
  buildMenu();
  // Icon 10 lies beyond the eight that the check lights, so it stays on only if the check leaves
  // the rest of the row untouched.
  economy->energySprites[10].get()->setActive(true);
  step(framesFor(4.2));
  std::vector<bool> expected = firstActive(8);
  expected[10] = true;
  EXPECT_EQ(iconsActive(), expected);
}

TEST_F(EconomySystemTest, TheGainRoutineEndsFourSecondsAfterItBegan) {
  buildMenu();
  // At 4.1 s the gain routine has been running for about 0.1 s and is due to end near 8 s. The
  // later steps look at 7.9 s, where it still runs, and at 8.2 s, where it is gone.
  step(framesFor(4.1));
  const engine::ObjectId owner = economy->ownerId();
  // The waiting check has finished by now, so the one routine left on this owner is the gain.
  EXPECT_EQ(world.routineCount(owner), 1u);
  EXPECT_FALSE(economy->energyGainer.valid()) << "the check took the routine made at start-up";
  step(framesFor(3.8));
  EXPECT_EQ(world.routineCount(owner), 1u);
  step(framesFor(0.3));
  EXPECT_EQ(world.routineCount(owner), 0u);
  // A second check by name lights the icons again but has no routine left to start.
  economy->classInfo()->findOperation("EnergyChecker")->call(*economy, {});
  EXPECT_EQ(world.routineCount(owner), 0u);
}

TEST_F(EconomySystemTest, TooFewIconsForTheLevelIsAnErrorNamingTheList) {
  build([this](engine::World& w) {
    economy = &w.createObject("EconomySystem").addComponent<menu::EconomySystem>();
    // Five icons against the start-up level of 8: the check lights the five it has, reports the
    // shortage once and goes on to start the gain.
    for (int i = 0; i < 5; ++i) {
      engine::Object& icon = w.createObject("Icon" + std::to_string(i));
      icon.setActive(false);
      economy->energySprites.push_back(icon.ref());
    }
  });
  step(framesFor(4.2));
  for (const engine::ObjectRef& icon : economy->energySprites) EXPECT_TRUE(icon.get()->activeSelf());
  const auto errors = logTexts(engine::LogLevel::Error);
  // One error in all, not one for each of the three missing icons; it also guards the errors[0]
  // below.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("energySprites holds 5 icons"), std::string::npos) << errors[0];
  EXPECT_EQ(infoLines("energyGainStarted"), 1) << "the gain still starts";
}

TEST(UtcText, IsIso8601ToTheSecondInUtc) {
  using namespace std::chrono;
  // The 999 ms in the first case show that the fraction is cut off and not rounded up to :52. The
  // others cover the zero point of the clock and the last second of a leap day.
  const struct {
    system_clock::time_point when;
    const char* text;
  } cases[] = {
      {sys_days{year{2026} / 12 / 25} + hours{13} + minutes{4} + seconds{51} + milliseconds{999},
       "2026-12-25T13:04:51Z"},
      {sys_days{year{1970} / 1 / 1}, "1970-01-01T00:00:00Z"},
      {sys_days{year{2024} / 2 / 29} + hours{23} + minutes{59} + seconds{59}, "2024-02-29T23:59:59Z"},
  };
  for (const auto& c : cases) EXPECT_EQ(menu::utcText(c.when), c.text);
}

}  // namespace
