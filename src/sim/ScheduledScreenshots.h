#pragma once
// --screenshot F:FILE: in the drawing phase of frame F, the frame is drawn
// offscreen and written as a PNG, as a window's frame is drawn in that phase.
// So a shot shows what the frame drew: after its late work (camera, panel
// motion, the interface's draw list), before its end-of-frame routines, its
// destruction and any scene load it asked for.
#include <vector>

#include "engine/FrameSystem.h"
#include "sim/SimOptions.h"

namespace sim {

class ScheduledScreenshots final : public engine::FrameSystem {
 public:
  ScheduledScreenshots(const std::vector<ScheduledScreenshot>& shots, int width, int height)
      : shots_(shots), width_(width), height_(height) {}
  void render(engine::World& world) override;
  // A shot could not be written (the reason is in the log).
  bool failed() const { return failed_; }

 private:
  const std::vector<ScheduledScreenshot>& shots_;
  int width_, height_;
  bool failed_ = false;
};

}  // namespace sim
