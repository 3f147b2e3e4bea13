#pragma once
// The settings card's Controls section (Canvas/SettingsPanel/Controls): the
// three steering options under its "STEERING" heading, and "Show controls at
// start" beneath them, all wired to the menu's Settings (scenes/SteeringOptions.h).
// The menu controller's start-up marks the stored choice through
// Settings::Instance, which is this Settings.
#include "engine/Object.h"
#include "presentation/Settings.h"

namespace scenes {

// Fills `area` (690x460 reference px, its heading along the top 60) and hands
// `settings` the new options, backgrounds and toggle.
void buildMenuControlSettings(engine::Object& area, presentation::Settings& settings);

}  // namespace scenes
