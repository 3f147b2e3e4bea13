#pragma once
// The player's options for the level's on-screen driving controls, read when
// the level starts: their size and the mirrored layout (see
// presentation/ControlLayout.h), and the tilt's neutral, dead zone and
// sensitivity, handed to the car. It sits on the canvas, which is always
// active, so both are done before the play panel first shows the controls.
// It places the controls at once and again
// whenever the window's size or its screen's density changes (a resize, a
// move to another display); on other frames it only compares those numbers.
#include <array>

#include <glm/vec2.hpp>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Ref.h"
#include "engine/ui/Rect.h"
#include "engine/vehicle/OnScreenControls.h"
#include "presentation/ControlLayout.h"

namespace presentation {

class DrivingControlOptions : public engine::Behaviour {
 public:
  static void describe(engine::ClassBuilder<DrivingControlOptions>& c);

  engine::Ref<engine::vehicle::OnScreenControls> controls;
  engine::Ref<engine::ui::Canvas> canvas;     // the canvas the controls are laid out on
  engine::Ref<engine::ui::Rect> tiltNeutral;  // the level's "Set neutral" button; may be empty
  float keepClearWidth = 0;                   // reference pixels left free at the bottom centre
  // Read from the store at the start; the options are kept there.
  float controlSize = 1;
  bool mirroredLayout = false;

  void onStart() override;
  void onUpdate() override;
  // Places every control for this screen and these options.
  void PlaceControls();

 private:
  struct Built {
    glm::vec2 size{0, 0};
    float labelSize = 0;  // the pedal's label, 0 for none
  };
  std::array<Built, kDrivingControlCount> built_{};
  bool measured_ = false;
  glm::vec2 placedFor_{-1, -1};
  float placedDpi_ = -1;
};

}  // namespace presentation
