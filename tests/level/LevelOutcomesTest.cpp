// The level controller's outcomes on the small level scene: the completion
// timeline and its reward, fail, pause and resume, restart, home, next and
// skip, and the rewards of finished videos.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <limits>

#include "engine/OperationCall.h"
#include "level/Complete.h"
#include "level/GamePlayRewardChecker.h"
#include "platform/Browser.h"
#include "services/SqlitePreferenceStore.h"
#include "support/SmallLevelScene.h"
#include "support/StoreTestSupport.h"

namespace {

using level::GameManager;
using testing::Contains;
using testing::ElementsAre;

// Each test calls the manager's methods directly, moves game time on with `runGameSeconds` or
// frames with `step`, then reads the results from the store, the panels, the log and the analytics
// records.
class Outcomes : public testing_support::SmallLevelScene {
 protected:
  bool loaded(int scene) const {
    // Events of frame 1 and earlier are skipped, so a scene event from setting up the level cannot
    // pass for a load the test caused. The text is compared whole: "scene=1" does not match
    // "scene=12".
    for (const engine::WorldEvent& e : world.events())
      if (e.frame > 1 && e.what == "scene=" + std::to_string(scene)) return true;
    return false;
  }
  int reward() { return stored().get(core::keys::ThisReward); }
  std::vector<std::string> infoLines() const { return logTexts(engine::LogLevel::Info); }
};

TEST_F(Outcomes, CompletionRunsItsTimelineInGameTime) {
  stored().set(core::keys::Currency, 1200);
  startLevel(4);
  manager->LevelComplete();
  EXPECT_THAT(effectsPlayed(), ElementsAre("Win"));
  // Checked before any game time has run: the passed level is stored by the call itself, while the
  // reward waits for the timeline.
  EXPECT_EQ(stored().get(core::keys::LevelPassed), 4);
  // The waits straddle the marks of the timeline: 1.95 s and 2.05 s around the fireworks at 2 s,
  // 4.05 s just after the reward at 4 s, and 6.10 s just after the two-second count-up ends.
  runGameSeconds(1.95);
  EXPECT_FALSE(manager->fireWorksCam->object().activeSelf());
  runGameSeconds(0.1);
  EXPECT_TRUE(manager->fireWorksCam->object().activeSelf()) << "fireworks at 2 s";
  EXPECT_EQ(reward(), 0) << "no reward before 4 s";
  EXPECT_FALSE(active(animator->completePanel));
  runGameSeconds(2.0);
  EXPECT_THAT(effectsPlayed(), ElementsAre("Win", "FireworkCrackle"));
  EXPECT_TRUE(audio->fxAudio->loop()) << "the fireworks loop";
  EXPECT_THAT(infoLines(), Contains("CompleteAdStarted"));
  EXPECT_TRUE(active(animator->completePanel));
  EXPECT_FALSE(active(animator->ratePanel)) << "level 4 asks for no rating";

  // The amount is not fixed, only its range of 500 to 999, so it is read back once and every later
  // figure is worked out from it.
  const int r = reward();
  EXPECT_GE(r, 500);
  EXPECT_LT(r, 1000);
  EXPECT_EQ(stored().get(core::keys::Currency), 1200 + r) << "stored at once";
  // Only about 0.05 s of the count-up has run here, so the labels must still be short of their
  // final values although the store already holds the full sum. A label set straight to its end
  // value would fail.
  EXPECT_LT(std::stoi(manager->levelCompleteValue->text), r) << "counting up from 0";
  EXPECT_LT(std::stoi(manager->totalCurrencyValue->text), 1200 + r) << "counting up from 1200";
  EXPECT_GE(std::stoi(manager->totalCurrencyValue->text), 1200);
  runGameSeconds(2.05);
  EXPECT_EQ(manager->levelCompleteValue->text, std::to_string(r));
  EXPECT_EQ(manager->totalCurrencyValue->text, std::to_string(1200 + r));
  EXPECT_EQ(manager->upperBandCurrency->text, std::to_string(1200 + r));
  // Stops the test if nothing was recorded, because `back()` on an empty vector is undefined.
  ASSERT_FALSE(analytics.records().empty());
  EXPECT_EQ(analytics.records().back().event, "level_complete");
  EXPECT_THAT(analytics.records().back().data, ElementsAre(std::pair<std::string, std::int64_t>("Reward", r)));
}

TEST_F(Outcomes, TheCompletePanelAsksForTheAdEachTimeItComesIn) {
  startLevel(4);
  engine::Object& panel = animator->completePanel->object();  // the scene put its Complete on it
  EXPECT_THAT(infoLines(), testing::Not(Contains("CompleteAdStarted"))) << "not while the panel is hidden";
  for (int shown = 1; shown <= 2; ++shown) {
    panel.setActive(true);
    // Hiding the panel again makes the next `setActive(true)` a real change from hidden to shown;
    // the second round depends on that to count as another coming in.
    panel.setActive(false);
    const auto lines = infoLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "CompleteAdStarted"), shown);
    // Each ask reaches the small banner the level's start-up requested.
    const auto& calls = gameHost.scriptedAds().calls("kestrel");
    // After the first showing two "banner.show " calls are expected, after the second three. The
    // log line and the ad call are counted separately, so an ask that is logged but never reaches
    // the banner fails.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& l) { return l.starts_with("banner.show "); }),
              shown + 1)
        << "the start-up's own show, then one per ask";
  }
}

