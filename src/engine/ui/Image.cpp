#include "engine/ui/Image.h"

#include <stb_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/Log.h"

namespace engine::ui {

void Image::reportDetails(ComponentDetails& details) const {
  details.hasFill = true;
  details.fill = fill_.get();
}

void Image::describe(ClassBuilder<Image>& c) {
  c.name("Image");
  // The fill is private behind fillAmount(); registered under the accessor's name.
  c.field("fillAmount", &Image::fill_);
  CURBSIDE_FIELD(c, blocksPointer);
  CURBSIDE_FIELD(c, clockwise);
}
CURBSIDE_REGISTER_CLASS(Image)

std::uint32_t freshTextureVersion() {
  static std::atomic<std::uint32_t> next{1000};
  return next.fetch_add(1);
}

// Only the picture's header is read here: its pixels are decoded the first
// time the renderer asks for them, so the pictures behind panels the player
// has not opened (the 45 level pictures, the house ads) cost neither the
// menu's build time nor their memory until they are shown.
std::shared_ptr<UiTexture> loadPngTexture(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  if (!stbi_info(path.c_str(), &w, &h, &channels) || w <= 0 || h <= 0) {
    const char* why = stbi_failure_reason();
    Log::error("interface image '" + path + "' could not be read (" + (why ? why : "unknown reason") +
               "); the image is drawn as a flat colour");
    return nullptr;
  }
  auto texture = std::make_shared<UiTexture>();
  texture->width = w;
  texture->height = h;
  texture->rgba.clear();
  texture->version = freshTextureVersion();
  texture->painter = [path, w, h](std::vector<std::uint8_t>& rgba) {
    const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    int readW = 0, readH = 0, readChannels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &readW, &readH, &readChannels, 4);
    if (pixels && readW == w && readH == h) {
      rgba.assign(pixels, pixels + bytes);
    } else {
      // Spoilt after its header (or changed since): drawn clear, at the size given.
      const char* why = pixels ? "its size changed" : stbi_failure_reason();
      Log::error("interface image '" + path + "' could not be decoded (" + (why ? why : "unknown reason") +
                 "); the image is drawn clear");
      rgba.assign(bytes, 0);
    }
    stbi_image_free(pixels);
  };
  return texture;
}

namespace {

// Coverage of a pixel by a shape given its signed distance (negative inside), 1-pixel soft edge.
std::uint8_t coverage(float signedDistance) {
  const float a = std::clamp(0.5f - signedDistance, 0.0f, 1.0f);
  return static_cast<std::uint8_t>(std::lround(a * 255.0f));
}

// Painted when first drawn, and let go once on the GPU: a few multiplies a
// pixel to paint again, should it be uploaded anew.
std::shared_ptr<UiTexture> shapeTexture(int width, int height, float radius) {
  auto texture = std::make_shared<UiTexture>();
  texture->width = std::max(width, 1);
  texture->height = std::max(height, 1);
  const float halfW = static_cast<float>(texture->width) * 0.5f, halfH = static_cast<float>(texture->height) * 0.5f;
  radius = std::clamp(radius, 0.0f, std::min(halfW, halfH));
  texture->rgba.clear();
  texture->keepOnGpuOnly();
  texture->painter = [w = texture->width, h = texture->height, halfW, halfH, radius](std::vector<std::uint8_t>& rgba) {
    rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 255);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // Distance to a rounded box centred in the image.
        const float px = std::fabs(static_cast<float>(x) + 0.5f - halfW) - (halfW - radius);
        const float py = std::fabs(static_cast<float>(y) + 0.5f - halfH) - (halfH - radius);
        const float outside = std::hypot(std::max(px, 0.0f), std::max(py, 0.0f));
        const float inside = std::min(std::max(px, py), 0.0f);
        const float d = outside + inside - radius;
        rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3] = coverage(d);
      }
    }
  };
  texture->version = freshTextureVersion();
  return texture;
}

}  // namespace

std::shared_ptr<UiTexture> roundedPanelTexture(int width, int height, float cornerRadius) {
  return shapeTexture(width, height, cornerRadius);
}

std::shared_ptr<UiTexture> circleTexture(int diameter) {
  return shapeTexture(diameter, diameter, static_cast<float>(diameter) * 0.5f);
}

}  // namespace engine::ui
