#pragma once
// The game's own house ads, drawn with the game's interface pieces (a car of
// rounded boxes on a card, the game's name and a line of invitation) and
// rendered headless into PNGs: three icons (houseIcon1..3.png, 256x256) and
// two full-screen pictures (houseFull1..2.png, 1280x720). The menu scene
// shows them through its OfflineAdDealer.
#include <filesystem>
#include <string>

namespace tools {

// Writes every picture into `folder` (made if need be). False with the
// reason (no EGL context, a file that cannot be written); `written` counts
// those done before.
bool writeHouseAds(const std::filesystem::path& folder, int& written, std::string& error);

}  // namespace tools
