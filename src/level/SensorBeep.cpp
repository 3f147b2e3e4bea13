#include "level/SensorBeep.h"

#include <algorithm>
#include <cmath>

#include "level/BumperRange.h"

namespace level {

BeepPace beepPaceFor(std::optional<float> distance) {
  if (!distance || !std::isfinite(*distance) || *distance > kSensorRange) return {};
  if (*distance <= kSteadyWithin) return {BeepKind::Steady, 0};
  // Evenly from the fastest beat at the steady tone's edge to the slowest at the range's.
  const float share = std::clamp((*distance - kSteadyWithin) / (kSensorRange - kSteadyWithin), 0.0f, 1.0f);
  return {BeepKind::Beeping, kFastestBeep + share * (kSlowestBeep - kFastestBeep)};
}

}  // namespace level
