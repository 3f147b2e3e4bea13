#pragma once
// A key as the keyboard gives it: down in one frame (`frame` runs it) and up
// again before the next, so the frame sees it pressed once and the next sees
// it released.
#include <functional>

#include "engine/input/InputState.h"

namespace testing_support {

inline void pressForAFrame(engine::InputState& input, engine::Key key, const std::function<void()>& frame) {
  input.beginFrame();
  input.keyDown(key);
  frame();
  input.keyUp(key);
  input.beginFrame();
}

}  // namespace testing_support