// `rate` is the stored rating marker before the level starts, and `ratePanel` says whether the
// rating panel should join the complete panel.
struct RateCase {
  int level, rate;
  bool ratePanel;
};
class RatePanel : public Outcomes, public testing::WithParamInterface<RateCase> {};

TEST_P(RatePanel, ComesInWithTheCompletePanelOnEveryThirdLevelUntilRated) {
  stored().set(core::keys::Rate, GetParam().rate);
  startLevel(GetParam().level);
  manager->LevelComplete();
  runGameSeconds(4.05);
  EXPECT_TRUE(active(animator->completePanel));
  EXPECT_EQ(active(animator->ratePanel), GetParam().ratePanel);
}
// Levels 3, 6 and 45 divide by three and ask for a rating. Level 6 with the marker at 1 shows that
// a rated game stays quiet, and level 7 that other levels do not ask.
INSTANTIATE_TEST_SUITE_P(, RatePanel,
                         testing::Values(RateCase{6, 0, true}, RateCase{6, 1, false}, RateCase{7, 0, false},
                                         RateCase{45, 0, true}, RateCase{3, 0, true}));

struct PassedCase {
  int level, passedBefore, passedAfter;
};
class LevelPassed : public Outcomes, public testing::WithParamInterface<PassedCase> {};

TEST_P(LevelPassed, OnlyGrows) {
  stored().set(core::keys::LevelPassed, GetParam().passedBefore);
  startLevel(GetParam().level);
  manager->LevelComplete();
  EXPECT_EQ(stored().get(core::keys::LevelPassed), GetParam().passedAfter);
}
// Replaying level 10 after passing 20 must keep 20, passing it after 9 raises the mark to 10, and
// an equal mark stays as it is.
INSTANTIATE_TEST_SUITE_P(, LevelPassed,
                         testing::Values(PassedCase{10, 20, 20}, PassedCase{10, 9, 10}, PassedCase{10, 10, 10}));

TEST_F(Outcomes, ASecondCompletionPaysASecondReward) {
  startLevel(2);
  manager->LevelComplete();
  manager->LevelComplete();
  // Both completions began at the same game time, so a single wait of 4.05 s takes both timelines
  // past their reward.
  runGameSeconds(4.05);
  std::int64_t paid = 0;
  int completions = 0;
  for (const auto& r : analytics.records())
    if (r.event == "level_complete") {
      ++completions;
      // The two rewards may differ, so they are summed from the events. No balance was stored
      // beforehand, and the final currency must equal this sum alone.
      paid += r.data.at(0).second;
    }
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(stored().get(core::keys::Currency), paid);
}

