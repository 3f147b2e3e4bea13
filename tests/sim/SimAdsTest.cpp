// The simulator's scripted ad networks (`--ads`) and the report's `ads`: what
// the networks did, frame by frame, while the game beneath a full-screen ad
// holds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ClassWide.h"
#include "engine/World.h"
#include "platform/KestrelAds.h"
#include "sim/ReportJson.h"
#include "sim/SimMain.h"
#include "support/SimInProcess.h"

namespace {

// The game's side of one ad, reached by name as the simulator's --call does.
struct AdsCaller : engine::Behaviour {
  static void describe(engine::ClassBuilder<AdsCaller>& c) {
    c.name("SimAdsCaller");
    CURBSIDE_OPERATION(c, LoadRewarded);
    CURBSIDE_OPERATION(c, ShowRewarded);
  }
  void LoadRewarded() { world().service<platform::KestrelAds>().rewardedVideo().load({}, "rewarded-unit"); }
  void ShowRewarded() { world().service<platform::KestrelAds>().rewardedVideo().show(); }
};
CURBSIDE_REGISTER_CLASS(AdsCaller)

void adsScene(engine::World& w) {
  w.addScene("Ads", [](engine::World& world) { world.createObject("Caller").addComponent<AdsCaller>(); });
}

using testing_support::SimResult;
SimResult runSim(std::vector<std::string> args) { return testing_support::runSimWith(adsScene, std::move(args)); }

// "frame:action" for each of the report's ads of kestrel's rewarded video.
std::vector<std::string> rewardedActions(const sim::ReportJson& report) {
  std::vector<std::string> out;
  for (const auto& a : report["ads"]) {
    EXPECT_EQ(a["network"], "kestrel");
    EXPECT_EQ(a["ad"], "rewarded");
    out.push_back(std::to_string(a["frame"].get<std::int64_t>()) + ":" + a["action"].get<std::string>());
  }
  return out;
}

TEST(SimAds, TheReportListsWhatTheScriptedNetworksDidFrameByFrame) {
  struct Case {
    const char* result;
    std::vector<std::string> actions;
  };
  // Loaded in the posted work of the request's frame; shown in frame 5 for 30 frames.
  const Case cases[] = {
      {"rewarded", {"1:requested", "1:loaded", "5:shown", "35:rewarded", "35:closed"}},
      {"skipped", {"1:requested", "1:loaded", "5:shown", "35:skipped"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    const SimResult r =
        runSim({"--frames", "40", "--ads",
                std::string("kestrel.rewarded=ready,kestrel.rewarded.length=0.5,kestrel.rewarded.result=") + c.result,
                "--call", "1:SimAdsCaller.LoadRewarded", "--call", "5:SimAdsCaller.ShowRewarded"});
    ASSERT_EQ(r.status, 0) << r.err;
    const sim::ReportJson report = sim::ReportJson::parse(r.out);
    EXPECT_EQ(rewardedActions(report), c.actions);
    // The game held through the ad's 30 frames: 10 of its 40 frames passed for it.
    EXPECT_NEAR(report["time"].get<double>(), 10.0 / 60.0, 1e-4);
  }
}

TEST(SimAds, WithoutAdsTheListIsEmptyAndABadListIsABadArgument) {
  const SimResult quiet = runSim({"--frames", "2"});
  ASSERT_EQ(quiet.status, 0) << quiet.err;
  EXPECT_EQ(sim::ReportJson::parse(quiet.out)["ads"], sim::ReportJson::array());

  const SimResult bad = runSim({"--frames", "2", "--ads", "kestrel.image=ready,kestrel.image=maybe"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_THAT(bad.err, testing::HasSubstr("kestrel.image=maybe"));
  EXPECT_THAT(bad.err, testing::HasSubstr("--ads"));
  EXPECT_TRUE(bad.out.empty());
}

}  // namespace
