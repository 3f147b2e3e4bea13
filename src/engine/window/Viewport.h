#pragma once
// What one frame of the window is drawn and laid out in, from its two sizes:
// the drawable (the framebuffer's pixels, which SDL_GL_GetDrawableSize gives)
// and the window's own size in the coordinates the mouse reports. On a screen
// of double density the drawable is twice the window. The 3D frame fills the
// drawable, the interface is laid out in drawable pixels too (so its glyphs
// are baked sharp), and mouse positions are scaled into them.
#include <glm/vec2.hpp>

namespace engine::window {

struct Viewport {
  glm::ivec2 framebuffer{0, 0};   // pixels drawn (0 while the window is minimised: nothing is)
  glm::vec2 interfaceSize{1, 1};  // pixels the interface is laid out in, at least 1 x 1
  glm::vec2 pointerScale{1, 1};   // drawable pixels per window unit, for mouse positions
};

Viewport viewportFor(glm::ivec2 drawable, glm::vec2 window);

}  // namespace engine::window
