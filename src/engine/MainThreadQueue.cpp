/*
 * Collects callbacks under a mutex and runs them in posting order with the lock released, so a
 * callback may itself post; such work waits for the next run.
 */
#include "engine/MainThreadQueue.h"

#include <exception>
#include <string>

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

void MainThreadQueue::post(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  posted_.push_back(Item{ObjectId{}, false, std::move(work)});
}

void MainThreadQueue::post(ObjectId owner, std::function<void()> work) {
  std::lock_guard lock(mutex_);
  posted_.push_back(Item{owner, true, std::move(work)});
}

void MainThreadQueue::runPosted(const World& world) {
  {
    std::lock_guard lock(mutex_);
    if (posted_.empty()) return;
    running_.swap(posted_);
  }
  for (Item& item : running_) {
    if (item.hasOwner) {
      // Looked up just before its own callback, so an owner marked for destruction by an earlier
      // one is skipped too.
      const Object* owner = world.object(item.owner);
      if (!owner || owner->markedForDestroy()) continue;
    }
    try {
      item.work();
    } catch (const std::exception& e) {
      Log::error(std::string("a posted callback failed: ") + e.what());
    }
  }
  running_.clear();
}

std::size_t MainThreadQueue::pending() const {
  std::lock_guard lock(mutex_);
  return posted_.size();
}

}  // namespace engine