TEST_F(Outcomes, APauseHoldsTheCompletionBack) {
  startLevel(5);
  manager->LevelComplete();
  runGameSeconds(1.0);
  manager->LevelPause();
  // Under the pause's time scale of 0.0001, ten real seconds are only about 0.001 game seconds.
  // The timeline therefore stays near 1 s, and the 3.05 s after the resume bring it to about 4.05
  // s.
  step(600);  // ten real seconds
  EXPECT_FALSE(active(animator->completePanel));
  EXPECT_FALSE(manager->fireWorksCam->object().activeSelf());
  manager->Resume();
  runGameSeconds(3.05);
  EXPECT_TRUE(active(animator->completePanel));
}

TEST_F(Outcomes, DoublingPaysTheRewardOnceMore) {
  stored().set(core::keys::ThisReward, 700);
  // The balance of 1900 stands for one that already includes the 700, so doubling adds 700 once
  // more: 1900 + 700 = 2600 in the store, and the reward label goes from 700 to 1400.
  stored().set(core::keys::Currency, 1900);
  startLevel(8);
  manager->RewardDoubler();
  EXPECT_FALSE(manager->rewardDoubler->activeSelf()) << "the offer goes";
  EXPECT_EQ(stored().get(core::keys::Currency), 2600);
  // No game time has passed since the call, so the labels still show where their count-up starts,
  // although the store already has the new balance.
  EXPECT_EQ(manager->levelCompleteValue->text, "700");
  EXPECT_EQ(manager->totalCurrencyValue->text, "1900");
  runGameSeconds(2.05);
  EXPECT_EQ(manager->levelCompleteValue->text, "1400");
  EXPECT_EQ(manager->totalCurrencyValue->text, "2600");
  EXPECT_EQ(manager->upperBandCurrency->text, "2600");
  // The stored reward stays 700 and does not become 1400; that is why the second call below adds
  // 700 again and reaches 3300.
  EXPECT_EQ(stored().get(core::keys::ThisReward), 700);
  manager->RewardDoubler();
  EXPECT_EQ(stored().get(core::keys::Currency), 3300) << "each call pays once more";
}

// --- Counts at the 32-bit limit -------------------------------------------------

constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();

// `key` is the count under test, `before` its value when the level starts, and `gain` the call
// that should take it to the limit.
struct LimitCase {
  const char* name;
  core::IntKey key;
  std::int32_t before;
  // A plain function pointer is enough because the lambdas in the table capture nothing; a lambda
  // with a capture would not convert to it.
  void (*gain)(GameManager& manager);
};

// The token must be in the store before `Rewarded` runs, since that call takes no argument and
// chooses what to pay from the stored token.
void setToken(GameManager& manager, const char* token) {
  core::Prefs(manager.world().service<platform::PreferenceStore>()).set(core::keys::Reward, token);
  manager.Rewarded();
}

const LimitCase kLimits[] = {
    {"a_win", core::keys::Currency, 2'147'483'000, [](GameManager& m) { m.LevelComplete(); }},
    {"a_doubled_reward", core::keys::Currency, kMost - 10, [](GameManager& m) { setToken(m, "double"); }},
    {"the_offers_cash", core::keys::Currency, kMost - 1, [](GameManager& m) { m.RewardedCashOsprey(); }},
    {"a_skip_won", core::keys::Skip, kMost, [](GameManager& m) { setToken(m, "skip"); }},
    {"a_chance_won", core::keys::Chance, kMost, [](GameManager& m) { setToken(m, "chance"); }},
};

// GoogleTest finds this function through the parameter's namespace and uses it in its messages.
// Without it the struct would be printed as raw bytes.
void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }

class AtTheLimit : public Outcomes, public testing::WithParamInterface<LimitCase> {};

