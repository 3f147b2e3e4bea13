// The settings' play-data switch: it shows the stored choice, keeps the new
// one, opts the analytics client in or out, and an opt-out is said once.
#include "ads/PrivacyController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Log.h"
#include "support/MenuSceneFixture.h"

namespace {

namespace keys = core::keys;
constexpr const char* kOptOutLine = "Player has opted-out of personal data collection.";

class PlayDataSwitch : public testing_support::MenuSceneFixture {
 protected:
  engine::ui::Toggle& share() { return *scene.privacy.shareData.get(); }
  long optOutLines() const {
    const auto lines = logTexts(engine::LogLevel::Info);
    return std::count(lines.begin(), lines.end(), kOptOutLine);
  }
};

struct Flip {
  const char* name;
  bool storedOptOut;          // before the menu starts
  bool shownOn;               // the switch on opening
  std::vector<bool> presses;  // the switch set to these, in turn
  std::int32_t storedAfter;   // AnalyticsOptOut
  bool optedOutAfter;
  long optOutLinesAfter;
};

class PlayDataFlips : public PlayDataSwitch, public testing::WithParamInterface<Flip> {};

TEST_P(PlayDataFlips, StoreTheChoiceAndTellTheClient) {
  const Flip& f = GetParam();
  if (f.storedOptOut) stored().set(keys::AnalyticsOptOut, 1);
  analytics.setOptedOut(f.storedOptOut);  // as the host applies the store at launch
  startMenu();
  EXPECT_EQ(share().isOn(), f.shownOn);
  EXPECT_EQ(prefs.stored("AnalyticsOptOut").has_value(), f.storedOptOut) << "showing the choice stores nothing";
  for (bool on : f.presses) share().setIsOn(on);
  EXPECT_EQ(stored().get(keys::AnalyticsOptOut), f.storedAfter);
  EXPECT_EQ(analytics.optedOut(), f.optedOutAfter);
  EXPECT_EQ(optOutLines(), f.optOutLinesAfter);
}

INSTANTIATE_TEST_SUITE_P(Choices, PlayDataFlips,
                         testing::Values(Flip{"SharedByDefault", false, true, {}, 0, false, 0},
                                         Flip{"TurnedOff", false, true, {false}, 1, true, 1},
                                         Flip{"OffThenOnAgain", false, true, {false, true}, 0, false, 1},
                                         Flip{"KeptOffShowsOff", true, false, {}, 1, true, 0},
                                         Flip{"KeptOffTurnedOn", true, false, {true}, 0, false, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
