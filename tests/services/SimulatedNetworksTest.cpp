// The simulated networks: loads on their workers that land on the game's
// thread, shows on the ad screen, rewards only for an ad watched to its end,
// the records of it all, and ads or networks that go while news is on its way.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "services/AdRecords.h"
#include "services/AdScreen.h"
#include "services/SimulatedKestrel.h"
#include "services/SimulatedMerlin.h"
#include "services/SimulatedOsprey.h"
#include "support/WorldFixture.h"

namespace {

using services::AdEnding;
using services::SimulatedAdSettings;
using testing::ElementsAre;

// The waits are zero, but the loads still run on a worker and land in a later frame, so tests must
// step until they arrive. A fill of 1 is used where loads must succeed and 0 where they must fail.
SimulatedAdSettings instant(double fill) {
  return {.fillRate = fill, .latencyMin = 0, .latencyMax = 0, .refillDelay = 0};
}

// Each test makes its network as a local in its own body. It is therefore destroyed before the
// screen and the records it was given, which belong to the fixture.
class SimulatedNetworks : public testing_support::WorldFixture {
 protected:
  SimulatedNetworks() {
    build([](engine::World&) {});
  }

  // Frames until the condition holds; the workers run in real time, so a
  // frame waits a little for them.
  bool until(const std::function<bool()>& condition) {
    // The limit turns a load that never lands into a failed assertion instead of a hung test. It
    // is measured in real time because that is the time the workers run in.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < giveUp) {
      // The frame comes before the check, so at least one frame runs even if the condition holds
      // already.
      step();
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
  }
  // Steps until the screen ends the ad by itself, which counts as watching it to the end. It
  // returns at once when nothing is showing.
  void watchOut() {
    while (screen.showing()) step();
  }
  // Closes the ad in the first frame that allows it, before its full length has run, which the
  // networks count as skipped. An ad must be on the screen when this is called.
  void skipAtOnce() {
    while (!screen.closable()) step();
    screen.close();
  }

