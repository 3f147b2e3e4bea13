#pragma once
// Frame timing for the windowed game: the step each frame hands the world
// and how long to sleep after presenting so that frames come no faster than
// the cap. The pacer measures rather than trusts: where vertical sync really
// blocks the swap, frames already take their time and it sleeps nothing;
// where it does not (a virtual display, a driver that ignores the request),
// the sleep keeps an idle menu from spinning a core.
namespace engine::window {

// The longest step a frame may hand the game, s: a stall (a window drag, a
// debugger) must not make the car jump.
inline constexpr double kMaxFrameStep = 0.1;

// The step for a frame that measured `seconds`: at most `maxStep`, never negative.
double clampFrameStep(double seconds, double maxStep = kMaxFrameStep);

class FramePacer {
 public:
  // fpsCap <= 0: no cap.
  explicit FramePacer(int fpsCap) { setCap(fpsCap); }
  void setCap(int fpsCap);
  int cap() const { return cap_; }

  // Called once a frame is presented, with the monotonic time now (s): the
  // seconds to sleep before the next frame starts. Frames are kept on a
  // steady beat of 1/cap; a frame that ran over by more than a whole beat
  // starts a new beat instead of being made up for with short frames.
  double sleepAfterFrame(double now);

 private:
  int cap_ = 0;
  double period_ = 0;
  double deadline_ = 0;
  bool started_ = false;
};

}  // namespace engine::window
