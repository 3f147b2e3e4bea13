#pragma once
// A line of words across the whole screen, above every scene: a canvas of its
// own, kept across scene loads, with a strip the full width at the top or the
// foot and room for two lines of text on it, hidden until its owner shows it.
// The store's save problems keep the foot; the screenshot's notice the top.
#include <glm/vec2.hpp>

#include "engine/Color.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/World.h"
#include "engine/ui/Text.h"

namespace scenes {

struct StatusBandLook {
  const char* name;  // the canvas object's
  float edge;        // 0 the top of the screen, 1 the foot
  engine::Color textColour;
  int sortOrder;  // canvases draw in increasing order: above the scenes' own
};

struct StatusBand {
  engine::Object& root;  // where the owner's behaviour goes
  engine::ObjectRef band;
  engine::Ref<engine::ui::Text> line;
};

StatusBand buildStatusBand(engine::World& world, const StatusBandLook& look);

}  // namespace scenes
