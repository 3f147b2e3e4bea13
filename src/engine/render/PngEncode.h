#pragma once
// A picture as the bytes of a PNG file, for the caller to write where and
// how it must (the window's screenshots never overwrite a file).
#include <cstdint>
#include <vector>

#include "engine/render/Offscreen.h"

namespace engine::render {

// The PNG of `image` (rows from the top, RGBA); empty when it cannot be
// encoded (no pixels, or fewer or more than its size says).
std::vector<std::uint8_t> encodePng(const Image& image);

}  // namespace engine::render
