// The analytics log: one JSON object per line, the events kept with their
// frame, nothing at all while opted out, and a file that cannot be written
// said once without losing the run's events.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "services/AnalyticsLog.h"

namespace {

// Events go through a real log into a folder of the test's own, and are read back both from the
// file and from the log's records. A log takes a path, or none, and a function that gives the
// frame. Echo is off and the capture is emptied first, so a test can count the warnings it caused
// itself.
class Analytics : public testing::Test {
 protected:
  Analytics() {
    engine::Log::setEcho(false);
    engine::Log::clearCapture();
    std::filesystem::remove_all(folder);
  }
  ~Analytics() override { std::filesystem::remove_all(folder); }
  std::vector<nlohmann::json> lines() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(folder / "analytics.jsonl");
    // parse throws on a line that is not complete JSON, so such a line fails the test; a missing
    // file gives an empty list.
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  // The process id keeps test programs that run side by side out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("curbside-analytics-" + std::to_string(::getpid()));
  std::int64_t frame = 7;
};

TEST_F(Analytics, EachEventIsOneJsonLineAndIsKeptWithItsFrame) {
  services::AnalyticsLog log(folder / "analytics.jsonl", [this] { return frame; });
  log.levelStart(3);
  // The log asks for the frame at each event, so the first record keeps 7 and the next one gets 9.
  frame = 9;
  log.levelComplete(3, {{"Reward", 735}});
  log.levelFail(4);
  log.levelSkip(5);
  const auto written = lines();
  ASSERT_EQ(written.size(), 4u);
  EXPECT_EQ(written[0]["event"], "level_start");
  EXPECT_EQ(written[0]["level"], 3);
  EXPECT_EQ(written[1]["data"]["Reward"], 735);
  EXPECT_EQ(written[3]["event"], "level_skip");
  EXPECT_EQ(written[2]["time"].get<std::string>().size(), 20u) << "UTC like 2026-12-23T06:05:00Z";
  ASSERT_EQ(log.records().size(), 4u);
  EXPECT_EQ(log.records()[0].frame, 7);
  EXPECT_EQ(log.records()[1].frame, 9);
  EXPECT_EQ(log.records()[1].data, (platform::AnalyticsData{{"Reward", 735}}));
}

TEST_F(Analytics, LaterRunsAppend) {
  { services::AnalyticsLog(folder / "analytics.jsonl", nullptr).levelStart(1); }
  { services::AnalyticsLog(folder / "analytics.jsonl", nullptr).levelStart(2); }
  EXPECT_EQ(lines().size(), 2u);
}

TEST_F(Analytics, OptedOutNothingIsWrittenOrKept) {
  services::AnalyticsLog log(folder / "analytics.jsonl", nullptr);
  log.setOptedOut(true);
  log.levelStart(1);
  log.levelComplete(1, {{"Reward", 500}});
  EXPECT_TRUE(log.records().empty());
  EXPECT_TRUE(lines().empty());
  log.setOptedOut(false);
  log.levelFail(1);
  // One, not three: events from the time opted out are not made up for afterwards.
  EXPECT_EQ(log.records().size(), 1u);
}

TEST_F(Analytics, AFileThatCannotBeWrittenIsSaidOnceAndTheEventsAreStillKept) {
  std::filesystem::create_directories(folder);
  // A plain file stands where the log needs a folder, so the path below it cannot be created,
  // whatever rights the user has.
  std::ofstream(folder / "blocker") << "a file where a folder should be";
  services::AnalyticsLog log(folder / "blocker" / "analytics.jsonl", nullptr);
  log.levelStart(1);
  log.levelStart(2);
  EXPECT_EQ(log.records().size(), 2u);
  const auto captured = engine::Log::captured();
  // Two events failed to reach the file, yet there is one report.
  ASSERT_EQ(captured.size(), 1u);
  EXPECT_EQ(captured[0].level, engine::LogLevel::Warning);
  EXPECT_THAT(captured[0].text, testing::HasSubstr("blocker"));
}

TEST_F(Analytics, WithoutAFileEventsAreOnlyKept) {
  services::AnalyticsLog log(std::nullopt, nullptr);
  log.levelStart(1);
  EXPECT_EQ(log.records().size(), 1u);
  // Without a path the log leaves the disk alone and does not even make the folder.
  EXPECT_FALSE(std::filesystem::exists(folder));
}

}  // namespace
