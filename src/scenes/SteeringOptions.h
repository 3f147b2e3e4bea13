#pragma once
// The steering choice as both scenes show it, wired to one Settings: the
// three modes as tappable tiles, in mode order (presentation/ControlModes.h),
// and the "show at start" box. The menu's settings card and the level's
// control panel differ only in sizes and words.
//
//   Steering | Buttons | Tilt   a tile per mode, named after its operation
//   |- Background             fills the tile: its Image's colour marks the choice
//   |                         (Settings::controls_BG), its Button takes a tap
//   |                         anywhere on the tile and calls the mode's operation
//   |- Icon                   the mode's picture, apart from the marking sprite
//   |- Option                 a badge at the top right: its Image's sprite marks
//   |                         the choice (Settings::controls)
//   `- Label                  WHEEL, BUTTONS, TILT
//
//   <row>                     the toggle (Settings::controlToggle); the whole row takes the tap
//   |- Box/Checkmark          shown while on
//   `- Label
#include <array>

#include <glm/vec2.hpp>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Controls.h"
#include "presentation/Settings.h"

namespace scenes {

// Sizes in reference pixels; the tiles sit side by side, centred under the
// parent's top centre.
struct SteeringTilesLook {
  glm::vec2 tile;  // each tile
  float gap;       // between two tiles
  float top;       // the tiles' top edge, down from the parent's top
  float iconSide;  // the mode's picture
  float labelSize;
};

// Builds the tiles under `parent`, puts their options and backgrounds in
// `settings` (replacing what it held), and binds each tile to its mode's
// operation on `settings`. Every tile starts marked inactive until
// ControlChecker marks the stored choice. The Buttons in mode order.
std::array<engine::Ref<engine::ui::Button>, 3> buildSteeringTiles(engine::Object& parent,
                                                                  presentation::Settings& settings,
                                                                  const SteeringTilesLook& look);

struct ShowAtStartLook {
  const char* label;
  glm::vec2 anchor, at, size;  // the row (Rect::anchorAt); its box is as tall as the row allows
  float labelSize;
};

// Builds the row "ShowAtStart" under `parent` as `settings.controlToggle`. It
// opens showing the stored ShowControl (on for 1) and only then is bound to
// ToggleForActivation on `settings`, so building writes nothing.
engine::ui::Toggle& buildShowAtStartToggle(engine::Object& parent, presentation::Settings& settings,
                                           const ShowAtStartLook& look);

}  // namespace scenes
