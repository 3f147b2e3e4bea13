#pragma once
// Where the game's content lives. Both programs find assets/ from any working
// directory: $CURBSIDE_ASSETS if it names a folder, else assets/ beside the
// program or in ../share/curbside/ (an installed game), else the source tree
// the program was built from.
#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// The assets folder, or nothing (with an error line saying where it looked).
std::optional<std::filesystem::path> findAssetsDirectory();
// A file inside the assets folder; empty when there is no assets folder.
std::filesystem::path assetPath(std::string_view relative);

}  // namespace engine
