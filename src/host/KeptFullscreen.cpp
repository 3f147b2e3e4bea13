/*
 * Settles the window's opening state once and stores later changes; seeding the last-seen state
 * with it keeps a run's override from being written back.
 */
#include "host/KeptFullscreen.h"

#include "core/PlayerOptions.h"

namespace host {

KeptFullscreen::KeptFullscreen(platform::PreferenceStore& store, std::optional<bool> runOverride)
    : store_(store), start_(runOverride.value_or(core::readToggle(store, core::options::Fullscreen))), seen_(start_) {}

void KeptFullscreen::follow(bool fullscreenNow) {
  if (fullscreenNow == seen_) return;
  seen_ = fullscreenNow;
  core::writeToggle(store_, core::options::Fullscreen, fullscreenNow);
}

}  // namespace host
