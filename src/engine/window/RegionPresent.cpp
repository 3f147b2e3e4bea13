#include "engine/window/RegionPresent.h"

// Kept to this file: Xlib's macros (None, Bool, Status) would reach the rest.
#include <epoxy/glx.h>

namespace engine::window {

std::unique_ptr<RegionPresent> RegionPresent::forCurrentContext() {
  Display* display = glXGetCurrentDisplay();
  const GLXDrawable drawable = glXGetCurrentDrawable();
  if (!display || !drawable) return nullptr;
  if (!epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_MESA_copy_sub_buffer")) return nullptr;
  std::unique_ptr<RegionPresent> present(new RegionPresent());
  present->display_ = display;
  present->drawable_ = drawable;
  return present;
}

void RegionPresent::present(const render::DamageRegion& region, bool whole, int width, int height) const {
  auto* display = static_cast<Display*>(display_);
  // Each copy flushes the frame's drawing first.
  if (whole) {
    glXCopySubBufferMESA(display, drawable_, 0, 0, width, height);
    return;
  }
  for (std::size_t i = 0; i < region.count; ++i) {
    const render::PixelRect& r = region.rects[i];
    if (!r.empty()) glXCopySubBufferMESA(display, drawable_, r.x0, r.y0, r.width(), r.height());
  }
}

}  // namespace engine::window