  services::AdScreen screen{world};
  // Being added to the world is what lets the screen advance with each step. Declared after the
  // screen, it is destroyed first, so the world lets go of the screen while the screen still
  // exists.
  engine::AddedSystem screenAdded{world, screen, engine::SystemSlot::Ui};
  services::AdRecords records{[this] { return world.time().frame; }};
  // Taken while the fixture is constructed, which happens on the thread that runs the test body
  // and its steps.
  const std::thread::id gameThread = std::this_thread::get_id();
};

TEST_F(SimulatedNetworks, AKestrelInterstitialLoadsShowsOnceAndCloses) {
  services::SimulatedKestrel kestrel(world, screen, records, instant(1));
  auto inter = kestrel.createInterstitial("inter-image");
  std::vector<std::string> events;
  std::vector<std::thread::id> threads;
  const auto note = [&](const char* what) {
    // what is copied because it is a parameter of note and is gone once note returns. The vectors
    // outlive the handlers' use and are taken by reference.
    return [&, what](const platform::AdObject&, const platform::AdEventArgs&) {
      events.emplace_back(what);
      threads.push_back(std::this_thread::get_id());
    };
  };
  inter->events().loaded.attach(note("loaded"));
  inter->events().opening.attach(note("opening"));
  inter->events().closed.attach(note("closed"));
  inter->load(platform::AdRequest::buildDefault());
  // False even with zero latency, because news from a worker lands only when a frame runs.
  EXPECT_FALSE(inter->isLoaded());
  ASSERT_TRUE(until([&] { return inter->isLoaded(); }));
  inter->show();
  EXPECT_TRUE(screen.showing());
  EXPECT_EQ(screen.current()->ad, "image");
  EXPECT_FALSE(inter->isLoaded()) << "a shown interstitial is spent";
  inter->show();  // nothing: it is no longer loaded
  watchOut();
  EXPECT_THAT(events, ElementsAre("loaded", "opening", "closed"));
  // The load is made on a worker, yet all three handlers must run on the game's thread. Each would
  // also pass on an empty list, but the check of the events above has already established three
  // calls.
  EXPECT_THAT(threads, testing::Each(gameThread));
  EXPECT_THAT(records.actionsOf("kestrel", "image"), ElementsAre("requested", "loaded", "shown", "closed"));
}

TEST_F(SimulatedNetworks, ALoadedHandlerThatShowsTheAdAtOnceFindsItLoaded) {
  services::SimulatedKestrel kestrel(world, screen, records, instant(1));
  auto inter = kestrel.createInterstitial("inter-video");
  // The ad must count as loaded before its event is raised. Otherwise this show would do nothing,
  // the screen would stay empty and the wait below would run out.
  inter->events().loaded.attach([&](const platform::AdObject&, const platform::AdEventArgs&) { inter->show(); });
  inter->load({});
  ASSERT_TRUE(until([&] { return screen.showing(); }));
  EXPECT_EQ(screen.current()->ad, "video");
  inter.reset();  // dropped while it shows: its end is still recorded, and nobody is told
  watchOut();
  EXPECT_THAT(records.actionsOf("kestrel", "video"), ElementsAre("requested", "loaded", "shown", "closed"));
}

TEST_F(SimulatedNetworks, AFailedLoadSaysWhyInTheNetworksWords) {
  services::SimulatedKestrel kestrel(world, screen, records, instant(0));
  auto banner = kestrel.createBanner("banner", {320, 50}, 1);
  std::optional<std::string> failure;
  banner->events().failedToLoad.attach(
      [&](const platform::AdObject&, const platform::AdEventArgs& args) { failure = args.message; });
  banner->load({});
  // The show is left waiting for the load. When the load fails it must lapse, so no banner appears
  // and no "shown" is recorded.
  banner->show();
  ASSERT_TRUE(until([&] { return failure.has_value(); }));
  // Either text may come, so the test accepts both and fixes neither.
  EXPECT_THAT(*failure, testing::AnyOf("No fill", "Network error: timed out"));
  EXPECT_TRUE(screen.banners().empty());
  EXPECT_THAT(records.actionsOf("kestrel", "banner"), ElementsAre("requested", "failed"));
}

TEST_F(SimulatedNetworks, AKestrelBannerShowsOnceLoadedAndGoesWhenHiddenOrDestroyed) {
  services::SimulatedKestrel kestrel(world, screen, records, instant(1));
  auto banner = kestrel.createBanner("banner", {320, 50}, static_cast<std::int32_t>(platform::BannerPosition::Top));
  banner->load({});
  banner->show();
  EXPECT_TRUE(screen.banners().empty()) << "not before its load has landed";
  // The show made earlier takes effect when the load lands, without a second call.
  ASSERT_TRUE(until([&] { return !screen.banners().empty(); }));
  EXPECT_TRUE(screen.banners()[0].top);
  banner->hide();
  EXPECT_TRUE(screen.banners().empty());
  banner->show();
  // Hiding keeps the loaded banner. Showing it again works inside the call, with no new request
  // and no frame between, whereas after destroy a show has no effect.
  EXPECT_EQ(screen.banners().size(), 1u);
  banner->destroy();
  banner->show();
  EXPECT_TRUE(screen.banners().empty());
  EXPECT_THAT(records.actionsOf("kestrel", "banner"), ElementsAre("requested", "loaded", "shown", "shown"));
}

TEST_F(SimulatedNetworks, TheKestrelRewardedVideoPaysOnlyWhenWatchedToTheEnd) {
  struct Case {
    bool watch;
    std::vector<std::string> events;
    std::vector<std::string> records;
  };
  // Both rows hear "closed", and only the watched one hears "rewarded". In the records a skipped
  // ad has both "skipped" and "closed", so "closed" there does not tell how the ad ended.
  const Case cases[] = {
      {true, {"opening", "started", "rewarded", "closed"}, {"requested", "loaded", "shown", "rewarded", "closed"}},
      {false, {"opening", "started", "closed"}, {"requested", "loaded", "shown", "skipped", "closed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.watch ? "watched" : "skipped");
    // Each row has its own records and its own network, so the expected lists begin at the first
    // request and nothing from the watched row leaks into the skipped one.
    services::AdRecords caseRecords{[this] { return world.time().frame; }};
    services::SimulatedKestrel kestrel(world, screen, caseRecords, instant(1));
    platform::KestrelRewardedVideo& video = kestrel.rewardedVideo();
    std::vector<std::string> events;
    const auto note = [&](const char* what) {
      return [&, what](const platform::AdObject&, const platform::AdEventArgs&) { events.emplace_back(what); };
    };
    video.events().opening.attach(note("opening"));
    video.events().started.attach(note("started"));
    video.events().closed.attach(note("closed"));
    video.events().rewarded.attach(
        [&](const platform::AdObject&, const platform::AdReward&) { events.emplace_back("rewarded"); });
    video.load({}, "rewarded-unit");
    ASSERT_TRUE(until([&] { return video.isLoaded(); }));
    video.show();
    ASSERT_TRUE(screen.showing());
    EXPECT_EQ(screen.current()->length, 15);
    if (c.watch)
      watchOut();
    else
      skipAtOnce();
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(caseRecords.actionsOf("kestrel", "rewarded"), c.records);
    EXPECT_FALSE(video.isLoaded());
  }
}

TEST_F(SimulatedNetworks, AnInterstitialDroppedByTheGameIsNotToldOfItsLoad) {
  services::SimulatedKestrel kestrel(world, screen, records, instant(1));
  int loaded = 0;
  {
    auto dropped = kestrel.createInterstitial("inter");
    dropped->events().loaded.attach([&](const platform::AdObject&, const platform::AdEventArgs&) { ++loaded; });
    dropped->load({});
  }  // replaced without destroy, as the starter does
  auto next = kestrel.createInterstitial("inter");
  // This load is asked for after the dropped one, so waiting for it gives the earlier news time to
  // arrive. The ten extra frames catch any that comes later still.
  next->load({});
  ASSERT_TRUE(until([&] { return next->isLoaded(); }));
  for (int i = 0; i < 10; ++i) step();
  EXPECT_EQ(loaded, 0);
}

TEST_F(SimulatedNetworks, OspreyFillsItsPlacementsAndReportsOneResultPerShow) {
  services::SimulatedOsprey osprey(world, screen, records, instant(1));
  EXPECT_FALSE(osprey.ready("rewardedVideo"));
  // An unknown placement gives a null content, so callers must check for it before they ask
  // whether it is showable.
  EXPECT_EQ(osprey.placementContent("nowhere"), nullptr);
  osprey.initialize("game", true);
  EXPECT_TRUE(osprey.initialized());
  // Initialising is enough to fill both placements; the test asks for no load.
  ASSERT_TRUE(until([&] { return osprey.ready("rewardedVideo") && osprey.ready("video"); }));

  struct Case {
    const char* name;
    bool watch;
    platform::OspreyShowResult result;
  };
  for (const Case c : {Case{"finished", true, platform::OspreyShowResult::Finished},
                       Case{"skipped", false, platform::OspreyShowResult::Skipped}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(until([&] { return osprey.ready("rewardedVideo"); })) << "it fills itself again after a show";
    auto content = osprey.placementContent("rewardedVideo");
    ASSERT_TRUE(content->isShowableAd());
    std::vector<platform::OspreyShowResult> results;
    content->show([&](platform::OspreyShowResult r) { results.push_back(r); });
    // The placement gives up its ad as soon as the show begins, and the next pass has to wait for
    // the refill.
    EXPECT_FALSE(osprey.ready("rewardedVideo"));
    if (c.watch)
      watchOut();
    else
      skipAtOnce();
    // A few more frames would bring out a second report of the same show, which the exact
    // comparison below would reject.
    for (int i = 0; i < 5; ++i) step();
    EXPECT_THAT(results, ElementsAre(c.result));
  }
  // The last refill may land while the test looks: up to its request.
  std::vector<std::string> actions = records.actionsOf("osprey", "rewarded");
  // Two shows give five entries each: requested, loaded, shown, how it ended, closed. With the
  // request of the refill after the second show that makes 11, and a twelfth, "loaded", may or may
  // not be there yet. Cutting to 11 makes the comparison steady, and the check comes first because
  // resize would pad a shorter list with empty strings.
  ASSERT_GE(actions.size(), 11u);
  actions.resize(11);
  EXPECT_THAT(actions, ElementsAre("requested", "loaded", "shown", "rewarded", "closed", "requested", "loaded", "shown",
                                   "skipped", "closed", "requested"));
}

TEST_F(SimulatedNetworks, AnOspreyShowTheScreenRefusesFailsOnceLater) {
  services::SimulatedOsprey osprey(world, screen, records, instant(1));
  osprey.initialize("game", false);
  ASSERT_TRUE(until([&] { return osprey.ready("video"); }));
  // Taken while the screen is still free, so the refusal comes from the show itself and not from a
  // placement without an ad.
  auto content = osprey.placementContent("video");
  ASSERT_TRUE(screen.show({"merlin", "video", 5, 3}, nullptr));  // another ad holds the screen
  std::vector<platform::OspreyShowResult> results;
  content->show([&](platform::OspreyShowResult r) { results.push_back(r); });
  EXPECT_TRUE(results.empty()) << "reported on a later frame, never inside the call";
  step();
  EXPECT_THAT(results, ElementsAre(platform::OspreyShowResult::Failed));
  EXPECT_TRUE(osprey.ready("video")) << "what was not shown is still there";
  content->show([&](platform::OspreyShowResult r) { results.push_back(r); });  // a content shows once
  for (int i = 0; i < 3; ++i) step();
  // The first attempt used the content up although nothing was shown. The second show therefore
  // also fails, and each call still gets exactly one result.
  EXPECT_THAT(results, ElementsAre(platform::OspreyShowResult::Failed, platform::OspreyShowResult::Failed));
}

TEST_F(SimulatedNetworks, TheOspreyBannerLoadsOnRequestAndShowsAtTheBottom) {
  services::SimulatedOsprey osprey(world, screen, records, instant(1));
  osprey.loadBanner("banner");  // before the banner service: refused
  EXPECT_FALSE(osprey.bannerReady("banner"));
  // The banner service has its own initialisation. This test never calls initialize, so banners do
  // not depend on it.
  osprey.initializeBanner("game", false);
  osprey.loadBanner("banner");
  ASSERT_TRUE(until([&] { return osprey.bannerReady("banner"); }));
  osprey.showBanner("banner");
  // Showing a banner that is already up changes nothing: there is still one on the screen and one
  // "shown" in the records.
  osprey.showBanner("banner");
  ASSERT_EQ(screen.banners().size(), 1u);
  EXPECT_FALSE(screen.banners()[0].top);
  EXPECT_THAT(records.actionsOf("osprey", "banner"), ElementsAre("requested", "loaded", "shown"));
}

TEST_F(SimulatedNetworks, MerlinIsAvailableFromAFetchUntilItsShow) {
  services::SimulatedMerlin merlin(world, screen, records, instant(1));
  std::vector<std::string> heard;
  merlin.setListener(
      [&](const std::string& network, const std::string& callback) { heard.push_back(network + ":" + callback); });
  merlin.start("publisher", 0);
  // The listener hears didFailToDisplayVideo for this, but no record is made, so the list at the
  // end starts with the fetch.
  merlin.showVideo();  // nothing fetched yet
  merlin.fetchVideo();
  ASSERT_TRUE(until([&] { return merlin.isVideoAvailable(); }));
  EXPECT_FALSE(merlin.isInterstitialAvailable());
  merlin.showVideo();
  EXPECT_FALSE(merlin.isVideoAvailable());
  skipAtOnce();
  EXPECT_FALSE(merlin.isVideoAvailable()) << "not until the next fetch lands";
  merlin.fetchVideo();
  ASSERT_TRUE(until([&] { return merlin.isVideoAvailable(); }));
  // The five callbacks are the refused show, the first fetch, the display, the dismissal and the
  // second fetch. The listener hears a plain dismissal, and only the records say that the ad was
  // skipped.
  EXPECT_THAT(heard, ElementsAre("Merlin:didFailToDisplayVideo", "Merlin:didCacheVideo", "Merlin:didDisplayVideo",
                                 "Merlin:didDismissVideo", "Merlin:didCacheVideo"));
  EXPECT_THAT(records.actionsOf("merlin", "video"),
              ElementsAre("requested", "loaded", "shown", "skipped", "closed", "requested", "loaded"));
}

TEST_F(SimulatedNetworks, NoNewsArrivesOnceANetworkHasGone) {
  int heard = 0;
  {
    // The inner scope destroys the network while its news is still queued. The counter is declared
    // outside because the listener refers to it.
    services::SimulatedMerlin merlin(world, screen, records, instant(1));
    merlin.setListener([&](const std::string&, const std::string&) { ++heard; });
    for (int i = 0; i < 50; ++i) merlin.fetchInterstitial();
    // Only the workers move on during the sleep. Nothing steps the world, so whatever they post to
    // the main thread stays in its queue until the frames below.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // most of it posted, none run
  }
  for (int i = 0; i < 10; ++i) step();
  EXPECT_EQ(heard, 0);
  // The queue must also be empty, so news for a network that has gone is cleared away and not left
  // waiting.
  EXPECT_EQ(world.mainThread().pending(), 0u);
}

TEST(SimulatedAdSettings, SettingsOutOfTheirRangeAreNamed) {
  struct Case {
    SimulatedAdSettings settings;
    const char* named;  // nullptr: fine
  };
  // Each row changes only the settings in question and leaves the rest at their defaults, which
  // the first row shows to be valid. A fill rate of 0 is within range. NaN has its own row because
  // it compares false with both limits, so a test for "below 0 or above 1" would let it through. A
  // minimum latency of 3 over a maximum of 2 is refused though each number is fine alone.
  const Case cases[] = {
      {{}, nullptr},
      {{.fillRate = 0}, nullptr},
      {{.fillRate = 1.5}, "fill rate"},
      {{.fillRate = -0.1}, "fill rate"},
      {{.fillRate = std::nan("")}, "fill rate"},
      {{.latencyMin = -1}, "latency"},
      {{.latencyMin = 3, .latencyMax = 2}, "latency"},
      {{.latencyMax = std::numeric_limits<double>::infinity()}, "latency"},
      {{.refillDelay = -2}, "refill"},
  };
  for (const Case& c : cases) {
    const auto problem = services::settingsProblem(c.settings);
    if (!c.named) {
      EXPECT_FALSE(problem.has_value()) << *problem;
      // Without a problem there is no text to look at, and the lines below would dereference an
      // empty optional.
      continue;
    }
    ASSERT_TRUE(problem.has_value()) << c.named;
    EXPECT_THAT(*problem, testing::HasSubstr(c.named));
  }
}

}  // namespace
