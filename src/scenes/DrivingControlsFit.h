#pragma once
// Fits the level's on-screen driving controls to the player: sized in
// millimetres of the screen and mirrored as the options say
// (presentation::DrivingControlOptions), hidden while the keyboard or a
// gamepad drives and shown at a touch (presentation::DrivingControlsShown,
// through an opacity group on the controls' root), and, while tilt steers, a
// "Set neutral" button where the steering would be.
//
//   Canvas                     + DrivingControlOptions
//   ...
//   DrivingControls            OnScreenControls, OpacityGroup, DrivingControlsShown
//   `- TiltControls            shown only while tilt steers
//       `- SetNeutral          scenes/TiltNeutralButton.h
#include "engine/ui/Rect.h"
#include "engine/vehicle/OnScreenControls.h"

namespace scenes {

// `canvas` is the one the controls are laid out on; `keepClearWidth` the
// reference pixels at the bottom centre they leave free (the parking meter).
void fitDrivingControlsToPlayer(engine::vehicle::OnScreenControls& controls, engine::ui::Canvas& canvas,
                                float keepClearWidth);

}  // namespace scenes
