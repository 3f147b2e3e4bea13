#pragma once
// The "Set neutral" button: a press stores the way the device is held now as
// the tilt's neutral (presentation::storeTiltNeutral), so tilt steering
// measures from there. Built into any area: the options card calls it for
// its Controls section, and the level shows one with its tilt controls.
#include <string>

#include <glm/vec2.hpp>

#include "engine/Object.h"
#include "engine/ui/Controls.h"

namespace scenes {

struct SetNeutralLook {
  std::string label = "Set neutral";
  glm::vec2 anchor{0.5f, 0.5f}, at{0, 0};  // Rect::anchorAt in `area`
  glm::vec2 size{340, 120};
  float fontSize = 40;
};

// Builds the button "SetNeutral" under `area` and returns it, bound.
engine::ui::Button& buildSetNeutralButton(engine::Object& area, const SetNeutralLook& look = {});

}  // namespace scenes
