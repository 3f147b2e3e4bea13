#pragma once
// The analytics client the level reports to: the standard level events, each
// with the level number, and an opt-out status. How events travel and where
// they are kept is the implementation's business.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

using AnalyticsData = std::vector<std::pair<std::string, std::int64_t>>;  // "Reward" -> 735

class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void levelStart(int level) = 0;
  virtual void levelComplete(int level, const AnalyticsData& data) = 0;
  virtual void levelFail(int level) = 0;
  virtual void levelSkip(int level) = 0;

  // While opted out, nothing is sent or kept. The listener hears each change
  // of the status (not a setting that leaves it as it was), on the game's thread.
  virtual bool optedOut() const = 0;
  virtual void setOptedOut(bool optedOut) = 0;
  virtual void setOptOutListener(std::function<void(bool optedOut)> listener) = 0;
};

}  // namespace platform