TEST_P(AtTheLimit, CountsStopThereInsteadOfWrapping) {
  const LimitCase& c = GetParam();
  // These are the amounts the gains draw on: doubling adds 999 to a balance 10 below the limit,
  // and the offer adds 1000 to one that is 1 below. The skip and chance cases start at the limit
  // and add one.
  stored().set(core::keys::ThisReward, 999);
  level::GamePlayRewardChecker::rewardAmount = 1000;
  stored().set(c.key, c.before);
  startLevel(4);
  c.gain(*manager);
  runGameSeconds(4.05 + 2.05);  // a win pays at 4 s; every count-up ends 2 s after it starts
  EXPECT_EQ(stored().get(c.key), kMost);
  const std::string shown = std::to_string(kMost);
  if (c.key.name == core::keys::Currency.name) {
    EXPECT_EQ(manager->upperBandCurrency->text, shown);
    // The offer is paid during play, so only the upper band is checked for it. The win and the
    // doubling also count up the complete panel's balance.
    if (std::string(c.name) != "the_offers_cash") {
      EXPECT_EQ(manager->totalCurrencyValue->text, shown) << "the complete panel's balance";
    }
  } else if (c.key.name == core::keys::Skip.name) {
    EXPECT_EQ(manager->skipIndicator->text, shown);
  } else {
    // A won chance goes into two counts, the stored one checked above and the level's running one,
    // and neither may pass the limit.
    EXPECT_EQ(GameManager::noOfChances.get(), kMost);
    EXPECT_EQ(manager->chanceIndicator->text, shown);
  }
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(, AtTheLimit, testing::ValuesIn(kLimits),
                         [](const testing::TestParamInfo<LimitCase>& caseInfo) { return caseInfo.param.name; });

// --- A skip killed half-way ---------------------------------------------------

// Where the child running the skip is killed: after its n-th row is written,
// or once the operation is committed.
struct KillCase {
  const char* name;
  services::StoreStep at;
  // Only compared for `RowWritten` cases; a `Committed` case fires whatever the number of rows, so
  // its 0 has no effect.
  int rows;
  // Whether the whole skip should be found in the store after the kill.
  bool landed;
};

// The rows are written in the order Skip, LevelPassed, Level. Even with all three written nothing
// may survive before the commit; after it, everything must.
const KillCase kKills[] = {
    {"after_the_skip_is_spent", services::StoreStep::RowWritten, 1, false},
    {"after_the_level_is_passed", services::StoreStep::RowWritten, 2, false},
    {"after_the_next_level_is_chosen", services::StoreStep::RowWritten, 3, false},
    {"after_the_commit", services::StoreStep::Committed, 0, true},
};

void PrintTo(const KillCase& c, std::ostream* out) { *out << c.name; }

class SkipKilled : public Outcomes, public testing::WithParamInterface<KillCase> {
 protected:
  // Each call opens the same file anew, so the parent reads what reached the disk and not values
  // held in the child's memory.
  std::unique_ptr<services::SqlitePreferenceStore> openStore() {
    return services::SqlitePreferenceStore::open(dir_.path() / "prefs.sqlite3", {.catalogue = core::catalogueKind});
  }
  // The child: starts level 12 on the store, arms the kill, skips.
  [[noreturn]] void skipUntilKilled() {
    auto disk = openStore();
    // The file store is provided before the scene is built, so that the level starts from the
    // values on disk and the skip writes there.
    world.provide<platform::PreferenceStore>(disk.get());
    buildScene();
    step();
    // Counting starts after the scene's start-up, so rows written by that do not shift the case's
    // row number.
    int rows = 0;
    const KillCase c = GetParam();
    disk->setStepHook([&rows, c](services::StoreStep step, std::string_view) {
      if (step == services::StoreStep::RowWritten) ++rows;
      // SIGKILL cannot be caught, so no destructor or rollback code runs in the child and the file
      // stays exactly as it was at this step.
      if (step == c.at && (step == services::StoreStep::Committed || rows == c.rows)) raise(SIGKILL);
    });
    manager->SkipLevel();
    // Reached only if the kill never fired. `_exit` keeps the child from returning into the test
    // runner and from running its exit handlers; the parent then sees a normal exit and fails the
    // test.
    _exit(0);
  }

  testsupport::TempDir dir_;
};

TEST_P(SkipKilled, LeavesAllOfItsWritesOrNone) {
  {
    // The inner block closes this store before the fork, because an open SQLite connection must
    // not be carried into a child process.
    auto disk = openStore();
    core::Prefs diskPrefs(*disk);
    diskPrefs.set(core::keys::Skip, 2);
    diskPrefs.set(core::keys::Level, 12);
    diskPrefs.set(core::keys::LevelPassed, 11);
  }
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child never returns from this call, so everything below runs in the parent only.
  if (child == 0) skipUntilKilled();
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Without this check a hook that never fired could go unnoticed in the after-commit case, since
  // a skip that ran to its end leaves the same values.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the skip ran to its end: status " << status;

  auto disk = openStore();
  core::Prefs diskPrefs(*disk);
  const std::array<std::int32_t, 3> after = {diskPrefs.get(core::keys::Skip), diskPrefs.get(core::keys::LevelPassed),
                                             diskPrefs.get(core::keys::Level)};
  // Landed means Skip 2 to 1, LevelPassed 11 to 12 and Level 12 to 13; otherwise all three keep
  // their old values. Comparing them as one array also rejects mixtures such as 1, 11, 12.
  const std::array<std::int32_t, 3> expected =
      GetParam().landed ? std::array<std::int32_t, 3>{1, 12, 13} : std::array<std::int32_t, 3>{2, 11, 12};
  EXPECT_EQ(after, expected) << "Skip, LevelPassed, Level";
}

INSTANTIATE_TEST_SUITE_P(, SkipKilled, testing::ValuesIn(kKills),
                         [](const testing::TestParamInfo<KillCase>& caseInfo) { return caseInfo.param.name; });

TEST_F(Outcomes, FailSlowsTheGameAndBringsTheFailPanel) {
  startLevel(3);
  runGameSeconds(2.1);  // the play panel is in
  manager->LevelFail();
  EXPECT_THAT(effectsPlayed(), ElementsAre("Fail"));
  EXPECT_TRUE(active(animator->failPanel));
  EXPECT_TRUE(runtime.audio.paused());
  EXPECT_FLOAT_EQ(world.time().timeScale, 0.0001f);
  EXPECT_THAT(infoLines(), Contains("FailAdStarted"));
  EXPECT_EQ(analytics.records().back().event, "level_fail");
  EXPECT_EQ(analytics.records().back().level, 3);
  EXPECT_FALSE(GameManager::levelFail.get()) << "the caller sets the flag";
}

TEST_F(Outcomes, PauseAndResume) {
  startLevel(3);
  runGameSeconds(2.1);
  manager->LevelPause();
  EXPECT_EQ(stored().get(core::keys::Pause), 1);
  EXPECT_TRUE(runtime.audio.paused());
  EXPECT_FLOAT_EQ(world.time().timeScale, 0.0001f);
  EXPECT_THAT(infoLines(), Contains("PauseAdStarted"));
  EXPECT_FALSE(active(animator->pausePanel)) << "the pause control brings its panel itself";
  // The test does the pause control's part here, so that `Resume` has a visible panel to send out.
  animator->PausePanelAnimator("in");
  manager->Resume();
  EXPECT_FALSE(runtime.audio.paused());
  EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
  EXPECT_EQ(stored().get(core::keys::Pause), 1) << "resume keeps the pause marker";
  // The panels change over in game time, so their state is only checked about two seconds after
  // the time scale is back at 1.
  runGameSeconds(2.05);
  EXPECT_FALSE(active(animator->pausePanel));
  EXPECT_TRUE(active(animator->playPanel));
}

struct LeaveCase {
  const char* operation;
  int scene;
};
class Leaving : public Outcomes, public testing::WithParamInterface<LeaveCase> {};

TEST_P(Leaving, RestoresTimeAndSoundAndLoadsItsScene) {
  startLevel(3);
  // Failing first pauses the sound and slows time; without it the checks for restored sound and
  // time would pass even if the operation restored nothing.
  manager->LevelFail();
  // The operation is looked up by its text name, so this also fails if the name can no longer be
  // called on the manager.
  engine::OperationCall::parse(std::string("GameManager.") + GetParam().operation).callFirstInstance(world);
  EXPECT_FALSE(runtime.audio.paused());
  EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
  step();
  EXPECT_TRUE(loaded(GetParam().scene));
  EXPECT_EQ(stored().get(core::keys::Level), 3);
}
INSTANTIATE_TEST_SUITE_P(, Leaving, testing::Values(LeaveCase{"RestartLevel", 1}, LeaveCase{"Home", 0}));

struct NextCase {
  int level, levelAfter, scene;
};
class NextLevel : public Outcomes, public testing::WithParamInterface<NextCase> {};

TEST_P(NextLevel, LoadsTheNextOrTheMenuAfterTheLast) {
  startLevel(GetParam().level);
  manager->LoadNextLevel();
  step();
  EXPECT_EQ(stored().get(core::keys::Level), GetParam().levelAfter);
  EXPECT_TRUE(loaded(GetParam().scene));
}
// 45 is the last level: from 44 the level scene 1 loads with level 45, while from 45 the stored
// level stays and the menu, scene 0, loads.
INSTANTIATE_TEST_SUITE_P(, NextLevel, testing::Values(NextCase{44, 45, 1}, NextCase{45, 45, 0}, NextCase{1, 2, 1}));

TEST_F(Outcomes, SkippingWithNoSkipLeftSaysSoAndChangesNothingElse) {
  startLevel(12);
  manager->SkipLevel();
  step();
  EXPECT_EQ(manager->skipIsNotEnough->text, "Sorry! No, Skip Options is Available");
  EXPECT_FALSE(manager->skipButton->activeSelf());
  EXPECT_EQ(stored().get(core::keys::Level), 12);
  EXPECT_FALSE(loaded(1));
  // A refused skip must add neither a skip nor a completion event to the one from the level's
  // start.
  EXPECT_EQ(analytics.records().size(), 1u) << "only the start";
}

TEST_F(Outcomes, SkippingSpendsASkipAndLoadsTheNextLevel) {
  stored().set(core::keys::Skip, 2);
  // Set so that the completion event can be recognised: a skip reports the reward already stored,
  // 640, and does not wait for a new one.
  stored().set(core::keys::ThisReward, 640);
  startLevel(12);
  manager->LevelFail();
  manager->SkipLevel();
  EXPECT_EQ(stored().get(core::keys::Skip), 1);
  EXPECT_EQ(stored().get(core::keys::LevelPassed), 12);
  EXPECT_EQ(stored().get(core::keys::Level), 13);
  const auto& r = analytics.records();
  // At least start, fail, skip and completion are expected; this also keeps the `size() - 2` index
  // below in range.
  ASSERT_GE(r.size(), 4u);
  EXPECT_EQ(r[r.size() - 2].event, "level_skip");
  EXPECT_EQ(r[r.size() - 2].level, 12);
  EXPECT_EQ(r.back().event, "level_complete");
  EXPECT_THAT(r.back().data, ElementsAre(std::pair<std::string, std::int64_t>("Reward", 640)));
  step(2);
  EXPECT_TRUE(loaded(1));
  EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f) << "the next level's start-up";
  EXPECT_TRUE(runtime.audio.paused()) << "start-up leaves the listener as the fail left it";
}

