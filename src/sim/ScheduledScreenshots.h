#pragma once
// --screenshot F:FILE: in the drawing phase of frame F, the frame is drawn
// offscreen and written as a PNG, as a window's frame is drawn in that phase.
// So a shot shows what the frame drew: after its late work (camera, panel
// motion, the interface's draw list), before its end-of-frame routines, its
// destruction and any scene load it asked for.
#include <functional>
#include <string>
#include <vector>

#include "engine/FrameSystem.h"
#include "sim/SimOptions.h"

namespace sim {

// Writes one shot of the world as it stands; false with the reason in `error`.
using ShotWriter = std::function<bool(engine::World&, const ScheduledScreenshot&, std::string& error)>;

// The simulator's writer: the world's main camera and the interface's draw
// list, drawn offscreen at width x height into the shot's PNG file.
ShotWriter offscreenPngWriter(int width, int height);

class ScheduledScreenshots final : public engine::FrameSystem {
 public:
  ScheduledScreenshots(const std::vector<ScheduledScreenshot>& shots, ShotWriter write)
      : shots_(shots), write_(std::move(write)) {}
  void render(engine::World& world) override;
  // A shot could not be written (the reason is in the log).
  bool failed() const { return failed_; }

 private:
  const std::vector<ScheduledScreenshot>& shots_;
  ShotWriter write_;
  bool failed_ = false;
};

}  // namespace sim
