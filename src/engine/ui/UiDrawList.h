#pragma once
// What the interface hands the renderer each frame: coloured, textured
// triangles in window pixels (origin top left, y down), in drawing order,
// batched by texture, plus the CPU images those textures come from.
//
// The interface builds it (no GL); the renderer uploads textures whose
// version changed and draws the batches in order with alpha blending, after
// the 3D scene. Texture 0 is a 1x1 white pixel: flat colours use it.
#include <cstdint>
#include <functional>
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

// An image the renderer uploads: 8-bit RGBA, rows from the top.
struct UiTexture {
  int width = 1, height = 1;
  // The pixels, or, while `painter` is set, the pixels still to be made.
  mutable std::vector<std::uint8_t> rgba{255, 255, 255, 255};
  std::uint32_t version = 1;  // bumped whenever the pixels change
  // Makes the pixels (width x height RGBA) the first time they are asked for,
  // so that an interface built and never drawn (a headless run) paints nothing.
  mutable std::function<void(std::vector<std::uint8_t>& rgba)> painter;

  // The pixels, painted now if they are still to be made.
  const std::vector<std::uint8_t>& pixels() const {
    if (painter) {
      auto paint = std::move(painter);
      painter = nullptr;
      paint(rgba);
    }
    return rgba;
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
