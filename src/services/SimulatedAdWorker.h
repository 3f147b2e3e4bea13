#pragma once
// The background of one simulated ad network: a worker thread of its own that
// takes loads, waits each one's latency, decides by the fill rate whether it
// filled, and hands the outcome to the game's thread through the world's
// main-thread queue. Loads run side by side: each ends at its own time (its
// latency drawn when the worker picks it up), and loads that end at the same
// moment arrive in the order they were handed over.
//
// The random draws (latency, fill, the kind of failure) are made on the
// worker from its own seeded generator, in the order the loads were handed
// over, so one seed gives the same outcomes on every run.
//
// Threads: load() and the destructor on the game's thread; the outcomes run
// there too, in a frame's posted-work phase. Once the worker is destroyed it
// has stopped and joined, and no outcome of it runs any more, even one
// already posted.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace engine {
class MainThreadQueue;
}

namespace services {

struct SimulatedAdSettings {
  double fillRate = 0.85;    // the share of loads that fill, 0..1
  double latencyMin = 0.5;   // s, each load's wait drawn in [min, max]
  double latencyMax = 2.0;   // s
  double refillDelay = 5.0;  // s an Osprey placement waits before trying again after a failure
  std::uint32_t seed = 1;    // the networks' draws; each network mixes in its own
};
// What is wrong with the settings, named, or nothing.
std::optional<std::string> settingsProblem(const SimulatedAdSettings& settings);

// The network's words for a load that failed.
struct AdFailureTexts {
  std::string noFill;
  std::string networkError;
};

struct AdLoadOutcome {
  bool filled = false;
  std::string failure;  // the failure's message when not filled
};

class SimulatedAdWorker {
 public:
  // Throws ProgrammerError for settings that settingsProblem() refuses.
  SimulatedAdWorker(engine::MainThreadQueue& queue, const SimulatedAdSettings& settings, std::uint32_t networkSeed,
                    AdFailureTexts failures);
  ~SimulatedAdWorker();
  SimulatedAdWorker(const SimulatedAdWorker&) = delete;
  SimulatedAdWorker& operator=(const SimulatedAdWorker&) = delete;

  // Hands a load to the worker; `done` runs on the game's thread, after
  // `delay` seconds and the load's latency.
  void load(std::function<void(const AdLoadOutcome&)> done, double delay = 0);

 private:
  using Clock = std::chrono::steady_clock;
  struct Job {
    std::function<void(const AdLoadOutcome&)> done;
    double delay = 0;
  };
  struct Pending {
    Clock::time_point due;
    std::uint64_t order = 0;
    AdLoadOutcome outcome;
    std::function<void(const AdLoadOutcome&)> done;
  };
  void run();
  Pending draw(Job job);
  void post(Pending pending);

  engine::MainThreadQueue& queue_;
  const SimulatedAdSettings settings_;
  const AdFailureTexts failures_;
  std::mt19937 random_;  // the worker's only
  std::uint64_t nextOrder_ = 0;

  // Outcomes posted to the game's thread run only while this lives.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  const std::weak_ptr<int> aliveSeen_ = alive_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> inbox_;
  bool stopping_ = false;
  std::thread thread_;  // last: it starts once everything above is made
};

}  // namespace services
