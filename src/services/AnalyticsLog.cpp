/*
 * Turns each event into a record with a frame number, appends it to the file as a JSON line if
 * there is one, and then keeps it in memory. record() is the single way in, and its opt-out test
 * comes before everything else, so an event refused there reaches neither place. The file is
 * opened by the first event that gets past that test, not by the constructor.
 */
#include "services/AnalyticsLog.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>

#include "engine/Log.h"

namespace services {
namespace {

std::string utcNow() {
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

}  // namespace

AnalyticsLog::AnalyticsLog(std::optional<std::filesystem::path> file, std::function<std::int64_t()> frameNow)
    : file_(std::move(file)), frameNow_(std::move(frameNow)) {}

void AnalyticsLog::setOptedOut(bool optedOut) {
  if (optedOut == optedOut_) return;
  optedOut_ = optedOut;
  if (optOutListener_) optOutListener_(optedOut);
}

void AnalyticsLog::record(const char* event, int level, const platform::AnalyticsData& data) {
  if (optedOut_) return;  // the player said no: nothing is kept or written
  AnalyticsRecord r{frameNow_ ? frameNow_() : 0, event, level, data};
  // Written before it is kept, because the next line moves the record's contents away.
  append(r);
  records_.push_back(std::move(r));
}

void AnalyticsLog::append(const AnalyticsRecord& r) {
  if (!file_) return;
  // After one failed open or write, warned_ stops further tries and out_ stays failed, so later
  // events return below without a second warning.
  if (!out_.is_open() && !warned_) {
    std::error_code ec;
    std::filesystem::create_directories(file_->parent_path(), ec);
    out_.open(*file_, std::ios::app);
  }
  if (!out_) {
    if (!warned_)
      engine::Log::warning("analytics: cannot write " + file_->string() + "; events are kept for this run only");
    warned_ = true;
    return;
  }
  nlohmann::json line = {{"time", utcNow()}, {"event", r.event}, {"level", r.level}};
  nlohmann::json data = nlohmann::json::object();
  for (const auto& [key, value] : r.data) data[key] = value;
  line["data"] = data;
  out_ << line.dump() << '\n' << std::flush;
}

}  // namespace services
