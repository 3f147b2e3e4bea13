#include "engine/window/FramePacer.h"

namespace engine::window {

double clampFrameStep(double seconds, double maxStep) {
  if (!(seconds > 0)) return 0;  // also NaN
  return seconds < maxStep ? seconds : maxStep;
}

void FramePacer::setCap(int fpsCap) {
  cap_ = fpsCap > 0 ? fpsCap : 0;
  period_ = cap_ > 0 ? 1.0 / cap_ : 0;
  started_ = false;
}

double FramePacer::sleepAfterFrame(double now) {
  if (cap_ <= 0) return 0;
  // deadline_: when the frame just shown started, on the beat.
  if (!started_) {
    started_ = true;
    deadline_ = now;  // the first frame's start is unknown: the beat starts here
    return 0;
  }
  const double next = deadline_ + period_;
  if (now <= next) {
    deadline_ = next;
    return next - now;
  }
  // Late. Within a beat: start at once and keep the beat. Further behind:
  // a new beat from now, rather than a burst of short frames.
  deadline_ = now - next > period_ ? now : next;
  return 0;
}

}  // namespace engine::window
