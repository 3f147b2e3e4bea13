#pragma once
// A level's thumbnail for the menu's level buttons: the level alone in a
// world with a sun, seen from straight above by a camera high over the middle
// of its ground, framing every ground box, the long side of the level along
// the long side of the picture. Rendered headless (engine::render::writeScreenshot).
#include <filesystem>
#include <string>

#include "level/LevelFile.h"

namespace tools {

// False with the reason (no EGL context, a file that cannot be written).
bool writeThumbnail(const level::LevelFile& file, const std::filesystem::path& png, int width, int height,
                    std::string& error);

}  // namespace tools
