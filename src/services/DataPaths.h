#pragma once
// Where the game keeps its files, following the XDG base-directory rules:
// saved data (preferences) under the data folder, logs and crash notes under
// the state folder.
#include <filesystem>

namespace services {

// $XDG_DATA_HOME/curbside when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/curbside.
std::filesystem::path dataDirectory();
// $XDG_STATE_HOME/curbside when XDG_STATE_HOME is an absolute path, else
// $HOME/.local/state/curbside.
std::filesystem::path stateDirectory();
// dataDirectory()/prefs.sqlite3
std::filesystem::path defaultPreferencesPath();

}  // namespace services
