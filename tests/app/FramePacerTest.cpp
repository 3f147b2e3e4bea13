// Frame pacing without a window: the step a frame hands the game and the
// sleep that holds the frame cap.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/window/FramePacer.h"

namespace {

using engine::window::clampFrameStep;
using engine::window::FramePacer;

TEST(FrameStep, LongFramesAreClampedAndNonsenseIsZero) {
  const struct {
    double measured, step;
  } table[] = {{1.0 / 60, 1.0 / 60}, {0.1, 0.1},   {0.5, 0.1},         {30.0, 0.1},
               {0.0, 0.0},           {-0.02, 0.0}, {std::nan(""), 0.0}};
  for (const auto& row : table) EXPECT_DOUBLE_EQ(clampFrameStep(row.measured), row.step) << row.measured;
  EXPECT_DOUBLE_EQ(clampFrameStep(0.5, 0.25), 0.25);
}

TEST(FramePacer, SleepsTheRestOfEachBeat) {
  FramePacer pacer(60);
  const double beat = 1.0 / 60;
  EXPECT_EQ(pacer.sleepAfterFrame(10.0), 0.0);  // the beat starts with the first frame shown
  // The next frame started at 10 and took 5 ms; the one after took 3.
  EXPECT_NEAR(pacer.sleepAfterFrame(10.005), beat - 0.005, 1e-9);
  EXPECT_NEAR(pacer.sleepAfterFrame(10.0 + beat + 0.003), beat - 0.003, 1e-9);
}

TEST(FramePacer, AFrameLateWithinABeatKeepsTheBeat) {
  FramePacer pacer(50);  // a beat of 20 ms
  pacer.sleepAfterFrame(0.0);
  EXPECT_EQ(pacer.sleepAfterFrame(0.025), 0.0);            // 5 ms over: the next starts at once
  EXPECT_NEAR(pacer.sleepAfterFrame(0.030), 0.010, 1e-9);  // and is back on the beat at 40 ms
}

TEST(FramePacer, AStallStartsANewBeatInsteadOfABurst) {
  FramePacer pacer(60);
  const double beat = 1.0 / 60;
  pacer.sleepAfterFrame(0.0);
  EXPECT_EQ(pacer.sleepAfterFrame(2.0), 0.0);  // a two-second stall
  EXPECT_NEAR(pacer.sleepAfterFrame(2.004), beat - 0.004, 1e-9);
}

TEST(FramePacer, BlockingVerticalSyncLeavesNothingToSleep) {
  // Swaps that block until the display's refresh already take the whole beat.
  FramePacer pacer(60);
  const double refresh = 1.0 / 60;
  double slept = 0;
  for (int i = 0; i < 120; ++i) slept += pacer.sleepAfterFrame(i * refresh);
  EXPECT_LT(slept, 1e-6);
}

TEST(FramePacer, AFasterCapSleepsLess) {
  // Idle frames of 1 ms: the sleep is what holds the cap.
  for (int cap : {30, 60, 144}) {
    FramePacer pacer(cap);
    pacer.sleepAfterFrame(0.0);
    EXPECT_NEAR(pacer.sleepAfterFrame(0.001), 1.0 / cap - 0.001, 1e-9) << cap;
  }
}

TEST(FramePacer, NoCapNeverSleeps) {
  for (int cap : {0, -5}) {
    FramePacer pacer(cap);
    EXPECT_EQ(pacer.cap(), 0);
    EXPECT_EQ(pacer.sleepAfterFrame(1.0), 0.0);
    EXPECT_EQ(pacer.sleepAfterFrame(1.001), 0.0);
  }
}

}  // namespace
