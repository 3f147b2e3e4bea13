#pragma once
// What the three ad-network clients have in common: the ads they hand out
// (an AdObject the handlers receive as the sender), the arguments an event
// carries, and the event itself, a list of handlers run in the order they
// were attached.
//
// Threads: a client raises every event on the game's thread. A client whose
// network works on other threads hands each event to the game's thread first
// (through the world's main-thread queue), so a handler may touch the scene,
// the store and the controllers directly.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// The three networks by the names the game and its reports use.
inline constexpr const char* kKestrel = "kestrel";
inline constexpr const char* kOsprey = "osprey";
inline constexpr const char* kMerlin = "merlin";

// An ad a client made: a banner, an interstitial, the rewarded video.
class AdObject {
 public:
  virtual ~AdObject() = default;
  virtual const std::string& unitId() const = 0;
};

// A failure carries its message; the other events carry nothing.
struct AdEventArgs {
  std::string message;
};

// What a rewarded video says the player earned; the game pays by its own token instead.
struct AdReward {
  std::string type;
  double amount = 0;
};

// A request with no options: the only kind the game makes.
struct AdRequest {
  static AdRequest buildDefault() { return {}; }
};

template <class Args>
class AdEvent {
 public:
  using Handler = std::function<void(const AdObject& sender, const Args& args)>;

  void attach(Handler handler) { handlers_.push_back(std::move(handler)); }
  std::size_t handlerCount() const { return handlers_.size(); }

  // Game thread only. Handlers attached while it runs wait for the next raise.
  void raise(const AdObject& sender, const Args& args) const {
    const std::size_t count = handlers_.size();
    for (std::size_t i = 0; i < count; ++i) handlers_[i](sender, args);
  }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace platform
