#pragma once
// The steering choice: three options (wheel, buttons, tilt) in mode order,
// each an option image and a background image, the chosen one marked with
// `activeSprite` on a green background and the others with `inActiveSprite`
// on red. Choosing stores ControlSelected at once; in the level scene it also
// sets the vehicle controller's two steering flags (presentation/ControlModes.h
// is the one table of both). The toggle stores ShowControl: whether the level
// brings its control panel in at start.
//
// One Settings serves the menu's settings panel and is kept across scene
// loads; the menu hands it the lists of each new settings panel, so that
// Instance always marks the options on screen. The level's control panel has
// a Settings of its own (ownPanelOnly), which marks the stored choice at its
// start-up and which Instance passes by. The audio switches use the same two
// sprites and colours (showOption).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ClassWide.h"
#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/ui/Controls.h"
#include "engine/ui/UiDrawList.h"

namespace presentation {

class Settings : public engine::Behaviour {
 public:
  static constexpr engine::Color kActiveColor{0, 1, 0, 1};    // pure green
  static constexpr engine::Color kInactiveColor{1, 0, 0, 1};  // pure red

  static void describe(engine::ClassBuilder<Settings>& c);

  // The slot's Settings, or, once that one is gone, the first Settings of the
  // loaded scenes (an active one if any) that is not a panel's own, which is
  // then kept across scene loads. Null when there is none.
  static Settings* Instance(engine::World& world);

  engine::Ref<engine::ui::Toggle> controlToggle;
  std::vector<engine::ObjectRef> controls;     // option objects, by mode value; each with an Image
  std::vector<engine::ObjectRef> controls_BG;  // their backgrounds, in the same order; each with an Image
  std::shared_ptr<const engine::UiTexture> activeSprite, inActiveSprite;
  std::int32_t controlnumber = 0;  // the mode ControlChecker last restored
  // Set on the level control panel's Settings, which serves its own buttons
  // only: Instance neither finds nor keeps it, so the menu never inherits a
  // level's panel as its kept object.
  bool ownPanelOnly = false;

  void ControlChecker();
  void Steering();
  void Buttons();
  void Tilt();
  void ToggleForActivation();

  // Shows an option (or an audio switch) as active or not: the sprite on the
  // face's Image, the colour on the background's. A missing object or Image
  // is logged as an error naming it.
  void showOption(const engine::ObjectRef& face, const engine::ObjectRef& background, bool active) const;

  void onStart() override;

 private:
  void markAllInactive() const;
  void markActive(std::int32_t mode) const;  // nothing for a mode with no option
  void select(std::int32_t mode);            // Steering, Buttons, Tilt: a row of the table
  inline static engine::InstanceSlot<Settings> _instance;
};

}  // namespace presentation
