/*
 * Encodes an Image as PNG in memory: the library hands its output to append(), which gathers it in
 * the vector passed as context.
 */
#include "engine/render/PngEncode.h"

#include <stb_image_write.h>

namespace engine::render {
namespace {

void append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<std::uint8_t> encodePng(const Image& image) {
  std::vector<std::uint8_t> out;
  const auto expected = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
  // A wrong size is turned away first, because the encoder reads width * height * 4 bytes
  // unchecked.
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected) return out;
  if (!stbi_write_png_to_func(append, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4))
    out.clear();
  return out;
}

}  // namespace engine::render
