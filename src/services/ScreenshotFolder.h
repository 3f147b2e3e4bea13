#pragma once
// Where the window's screenshots go, as the desktop says pictures go:
//  1. $XDG_PICTURES_DIR, when it is an absolute path;
//  2. else the XDG_PICTURES_DIR line of user-dirs.dirs (in $XDG_CONFIG_HOME
//     when that is absolute, else in ~/.config), when its value is an
//     absolute path or one under "$HOME/". The file is only read, never run:
//     $HOME at the start is the one thing expanded, and a line of any other
//     shape is passed over;
//  3. else ~/Pictures.
// And what a screenshot is called: curbside-YYYYMMDD-HHMMSS.png, local time.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace services {

// The environment as getenv gives it: nullptr for a variable that is unset.
using Environment = std::function<const char*(const char*)>;

// The process's own environment.
Environment processEnvironment();

// The folder, not yet made; nullopt with the reason in `why` when no rule
// gives one (no usable HOME either).
std::optional<std::filesystem::path> screenshotFolder(const Environment& environment, std::string& why);

// The value of the XDG_PICTURES_DIR line of a user-dirs.dirs text, $HOME
// expanded with `home`; nullopt when the text has no such line or its value
// is not an absolute path or one under $HOME. The last such line counts, as
// the desktop's own reader takes it.
std::optional<std::filesystem::path> picturesLine(const std::string& userDirs, const std::string& home);

// "curbside-20260314-091502" for that moment in local time: the name of a
// screenshot before its ".png" (and before any "-2" a taken name needs).
std::string screenshotStem(std::chrono::system_clock::time_point when);

}  // namespace services