// `chanceStored` is the count kept in the store and `chancesLeft` the level's running count; the
// two are expected to differ.
struct TokenCase {
  const char* token;
  int skip, chanceStored, chancesLeft, currency;
};
class Tokens : public Outcomes, public testing::WithParamInterface<TokenCase> {};

TEST_P(Tokens, AreAppliedByTheStoredToken) {
  const TokenCase c = GetParam();
  stored().set(core::keys::Skip, 1);
  stored().set(core::keys::Chance, 1);
  stored().set(core::keys::ThisReward, 500);
  stored().set(core::keys::Currency, 100);
  startLevel(6);
  // Set after the start-up so that the running count begins at 0 while the store holds 1. A won
  // chance must then give 1 and 2, which shows that each count is raised by one and neither is
  // copied from the other.
  GameManager::noOfChances = 0;  // spent on an obstacle
  stored().set(core::keys::Reward, c.token);
  manager->Rewarded();
  EXPECT_EQ(stored().get(core::keys::Skip), c.skip);
  EXPECT_EQ(stored().get(core::keys::Chance), c.chanceStored);
  EXPECT_EQ(GameManager::noOfChances.get(), c.chancesLeft);
  EXPECT_EQ(stored().get(core::keys::Currency), c.currency);
  EXPECT_EQ(manager->skipIndicator->text, std::to_string(c.skip));
  if (std::string(c.token) == "chance") {
    // The indicator follows the running count, which is 1, and not the stored 2.
    EXPECT_EQ(manager->chanceIndicator->text, "1");
  }
}
// Tokens match exactly, case included: "skip" raises the count to 2 but "Skip" changes nothing.
// "double" adds the stored reward, 100 + 500 = 600, and "cash" and "car3" leave all these counts
// alone.
INSTANTIATE_TEST_SUITE_P(, Tokens,
                         testing::Values(TokenCase{"skip", 2, 1, 0, 100}, TokenCase{"chance", 1, 2, 1, 100},
                                         TokenCase{"double", 1, 1, 0, 600}, TokenCase{"Skip", 1, 1, 0, 100},
                                         TokenCase{"cash", 1, 1, 0, 100}, TokenCase{"car3", 1, 1, 0, 100},
                                         TokenCase{"", 1, 1, 0, 100}),
                         [](const auto& caseInfo) {
                           const std::string token = caseInfo.param.token;
                           // GoogleTest does not accept an empty test name, so the empty token
                           // gets a word of its own.
                           return token.empty() ? std::string("empty") : token;
                         });

