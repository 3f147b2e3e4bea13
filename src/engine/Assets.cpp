#include "engine/Assets.h"

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "engine/Log.h"

namespace engine {
namespace {

std::filesystem::path programDirectory() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

std::vector<std::filesystem::path> candidates() {
  std::vector<std::filesystem::path> out;
  if (const char* env = std::getenv("CURBSIDE_ASSETS"); env && *env) out.emplace_back(env);
  if (const std::filesystem::path dir = programDirectory(); !dir.empty()) {
    out.push_back(dir / "assets");
    out.push_back(dir / ".." / "share" / "curbside" / "assets");
  }
  out.emplace_back(CURBSIDE_SOURCE_ASSETS);
  return out;
}

}  // namespace

std::optional<std::filesystem::path> findAssetsDirectory() {
  std::string looked;
  for (const std::filesystem::path& dir : candidates()) {
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return std::filesystem::weakly_canonical(dir, ec);
    looked += (looked.empty() ? "" : ", ") + dir.string();
  }
  Log::error("cannot find the game's assets folder (looked in " + looked +
             "); set CURBSIDE_ASSETS to the folder that holds them");
  return std::nullopt;
}

std::filesystem::path assetPath(std::string_view relative) {
  static const std::optional<std::filesystem::path> dir = findAssetsDirectory();
  return dir ? *dir / relative : std::filesystem::path();
}

}  // namespace engine
