#pragma once
// The game's uniform random source: seedable, and the same sequence for the
// same seed on every machine (our own mapping from the generator's bits, not
// the standard distributions, whose algorithms are the library's choice).
#include <cstdint>
#include <random>

namespace engine {

// A seed for one launch of the game, from the system's entropy source mixed
// with the clock, so that two launches draw differently. The simulator and
// the tests pass seeds of their own, so that their runs repeat.
std::uint32_t launchSeed();

class Random {
 public:
  explicit Random(std::uint32_t seed = 1) : engine_(seed) {}
  void seed(std::uint32_t seed) { engine_.seed(seed); }

  // An integer in [a, b); a when b <= a.
  std::int32_t range(std::int32_t a, std::int32_t b);
  // A float in [a, b); a when b <= a.
  float range(float a, float b);

 private:
  std::mt19937 engine_;
};

}  // namespace engine
