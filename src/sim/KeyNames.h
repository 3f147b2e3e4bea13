#pragma once
// The keyboard keys a headless run can press, by the names SDL gives them
// (SDL_GetKeyName), so that `--key 5:Escape` reads as the key a player
// presses. The simulator does not start SDL; the names are kept here as data.
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/InputState.h"

namespace sim {

// The game's key for an SDL key name, matched without regard to case as SDL
// matches them ("Return", "return"); nullopt for a name the game does not read.
std::optional<engine::Key> keyNamed(std::string_view name);
// The names keyNamed knows, comma-separated, for a message.
std::string keyNames();

}  // namespace sim
