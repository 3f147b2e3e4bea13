/*
 * Answers ad loads from a background thread, with fills, failures and delays drawn from a seeded
 * generator. load() leaves a job in the inbox; run() draws its outcome and due time, then posts
 * the earliest due to the main-thread queue, where the callback runs. The mutex guards the inbox
 * and the stop flag, while the generator belongs to the thread once it has started.
 */
#include "services/SimulatedAdWorker.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "engine/ClassInfo.h"
#include "engine/MainThreadQueue.h"

namespace services {
namespace {

// A uniform draw in [0, 1) from the generator's bits, the same on every machine.
double unit(std::mt19937& random) { return static_cast<double>(random()) / 4294967296.0; }

// One failure in four is the network's trouble, the rest an empty inventory.
constexpr double kNetworkErrorShare = 0.25;

}  // namespace

std::optional<std::string> settingsProblem(const SimulatedAdSettings& s) {
  // The finite check is needed because NaN compares false with everything and would pass both
  // range tests.
  if (!std::isfinite(s.fillRate) || s.fillRate < 0 || s.fillRate > 1)
    return "the ad fill rate must be between 0 and 1, not " + std::to_string(s.fillRate);
  if (!std::isfinite(s.latencyMin) || !std::isfinite(s.latencyMax) || s.latencyMin < 0 || s.latencyMax < s.latencyMin)
    return "the ad load latency must be 0 s or more (and its least no more than its most), not " +
           std::to_string(s.latencyMin) + " to " + std::to_string(s.latencyMax) + " s";
  if (!std::isfinite(s.refillDelay) || s.refillDelay < 0)
    return "the ad refill delay must be 0 s or more, not " + std::to_string(s.refillDelay);
  return std::nullopt;
}

SimulatedAdWorker::SimulatedAdWorker(engine::MainThreadQueue& queue, const SimulatedAdSettings& settings,
                                     std::uint32_t networkSeed, AdFailureTexts failures)
    : queue_(queue), settings_(settings), failures_(std::move(failures)) {
  if (const auto problem = settingsProblem(settings)) throw engine::ProgrammerError(*problem);
  // Seeded before the thread starts, as the thread draws from it without further setup. Mixing in
  // networkSeed gives workers with equal settings different series.
  random_.seed(settings.seed * 2654435761u + networkSeed);
  thread_ = std::thread([this] { run(); });
}

SimulatedAdWorker::~SimulatedAdWorker() {
  {
    // Set under the lock, so the worker cannot miss the wake-up between testing the flag and going
    // to sleep.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
  alive_.reset();  // what it posted and has not run yet is dropped
}

void SimulatedAdWorker::load(std::function<void(const AdLoadOutcome&)> done, double delay) {
  {
    std::lock_guard lock(mutex_);
    inbox_.push_back(Job{std::move(done), std::max(delay, 0.0)});
  }
  wake_.notify_one();
}

SimulatedAdWorker::Pending SimulatedAdWorker::draw(Job job) {
  // With latencies 1 to 3 s, a draw of 0.25 and a delay of 2 s, the job is due 3.5 s from now. The
  // order of the draws matters: changing it changes what a seed produces.
  const double latency = settings_.latencyMin + (settings_.latencyMax - settings_.latencyMin) * unit(random_);
  Pending p;
  p.due =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(job.delay + latency));
  p.order = nextOrder_++;
  p.outcome.filled = unit(random_) < settings_.fillRate;
  if (!p.outcome.filled)
    p.outcome.failure = unit(random_) < kNetworkErrorShare ? failures_.networkError : failures_.noFill;
  p.done = std::move(job.done);
  return p;
}

void SimulatedAdWorker::post(Pending pending) {
  queue_.post([alive = aliveSeen_, done = std::move(pending.done), outcome = std::move(pending.outcome)] {
    if (alive.expired()) return;  // the network has gone
    done(outcome);
  });
}

void SimulatedAdWorker::run() {
  std::vector<Pending> pending;
  std::unique_lock lock(mutex_);
  while (true) {
    while (!inbox_.empty()) {
      pending.push_back(draw(std::move(inbox_.front())));
      inbox_.pop_front();
    }
    if (stopping_) return;
    if (pending.empty()) {
      wake_.wait(lock, [this] { return stopping_ || !inbox_.empty(); });
      continue;
    }
    const auto next = std::min_element(pending.begin(), pending.end(), [](const Pending& a, const Pending& b) {
      return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    if (next->due > Clock::now()) {
      // A new job also ends this wait, since it may be due sooner than the current earliest.
      wake_.wait_until(lock, next->due, [this] { return stopping_ || !inbox_.empty(); });
      continue;
    }
    // Moved out first, because erase invalidates the iterator.
    Pending ready = std::move(*next);
    pending.erase(next);
    post(std::move(ready));
  }
}

}  // namespace services
