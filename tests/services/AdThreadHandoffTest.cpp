// The networks' news crossing to the game's thread under load: three workers
// raising thousands of outcomes as fast as they can while the game thread
// steps frames. Each arrives once, in order per network, on the game's
// thread, and none after its host (or worker) has gone. Built again into the
// ThreadSanitizer binary (`make test-tsan`).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/ClassWide.h"
#include "engine/MainThreadQueue.h"
#include "engine/World.h"
#include "host/GameHost.h"
#include "services/SimulatedAdWorker.h"

namespace {

constexpr int kLoads = 2000;
const services::SimulatedAdSettings kAtOnce{
    .fillRate = 0.5, .latencyMin = 0, .latencyMax = 0, .refillDelay = 0, .seed = 7};

// Steps the world until the condition holds, for at most 30 s of real time.
bool stepUntil(engine::World& world, const std::function<bool()>& condition) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < giveUp) {
    world.frame();
    if (condition()) return true;
  }
  return false;
}

TEST(AdThreadHandoff, ThreeWorkersOutcomesArriveOnceInOrderOnTheGameThread) {
  engine::World world;
  const std::thread::id game = std::this_thread::get_id();
  struct Arrival {
    int index;
    std::thread::id thread;
  };
  std::vector<std::vector<Arrival>> arrived(3);
  {
    std::vector<std::unique_ptr<services::SimulatedAdWorker>> workers;
    for (std::uint32_t n = 0; n < 3; ++n)
      workers.push_back(std::make_unique<services::SimulatedAdWorker>(world.mainThread(), kAtOnce, n,
                                                                      services::AdFailureTexts{"none", "error"}));
    // Handed over in turns, a few a frame, so that posting and running overlap.
    for (int i = 0; i < kLoads; ++i) {
      for (std::size_t n = 0; n < 3; ++n)
        workers[n]->load([&, n, i](const services::AdLoadOutcome&) {
          arrived[n].push_back({i, std::this_thread::get_id()});
        });
      if (i % 50 == 0) world.frame();
    }
    ASSERT_TRUE(stepUntil(world, [&] {
      return arrived[0].size() >= kLoads && arrived[1].size() >= kLoads && arrived[2].size() >= kLoads;
    }));
    for (int i = 0; i < 10; ++i) world.frame();  // nothing more comes
  }
  for (std::size_t n = 0; n < 3; ++n) {
    SCOPED_TRACE(testing::Message() << "worker " << n);
    ASSERT_EQ(arrived[n].size(), static_cast<std::size_t>(kLoads));
    for (int i = 0; i < kLoads; ++i) {
      ASSERT_EQ(arrived[n][static_cast<std::size_t>(i)].index, i);
      ASSERT_EQ(arrived[n][static_cast<std::size_t>(i)].thread, game);
    }
  }
}

TEST(AdThreadHandoff, TheHostsNetworksReportOnlyOnTheGameThreadAndNothingAfterTheHostGoes) {
  engine::resetClassWideState();
  const std::thread::id game = std::this_thread::get_id();
  std::atomic<int> offThread{0};
  std::vector<int> kestrelOrder;
  int merlinHeard = 0;
  std::size_t recordsSeen = 0;
  {
    host::HostOptions options{.gameSystems = false, .scenes = {}};
    options.ads = host::AdNetworks::Simulated;
    options.simulatedAds = kAtOnce;
    host::GameHost h(options);
    engine::World& world = h.world();
    auto& kestrel = world.service<platform::KestrelAds>();
    auto& osprey = world.service<platform::OspreyAds>();
    auto& merlin = world.service<platform::MerlinAds>();
    merlin.setListener([&](const std::string&, const std::string&) {
      if (std::this_thread::get_id() != game) ++offThread;
      ++merlinHeard;
    });
    osprey.initializeBanner("game", true);
    std::vector<std::shared_ptr<platform::KestrelInterstitial>> inters;
    for (int i = 0; i < kLoads; ++i) {
      auto inter = kestrel.createInterstitial("inter");
      const auto note = [&, i](const platform::AdObject&, const platform::AdEventArgs&) {
        if (std::this_thread::get_id() != game) ++offThread;
        kestrelOrder.push_back(i);
      };
      inter->events().loaded.attach(note);
      inter->events().failedToLoad.attach(note);
      inter->load({});
      inters.push_back(std::move(inter));
      osprey.loadBanner("banner" + std::to_string(i));
      merlin.fetchVideo();
      if (i % 50 == 0) world.frame();
    }
    // Each request's outcome: requested, then loaded or failed, 3 x 2000 of each.
    const auto outcomes = [&] {
      std::size_t n = 0;
      for (const services::AdRecord& r : h.adRecords().all()) n += r.action != "requested";
      return n;
    };
    ASSERT_TRUE(stepUntil(world, [&] { return outcomes() >= 3u * kLoads; }));
    EXPECT_EQ(outcomes(), 3u * kLoads);
    // And a last round still on its way when the host goes.
    for (int i = 0; i < 200; ++i) {
      inters[static_cast<std::size_t>(i)]->load({});
      merlin.fetchVideo();
    }
    recordsSeen = h.adRecords().all().size();
  }
  const std::vector<int> orderAtTheEnd = kestrelOrder;
  const int merlinAtTheEnd = merlinHeard;
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(offThread.load(), 0);
  EXPECT_EQ(kestrelOrder, orderAtTheEnd) << "nothing after the host went";
  EXPECT_EQ(merlinHeard, merlinAtTheEnd);
  EXPECT_EQ(merlinAtTheEnd, kLoads);
  EXPECT_EQ(recordsSeen, 6u * kLoads + 400u);
  ASSERT_EQ(kestrelOrder.size(), static_cast<std::size_t>(kLoads));
  for (int i = 0; i < kLoads; ++i) ASSERT_EQ(kestrelOrder[static_cast<std::size_t>(i)], i);
  engine::resetClassWideState();
}

}  // namespace
