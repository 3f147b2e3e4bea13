/*
 * Writes the screenshots due in the current frame by comparing each requested frame number with
 * the world's, and remembers whether one failed.
 */
#include "sim/ScheduledScreenshots.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/render/Offscreen.h"
#include "engine/ui/UiDrawList.h"

namespace sim {

ShotWriter offscreenPngWriter(int width, int height) {
  return [width, height](engine::World& world, const ScheduledScreenshot& shot, std::string& error) {
    return engine::render::writeScreenshot(world, world.findService<const engine::UiDrawList>(), shot.file, width,
                                           height, error);
  };
}

void ScheduledScreenshots::render(engine::World& world) {
  const std::int64_t frame = world.time().frame;  // frames are numbered from 1, as on the command line
  for (const ScheduledScreenshot& shot : shots_) {
    // Several shots may name the same frame, and each is written.
    if (shot.frame != frame) continue;
    std::string error;
    if (!write_(world, shot, error)) {
      engine::Log::error("screenshot of frame " + std::to_string(shot.frame) + " not written: " + error);
      // Stays set once a shot fails, while the remaining shots are still tried.
      failed_ = true;
    }
  }
}

}  // namespace sim
