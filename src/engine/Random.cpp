#include "engine/Random.h"

#include <chrono>
#include <cmath>

namespace engine {

std::uint32_t launchSeed() {
  std::uint32_t seed = 0;
  try {
    std::random_device device;
    seed = device();
  } catch (const std::exception&) {
    // No entropy source: the clock alone still differs between launches.
  }
  const auto ticks = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                     static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  seed ^= static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
  return seed;
}

std::int32_t Random::range(std::int32_t a, std::int32_t b) {
  if (b <= a) return a;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
  // Multiply-shift maps 32 random bits onto the span without a division.
  const std::uint64_t offset = (static_cast<std::uint64_t>(engine_()) * span) >> 32;
  return static_cast<std::int32_t>(a + static_cast<std::int64_t>(offset));
}

float Random::range(float a, float b) {
  if (!(b > a)) return a;
  const float unit = static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f);  // [0, 1)
  const float v = a + (b - a) * unit;
  return v < b ? v : std::nextafter(b, a);  // rounding must not reach b
}

}  // namespace engine
