#pragma once
// Rendering with no display and no window: an EGL context on Mesa's
// surfaceless platform, drawing into a framebuffer object and reading the
// pixels back. The context is made the first time it is asked for and kept
// for the rest of the run; a machine where it cannot be had gives a reason
// instead.
//
// The simulator's screenshots come through writeScreenshot; tests and
// benchmarks read pixels through OffscreenRenderer::shared().
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/render/Renderer.h"

namespace engine {
class World;
struct UiDrawList;
}  // namespace engine

namespace engine::render {

// 8-bit RGBA pixels; rows from the top.
struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;

  struct Pixel {
    int r = 0, g = 0, b = 0, a = 0;
  };
  Pixel at(int x, int y) const {
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }
};

inline constexpr int kMaxImageSide = 8192;

class OffscreenRenderer {
 public:
  // The run's offscreen renderer, made on first use; nullptr with the reason
  // in `error` when no EGL context can be had (and the same reason again on
  // every later call, without trying twice).
  static OffscreenRenderer* shared(std::string& error);

  // Draws one frame of the world (its main camera, the sun, particles, then
  // the interface list) at width x height. False with the reason when the
  // size is out of range or GL fails.
  bool render(World& world, const UiDrawList* ui, int width, int height, std::string& error);
  // Reads the last frame back.
  void readPixels(Image& out);
  // Waits until the GPU (llvmpipe's threads) has finished the frame.
  void finish();

  Renderer& renderer() { return *renderer_; }
  // Whether the renderer is told that the buffer keeps its last frame (it
  // does; by default it is not told, as of a window that flips).
  void setKeepsLastFrame(bool keeps) { keepsLastFrame_ = keeps; }
  // GL_RENDERER and the GL version of the context.
  const std::string& description() const { return description_; }

  ~OffscreenRenderer();

 private:
  OffscreenRenderer() = default;
  struct Context;
  bool makeCurrent(std::string& error);
  bool ensureTarget(int width, int height, std::string& error);

  std::unique_ptr<Context> context_;
  std::unique_ptr<Renderer> renderer_;
  std::string description_;
  std::uint32_t fbo_ = 0, colour_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
  bool keepsLastFrame_ = false;
  std::vector<std::uint8_t> readBuffer_;
};

// Renders one frame of the world at width x height and writes it to `png`
// (its folder is made). False with the reason in `error` (no EGL, a size out
// of 1..8192, a file that cannot be written). Interface textures are uploaded
// afresh for each shot.
bool writeScreenshot(World& world, const UiDrawList* ui, const std::filesystem::path& png, int width, int height,
                     std::string& error);

}  // namespace engine::render
