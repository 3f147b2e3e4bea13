#include "engine/window/Viewport.h"

#include <glm/common.hpp>

namespace engine::window {

Viewport viewportFor(glm::ivec2 drawable, glm::vec2 window) {
  Viewport v;
  v.framebuffer = glm::max(drawable, glm::ivec2(0, 0));
  const glm::vec2 pixels(v.framebuffer);
  v.interfaceSize = glm::max(pixels, glm::vec2(1, 1));
  // A window of no size (minimised, or not yet shown) moves no mouse: keep 1.
  if (window.x > 0 && window.y > 0 && pixels.x > 0 && pixels.y > 0) v.pointerScale = pixels / window;
  return v;
}

}  // namespace engine::window
