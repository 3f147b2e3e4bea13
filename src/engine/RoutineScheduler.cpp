/*
 * Runs coroutines in steps on behalf of the objects that own them. start() stores a task and
 * resumes it at once; each wait records in the task what it waits for, and resumeDue() and
 * resumeEndOfFrame() read that to choose what to resume. Tasks sit behind pointers, so their
 * addresses hold while entries_ grows. Ended tasks stay listed as Finished, which keeps indexes
 * valid during a pass, until compact() removes them.
 */
#include "engine/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {
namespace {

// Ten steps of 0.1 add up to 0.9999999999999999, so without this a wait due at 1.0 would resume a
// frame late.
constexpr double kTimeEpsilon = 1e-9;  // game time is a sum of steps: forgive rounding

void destroyTask(RoutineTask& task) {
  // Destroying the root also ends awaited children, since each child Routine is held in its
  // parent's frame. Clearing the handle afterwards keeps a second call from destroying it twice.
  if (task.root) task.root.destroy();
  task.root = {};
  task.leaf = {};
  task.condition = nullptr;
  task.wait = RoutineTask::Wait::Finished;
}

void logEscapedError(const std::exception_ptr& error, const std::string* starter) {
  const std::string routine = starter ? *starter + ": a routine" : std::string("a routine");
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log::error(routine + " ended with an error: " + e.what());
  } catch (...) {
    Log::error(routine + " ended with an unknown error");
  }
}

// An Until condition that throws makes its wait due; the wait rethrows the
// error inside the routine, which it ends (logged) unless the routine catches it.
bool conditionHolds(RoutineTask& task) {
  try {
    return task.condition();
  } catch (...) {
    task.conditionError = std::current_exception();
    return true;
  }
}

}  // namespace

RoutineScheduler::~RoutineScheduler() {
  for (Entry& e : entries_) destroyTask(*e.task);
}

void RoutineScheduler::start(ObjectId owner, Routine routine, double now, std::int64_t frame,
                             const std::string* starter) {
  if (!routine.valid()) return;
  auto task = std::make_unique<RoutineTask>();
  task->root = routine.release();
  // Must be set before the first resume: waits write to this task, and awaited children take the
  // pointer from their parent.
  task->root.promise().task = task.get();
  task->leaf = task->root;
  entries_.push_back(Entry{owner, std::move(task), starter});
  // Index, not reference: the routine may start others, which grows entries_.
  resume(entries_.back(), now, frame);
}

void RoutineScheduler::resume(Entry& entry, double now, std::int64_t frame) {
  // Read before resuming: the routine may start others, which moves entries_.
  RoutineTask* task = entry.task.get();
  const std::string* starter = entry.starter;
  task->now = now;
  task->frame = frame;
  task->wait = RoutineTask::Wait::Running;
  // The leaf is the routine that is waiting; its parents are suspended on their children. If it
  // ends, its parent goes on within this same call.
  task->leaf.resume();
  if (task->wait == RoutineTask::Wait::Finished) {
    if (task->error) logEscapedError(task->error, starter);
    destroyTask(*task);
  }
}

// An inactive owner is not skipped. A skipped routine is left waiting, not ended.
bool RoutineScheduler::ownerSkipped(const Entry& entry, const World& world) const {
  const Object* o = world.object(entry.owner);
  return !o || o->markedForDestroy();
}

void RoutineScheduler::resumeDue(double now, std::int64_t frame, const World& world) {
  using Wait = RoutineTask::Wait;
  const std::size_t n = entries_.size();  // routines started now wait for a later frame
  for (std::size_t i = 0; i < n; ++i) {
    RoutineTask* task = entries_[i].task.get();
    bool due = false;
    switch (task->wait) {
      // Seconds{4} begun at time 10 in frame 100 has dueTime 14 and fromFrame 101; the frame test
      // makes even Seconds{0} wait for a later frame.
      case Wait::Seconds: due = frame >= task->fromFrame && now + kTimeEpsilon >= task->dueTime; break;
      case Wait::NextFrame: due = frame >= task->fromFrame; break;
      case Wait::Until: due = conditionHolds(*task); break;
      default: break;
    }
    // Indexed again because a condition may have started routines and so moved entries_.
    if (due && !ownerSkipped(entries_[i], world)) resume(entries_[i], now, frame);
  }
}

void RoutineScheduler::resumeEndOfFrame(double now, std::int64_t frame, const World& world) {
  // Routines started during this pass lie beyond n, so an end-of-frame wait they reach is left for
  // the next pass.
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (entries_[i].task->wait != RoutineTask::Wait::EndOfFrame) continue;
    if (!ownerSkipped(entries_[i], world)) resume(entries_[i], now, frame);
  }
}

void RoutineScheduler::endOwnedBy(ObjectId owner) {
  for (Entry& e : entries_)
    if (e.owner == owner) destroyTask(*e.task);
}

void RoutineScheduler::clear() {
  for (Entry& e : entries_) destroyTask(*e.task);
  entries_.clear();
}

void RoutineScheduler::compact() {
  std::erase_if(entries_, [](const Entry& e) { return e.task->wait == RoutineTask::Wait::Finished; });
}

// Finished entries that compact() has yet to remove are left out.
std::size_t RoutineScheduler::count() const {
  return std::count_if(entries_.begin(), entries_.end(),
                       [](const Entry& e) { return e.task->wait != RoutineTask::Wait::Finished; });
}

std::size_t RoutineScheduler::countOwnedBy(ObjectId owner) const {
  return std::count_if(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.owner == owner && e.task->wait != RoutineTask::Wait::Finished; });
}

}  // namespace engine
