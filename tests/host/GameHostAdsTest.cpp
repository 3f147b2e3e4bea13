// The host's ad networks: scripted by default, as the options' script says,
// or simulated on threads of their own; with the screen they show on and the
// record of what they did, all the world's services.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/ClassWide.h"
#include "host/GameHost.h"

namespace {

// No game systems, and an explicitly empty scene setup in place of the default, which would add
// the game's own scenes.
host::HostOptions bare(host::AdNetworks ads) {
  host::HostOptions o{.gameSystems = false, .scenes = {}};
  o.ads = ads;
  return o;
}

TEST(GameHostAds, EachKindOfNetworksIsTheWorldsWithTheScreenAndTheRecords) {
  for (const host::AdNetworks kind : {host::AdNetworks::Scripted, host::AdNetworks::Simulated}) {
    SCOPED_TRACE(kind == host::AdNetworks::Scripted ? "scripted" : "simulated");
    // Both hosts are built in one process, so class-wide state is put back before each; the second
    // kind must not start from what the first left.
    engine::resetClassWideState();
    host::GameHost h(bare(kind));
    engine::World& w = h.world();
    EXPECT_NE(w.findService<platform::KestrelAds>(), nullptr);
    EXPECT_NE(w.findService<platform::OspreyAds>(), nullptr);
    EXPECT_NE(w.findService<platform::MerlinAds>(), nullptr);
    EXPECT_EQ(w.findService<services::AdScreen>(), &h.adScreen());
    EXPECT_EQ(w.findService<services::AdRecords>(), &h.adRecords());
    if (kind == host::AdNetworks::Scripted)
      EXPECT_NO_THROW(h.scriptedAds());
    else
      EXPECT_THROW(h.scriptedAds(), engine::ProgrammerError);
  }
}

TEST(GameHostAds, TheScriptedNetworksFollowTheOptionsScriptAndShowOnTheHostsScreen) {
  host::HostOptions o = bare(host::AdNetworks::Scripted);
  // The video is ready and 0.5 long, short enough for the 40 frames run below to outlast it.
  o.adScript = "merlin.video=ready,merlin.video.length=0.5";
  host::GameHost h(o);
  auto& merlin = h.world().service<platform::MerlinAds>();
  merlin.fetchVideo();
  for (int i = 0; i < 3 && !merlin.isVideoAvailable(); ++i) h.world().frame();
  ASSERT_TRUE(merlin.isVideoAvailable());
  merlin.showVideo();
  EXPECT_TRUE(h.adScreen().showing());
  // The world is held while the video shows, yet its frames must still carry the video to its end.
  EXPECT_TRUE(h.world().held());
  for (int i = 0; i < 40; ++i) h.world().frame();
  EXPECT_FALSE(h.adScreen().showing());
  EXPECT_THAT(h.adRecords().actionsOf("merlin", "video"), testing::Contains("shown"));
}

// The two refusals differ in type: a script value that is not understood gives
// std::invalid_argument, a bad setting, here a fill rate of 2, gives ProgrammerError. Both come
// from the constructor, so no host is left behind.
TEST(GameHostAds, ABadScriptOrBadSettingsRefuseTheHostNamingWhat) {
  host::HostOptions scripted = bare(host::AdNetworks::Scripted);
  scripted.adScript = "kestrel.image=maybe";
  EXPECT_THROW(host::GameHost{scripted}, std::invalid_argument);
  host::HostOptions simulated = bare(host::AdNetworks::Simulated);
  simulated.simulatedAds.fillRate = 2;
  EXPECT_THROW(host::GameHost{simulated}, engine::ProgrammerError);
}

}  // namespace
