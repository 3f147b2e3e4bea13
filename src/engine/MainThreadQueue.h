#pragma once
// Work that other threads (the ad networks) hand to the game's thread. Any
// thread may post; the frame runs what was posted in its posted-work phase,
// the first such phase after the post, and never anywhere else. A callback
// posted for an owner object is dropped if that object is gone by then.
#include <functional>
#include <mutex>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class MainThreadQueue {
 public:
  void post(std::function<void()> work);
  void post(ObjectId owner, std::function<void()> work);

  // Main thread only: runs everything posted before this call.
  void runPosted(const World& world);
  std::size_t pending() const;

 private:
  struct Item {
    ObjectId owner;
    bool hasOwner = false;
    std::function<void()> work;
  };
  mutable std::mutex mutex_;
  std::vector<Item> posted_;
  std::vector<Item> running_;  // swapped with posted_, so that neither reallocates every frame
};

}  // namespace engine
