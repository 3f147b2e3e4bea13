#pragma once
// What the interface hands the renderer each frame: coloured, textured
// triangles in window pixels (origin top left, y down), in drawing order,
// batched by texture, plus the CPU images those textures come from.
//
// The interface builds it (no GL); the renderer uploads textures whose
// version changed and draws the batches in order with alpha blending, after
// the 3D scene. Texture 0 is a 1x1 white pixel: flat colours use it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/Color.h"

namespace engine {

struct UiVertex {
  glm::vec2 position{0, 0};  // window pixels
  glm::vec2 uv{0, 0};        // 0..1 in the batch's texture
  Color color;               // multiplied with the texture (alpha included)
};

struct UiBatch {
  std::uint32_t texture = 0;  // index into UiDrawList::textures
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

// How a texture's pixels are stored, on the CPU and on the GPU alike.
enum class TexelFormat : std::uint8_t {
  Rgba,   // four bytes a pixel: red, green, blue, alpha
  Alpha,  // one byte a pixel, drawn as white with that alpha: a font sheet,
          // a quarter of the memory of the same sheet in RGBA
};

// An image the renderer uploads: 8-bit texels, rows from the top.
struct UiTexture {
  int width = 1, height = 1;
  TexelFormat format = TexelFormat::Rgba;
  // The pixels (bytesPerPixel() each, whatever the name says), or, while
  // `painter` is set, the pixels still to be made.
  mutable std::vector<std::uint8_t> rgba{255, 255, 255, 255};
  std::uint32_t version = 1;  // bumped whenever the pixels change
  // Makes the pixels (width x height of the format) the first time they are
  // asked for, so that an interface built and never drawn (a headless run)
  // paints nothing; kept, to paint them again once they have been let go.
  mutable std::function<void(std::vector<std::uint8_t>& rgba)> painter;
  // Set (see keepOnGpuOnly) when the pixels may go once they are on the GPU:
  // the renderer then keeps its copy for as long as this token lives, over
  // frames that do not draw the texture too, and the painter makes the pixels
  // again only for an upload anew (a new context). For painted textures, never
  // for pictures read from files, which a painter would have to decode again.
  std::shared_ptr<const void> gpuCopyKeptWhile;

  std::size_t bytesPerPixel() const { return format == TexelFormat::Alpha ? 1 : 4; }

  // The pixels, painted now if they are still to be made.
  const std::vector<std::uint8_t>& pixels() const {
    if (rgba.empty() && painter) painter(rgba);
    return rgba;
  }
  // The pixels of this texture live on the GPU alone once uploaded.
  void keepOnGpuOnly() { gpuCopyKeptWhile = std::make_shared<const bool>(true); }
  // Lets the pixels go if the texture says so and its painter can make them again.
  void releasePixels() const {
    if (gpuCopyKeptWhile && painter) std::vector<std::uint8_t>().swap(rgba);
  }
};

struct UiDrawList {
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;      // triangles
  std::vector<UiBatch> batches;            // in drawing order
  std::vector<const UiTexture*> textures;  // [0] is white; owned by the interface

  void clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
    textures.clear();
  }
};

}  // namespace engine
