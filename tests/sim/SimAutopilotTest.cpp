// The game end to end through the simulator: the autopilot drives each
// level's reference route as a player would, and the level controller, the
// parking bay, the hit rule and the complete panel do the rest, as they do
// for a player. Each run is the real program, a few thousand frames.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "level/LevelFile.h"
#include "sim/ReportJson.h"
#include "support/RunProgram.h"

namespace {

using sim::ReportJson;
using testing::HasSubstr;

struct Outcome {
  testing_support::ProgramResult result;
  ReportJson report;
};

Outcome simAutopilot(const std::string& args) {
  Outcome r{testing_support::runCommand(std::string(CURBSIDE_SIM_PATH) + " run " + args), nullptr};
  if (r.result.status == 0) r.report = ReportJson::parse(r.result.out);
  return r;
}

// The frames of the events called `what`, in order.
std::vector<std::int64_t> framesOf(const ReportJson& report, const std::string& what) {
  std::vector<std::int64_t> frames;
  for (const ReportJson& e : report["events"])
    if (e["what"] == what) frames.push_back(e["frame"].get<std::int64_t>());
  return frames;
}

// The one text under `panel` whose path ends in "/name", or "" (with a failure) if not exactly one.
std::string panelText(const ReportJson& report, const std::string& panel, const std::string& name) {
  std::vector<std::string> found;
  for (const auto& [path, text] : report["texts"].items())
    if (path.rfind(panel + "/", 0) == 0 && path.size() > name.size() &&
        path.compare(path.size() - name.size() - 1, std::string::npos, "/" + name) == 0)
      found.push_back(text.get<std::string>());
  EXPECT_EQ(found.size(), 1u) << "texts under " << panel << " ending in /" << name;
  return found.size() == 1 ? found[0] : "";
}

constexpr const char* kChanceText = "Canvas/TopBand/ChanceChip/ChanceIndicator";

class EveryLevel : public testing::TestWithParam<int> {};

// The first ten levels are won within 100 s of game time, every later one within 200 s.
int timeLimit(int level) { return level <= 10 ? 100 : 200; }

TEST_P(EveryLevel, TheAutopilotWinsItWithoutSpendingAChance) {
  const int level = GetParam();
  const int limit = timeLimit(level);
  const Outcome r =
      simAutopilot("--scene 1 --set Level=" + std::to_string(level) + " --set Chance=2 --autopilot --seconds " +
                   std::to_string(limit) + " --until complete");
  ASSERT_EQ(r.result.status, 0) << r.result.err;
  const ReportJson& j = r.report;
  ASSERT_THAT(framesOf(j, "LevelComplete"), testing::SizeIs(1))
      << "not won in " << limit << " s; the car stands at " << j["car"].dump();
  EXPECT_LE(j["time"].get<float>(), static_cast<float>(limit)) << "of game time";
  EXPECT_THAT(framesOf(j, "LevelFail"), testing::IsEmpty());
  EXPECT_EQ(j["fields"]["GameManager.noOfChances"], 2) << "a chance was spent on the way";
  EXPECT_EQ(j["texts"][kChanceText], "2");
  EXPECT_EQ(j["prefs"]["LevelPassed"], level);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, EveryLevel,
    testing::ValuesIn(level::existingLevels(std::filesystem::path(CURBSIDE_SOURCE_ASSETS) / "levels")),
    [](const testing::TestParamInfo<int>& caseInfo) { return "Level" + std::to_string(caseInfo.param); });

TEST(SimAutopilot, AWonLevelPaysItsRewardAndThePanelCountsItUp) {
  const std::string level3 = "--scene 1 --set Level=3 --set Currency=1000 --autopilot --seconds 120";
  const Outcome r = simAutopilot(level3);
  ASSERT_EQ(r.result.status, 0) << r.result.err;
  const ReportJson& j = r.report;
  const std::vector<std::int64_t> completed = framesOf(j, "LevelComplete");
  ASSERT_THAT(completed, testing::SizeIs(1)) << "the car stands at " << j["car"].dump();
  EXPECT_EQ(j["frames"], 7200) << "no --until: the run goes on to its end";
  EXPECT_EQ(j["prefs"]["LevelPassed"], 3);
  const int reward = j["prefs"]["ThisReward"].get<int>();
  EXPECT_GE(reward, 500);
  EXPECT_LE(reward, 999);
  EXPECT_EQ(j["prefs"]["Currency"], 1000 + reward);
  // Shown once the count-up is over: the reward and the balance it made.
  EXPECT_EQ(panelText(j, "Canvas/CompletePanel", "LevelCompleteValue"), std::to_string(reward));
  EXPECT_EQ(panelText(j, "Canvas/CompletePanel", "TotalCurrencyValue"), std::to_string(1000 + reward));

  const Outcome stopped = simAutopilot(level3 + " --until complete");
  ASSERT_EQ(stopped.result.status, 0) << stopped.result.err;
  EXPECT_EQ(framesOf(stopped.report, "LevelComplete"), completed);
  EXPECT_EQ(stopped.report["frames"], completed[0]) << "the run ends with the frame the completion began in";
  EXPECT_EQ(stopped.report["events"].back()["what"], "LevelComplete");
}

// Level 3 counts hits. From its start the car is steered right into the lone
// cone at (5.2, -24): it hits it at about frame 200 and stops there. Backed
// off from frame 300 and driven on from 360, it hits it again at about 430.
TEST(SimAutopilot, AHitSpendsTheLastChanceAndTheNextOneFailsTheLevel) {
  const std::string intoTheCone =
      "--scene 1 --set Level=3 --set Chance=1 --drive 0:0.6,1,0 --drive 90:0.6,0,0 --drive 300:-0.6,0,0 "
      "--drive 360:0.6,0,0";
  const Outcome once = simAutopilot(intoTheCone + " --frames 300");
  ASSERT_EQ(once.result.status, 0) << once.result.err;
  EXPECT_EQ(once.report["fields"]["GameManager.noOfChances"], 0) << "the car stands at " << once.report["car"].dump();
  EXPECT_EQ(once.report["texts"][kChanceText], "0");
  EXPECT_THAT(framesOf(once.report, "LevelFail"), testing::IsEmpty()) << "the first hit only costs the chance";

  const Outcome twice = simAutopilot(intoTheCone + " --frames 900 --until fail");
  ASSERT_EQ(twice.result.status, 0) << twice.result.err;
  const std::vector<std::int64_t> failed = framesOf(twice.report, "LevelFail");
  ASSERT_THAT(failed, testing::SizeIs(1)) << "the car stands at " << twice.report["car"].dump();
  EXPECT_GT(failed[0], 300) << "failed on the first hit";
  EXPECT_EQ(twice.report["frames"], failed[0]) << "the run ends with the frame the level failed in";
  EXPECT_EQ(twice.report["fields"]["GameManager.noOfChances"], 0);
  EXPECT_THAT(framesOf(twice.report, "LevelComplete"), testing::IsEmpty());
}

TEST(SimAutopilot, OneSeedDrivesTheSameWayTwice) {
  const std::string args = "--scene 1 --set Level=5 --seed 7 --autopilot --seconds 35";
  const Outcome first = simAutopilot(args);
  const Outcome second = simAutopilot(args);
  ASSERT_EQ(first.result.status, 0) << first.result.err;
  ASSERT_THAT(framesOf(first.report, "LevelComplete"), testing::SizeIs(1)) << "a drive that ends in the reward";
  EXPECT_EQ(first.result.out, second.result.out);
}

TEST(SimAutopilot, ALevelLoadedAgainIsDrivenAgainFromItsStart) {
  const Outcome r = simAutopilot(
      "--scene 1 --set Level=1 --autopilot --call 100:GameManager.RestartLevel --seconds 100 --until complete");
  ASSERT_EQ(r.result.status, 0) << r.result.err;
  EXPECT_EQ(framesOf(r.report, "scene=1"), (std::vector<std::int64_t>{0, 100}));
  const std::vector<std::int64_t> completed = framesOf(r.report, "LevelComplete");
  ASSERT_THAT(completed, testing::SizeIs(1)) << "the car stands at " << r.report["car"].dump();
  EXPECT_GT(completed[0], 100);
  for (const ReportJson& line : r.report["log"])
    EXPECT_THAT(line["text"].get<std::string>(), testing::Not(HasSubstr("--autopilot")));
}

TEST(SimAutopilot, AParkedLevelGoesOnToTheNextByItsNextButton) {
  // Level 1 completes near frame 870; its complete panel is in 4 s later.
  const Outcome r =
      simAutopilot("--scene 1 --set Level=1 --autopilot --call 1300:GameManager.LoadNextLevel --frames 1310");
  ASSERT_EQ(r.result.status, 0) << r.result.err;
  ASSERT_THAT(framesOf(r.report, "LevelComplete"), testing::SizeIs(1));
  EXPECT_EQ(framesOf(r.report, "scene=1"), (std::vector<std::int64_t>{0, 1300}));
  EXPECT_EQ(r.report["prefs"]["Level"], 2);
  EXPECT_EQ(r.report["prefs"]["LevelPassed"], 1);
  EXPECT_EQ(r.report["analytics"].back()["event"], "level_start");
  EXPECT_EQ(r.report["analytics"].back()["level"], 2);
  EXPECT_EQ(r.report["texts"]["Canvas/TopBand/LevelBadge/LevelIndicator"], "2");
}

TEST(SimAutopilot, OutsideALevelItSaysSoOnceAndTheRunGoesOn) {
  const Outcome r = simAutopilot("--scene 0 --autopilot --frames 30");
  ASSERT_EQ(r.result.status, 0) << r.result.err;
  EXPECT_EQ(r.report["frames"], 30);
  int said = 0;
  for (const ReportJson& line : r.report["log"])
    if (line["text"].get<std::string>().find("--autopilot") != std::string::npos) {
      ++said;
      EXPECT_EQ(line["level"], "error");
      EXPECT_EQ(line["frame"], 2) << "said once the menu's start-up has run";
    }
  EXPECT_EQ(said, 1);
  EXPECT_FALSE(r.report.contains("car")) << "no car is driven in the menu";
}

}  // namespace