TEST_F(Outcomes, TheInLevelOfferPaysItsAmountAndHides) {
  stored().set(core::keys::Currency, 1000);
  startLevel(9);
  level::GamePlayRewardChecker::rewardAmount = 250;
  manager->RewardedCashOsprey();
  EXPECT_THAT(infoLines(), Contains("CashAdded"));
  EXPECT_EQ(stored().get(core::keys::Currency), 1250);
  runGameSeconds(2.05);
  EXPECT_EQ(manager->upperBandCurrency->text, "1250");
}

TEST_F(Outcomes, ShowingAnOspreyVideoMayStoreItsTokenFirst) {
  startLevel(9);
  stored().set(core::keys::Reward, "skip");
  // Called without an argument, the operation must leave the stored token alone; the call with
  // "chance" replaces it.
  engine::OperationCall::parse("GameManager.ShowOspreyRewarded").callFirstInstance(world);
  EXPECT_EQ(stored().get(core::keys::Reward), "skip");
  engine::OperationCall::parse("GameManager.ShowOspreyRewarded(chance)").callFirstInstance(world);
  EXPECT_EQ(stored().get(core::keys::Reward), "chance");
}

struct RecordingBrowser : platform::Browser {
  bool open(std::string_view url) override {
    // The address is copied into a string, because the view may refer to text that is gone by the
    // time the test looks at it.
    opened.emplace_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

TEST_F(Outcomes, TimeRatingAndLinks) {
  RecordingBrowser browser;
  world.provide<platform::Browser>(&browser);
  startLevel(9);
  // The argument contains a colon, slashes, an equals sign and an ampersand, and must come through
  // the parsing of the call unchanged.
  engine::OperationCall::parse("GameManager.OpenURL(https://example.org/rate?id=curbside&x=1)")
      .callFirstInstance(world);
  EXPECT_THAT(browser.opened, ElementsAre("https://example.org/rate?id=curbside&x=1"));
  manager->StopTime();
  // This scale is ten times smaller than the 0.0001 used by pause and fail, so the two must not be
  // mixed up when either is changed.
  EXPECT_FLOAT_EQ(world.time().timeScale, 0.00001f);
  manager->TimeOn();
  EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
  manager->RateOK();
  EXPECT_EQ(stored().get(core::keys::Rate), 1);
}

}  // namespace
