#pragma once
// The colours the guides and the sensors' bar share for how near something
// is: red inside the first mark, yellow inside the second, green beyond. The
// marks' words and the bar's metres say the same, so colour is never alone.
#include "engine/Color.h"
#include "level/GuidePath.h"

namespace level {

inline constexpr engine::Color kGuideRed = engine::Color::bytes(226, 58, 48);
inline constexpr engine::Color kGuideYellow = engine::Color::bytes(246, 204, 40);
inline constexpr engine::Color kGuideGreen = engine::Color::bytes(64, 196, 92);

inline engine::Color guideColourAt(float metres) {
  if (metres <= kGuideMarks[0]) return kGuideRed;
  if (metres <= kGuideMarks[1]) return kGuideYellow;
  return kGuideGreen;
}

}  // namespace level
