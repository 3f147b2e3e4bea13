#pragma once
// The parking sensors' beat: silent while nothing is within range, a beep
// that comes faster as the obstacle closes in, and one steady tone at
// kSteadyWithin or nearer, the sign to stop.
#include <cstdint>
#include <optional>

namespace level {

inline constexpr float kSteadyWithin = 0.3f;  // metres
inline constexpr float kFastestBeep = 0.12f;  // s between beeps just short of the steady tone
inline constexpr float kSlowestBeep = 0.9f;   // s between beeps at the edge of the range

enum class BeepKind : std::uint8_t { Silent, Beeping, Steady };

struct BeepPace {
  BeepKind kind = BeepKind::Silent;
  float interval = 0;  // s from one beep's start to the next's (Beeping only)
};

// The pace for the nearest obstacle's distance (nothing: all clear), in
// metres; the range is the bumper's (BumperRange.h).
BeepPace beepPaceFor(std::optional<float> distance);

}  // namespace level
