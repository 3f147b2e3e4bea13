#pragma once
// The analytics client of this build: each event is one JSON object per line
// in a file of the player's data folder (analytics.jsonl), and is also kept
// in memory with its frame for the simulator's report. With no file (the
// simulator, tests) events are only kept. A file that cannot be written is
// said once as a warning; the game goes on and the events are still kept.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Analytics.h"

namespace services {

struct AnalyticsRecord {
  std::int64_t frame = 0;
  std::string event;  // level_start, level_complete, level_fail, level_skip
  int level = 0;
  platform::AnalyticsData data;
};

class AnalyticsLog final : public platform::Analytics {
 public:
  // `frameNow` stamps each record with the game's frame.
  AnalyticsLog(std::optional<std::filesystem::path> file, std::function<std::int64_t()> frameNow);

  void levelStart(int level) override { record("level_start", level, {}); }
  void levelComplete(int level, const platform::AnalyticsData& data) override { record("level_complete", level, data); }
  void levelFail(int level) override { record("level_fail", level, {}); }
  void levelSkip(int level) override { record("level_skip", level, {}); }
  bool optedOut() const override { return optedOut_; }
  void setOptedOut(bool optedOut) override;
  void setOptOutListener(std::function<void(bool)> listener) override { optOutListener_ = std::move(listener); }

  const std::vector<AnalyticsRecord>& records() const { return records_; }

 private:
  void record(const char* event, int level, const platform::AnalyticsData& data);
  void append(const AnalyticsRecord& r);

  std::optional<std::filesystem::path> file_;
  std::function<std::int64_t()> frameNow_;
  std::ofstream out_;
  bool warned_ = false;
  bool optedOut_ = false;
  std::function<void(bool)> optOutListener_;
  std::vector<AnalyticsRecord> records_;
};

}  // namespace services
