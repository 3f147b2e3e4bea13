#pragma once
// The window's fullscreen choice kept across runs: F11 switches it, and the
// next start opens the window as F11 last left it. A run's --fullscreen or
// --windowed chooses that run's window without rewriting the kept choice; a
// press of F11 during such a run is the player's own choice again, and kept.
//
// The front end asks startFullscreen() once before the window opens and
// hands follow() the window's state after each frame: a bool compared with
// the last one, written to the store only when F11 changed it.
#include <optional>

#include "platform/PreferenceStore.h"

namespace host {

class KeptFullscreen {
 public:
  // `runOverride`: the command line's choice for this run, if it made one.
  KeptFullscreen(platform::PreferenceStore& store, std::optional<bool> runOverride);

  // Whether the window opens fullscreen.
  bool startFullscreen() const { return start_; }
  // The window's state now; keeps it when it changed since the last call
  // (or since the start).
  void follow(bool fullscreenNow);

 private:
  platform::PreferenceStore& store_;
  bool start_ = false;
  bool seen_ = false;
};

}  // namespace host
