/*
 * Places the steering tiles and the start toggle in one section: the tiles end at 74 + 236 = 310,
 * the toggle begins at 334.
 */
#include "scenes/MenuControlSettings.h"

#include "scenes/SteeringOptions.h"

namespace scenes {

void buildMenuControlSettings(engine::Object& area, presentation::Settings& settings) {
  buildSteeringTiles(area, settings, {.tile = {196, 236}, .gap = 24, .top = 74, .iconSide = 112, .labelSize = 32});
  buildShowAtStartToggle(
      area, settings,
      {.label = "Show controls at start", .anchor = {0, 0}, .at = {46, 334}, .size = {600, 96}, .labelSize = 34});
}

}  // namespace scenes
