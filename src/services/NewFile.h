#pragma once
// Writing a file that must not replace one: the name is claimed with an
// exclusive create, so an existing file (another screenshot of the same
// second, a file of the player's own) is never overwritten; a taken name
// gets "-2", "-3", ... before its extension.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace services {

// Writes `bytes` to folder/stem+extension, or the first of stem-2, stem-3,
// ... (up to kMostNameTries) that is free. The path written, or nullopt with
// the reason in `why` (the folder cannot be written, the disk is full, every
// name is taken); a file that could not be written whole is removed.
inline constexpr int kMostNameTries = 1000;
std::optional<std::filesystem::path> writeNewFile(const std::filesystem::path& folder, const std::string& stem,
                                                  const std::string& extension, std::span<const std::uint8_t> bytes,
                                                  std::string& why);

}  // namespace services
