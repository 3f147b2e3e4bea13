#pragma once
// Showing only the part of the frame drawn anew. Software GL on X shows a
// frame by copying the whole back buffer to the window, however little of it
// changed; a driver with GLX_MESA_copy_sub_buffer copies rectangles instead,
// and leaves the back buffer as it was, so the next frame is drawn into the
// last one in place. A frame that redrew nothing copies nothing.
#include <memory>

#include "engine/render/FrameDamage.h"

namespace engine::window {

class RegionPresent {
 public:
  // For the GLX context current now (only ask on X, where GLX is there to
  // ask): nullptr where there is none or its driver cannot copy a part of
  // the frame.
  static std::unique_ptr<RegionPresent> forCurrentContext();

  // Copies the rectangles (framebuffer pixels, rows from the bottom) to the
  // window; with `whole`, the whole `width` x `height` frame instead (the
  // window was uncovered, and shows nothing of what was copied before).
  void present(const render::DamageRegion& region, bool whole, int width, int height) const;

 private:
  RegionPresent() = default;
  void* display_ = nullptr;     // Display*
  unsigned long drawable_ = 0;  // GLXDrawable
};

}  // namespace engine::window
