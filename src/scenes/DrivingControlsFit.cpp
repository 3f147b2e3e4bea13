#include "scenes/DrivingControlsFit.h"

#include "engine/World.h"
#include "presentation/DrivingControlOptions.h"
#include "presentation/DrivingControlsShown.h"
#include "scenes/TiltNeutralButton.h"

namespace scenes {

void fitDrivingControlsToPlayer(engine::vehicle::OnScreenControls& controls, engine::ui::Canvas& canvas,
                                float keepClearWidth) {
  engine::Object& root = controls.object();
  auto& group = root.addComponent<engine::ui::OpacityGroup>();

  engine::Object& tilt = root.world().createObject("TiltControls", &root);
  tilt.addComponent<engine::ui::Rect>().stretch();
  // Built at its design size in the bottom left corner; the options place it.
  engine::ui::Button& neutral =
      buildSetNeutralButton(tilt, {.label = "SET NEUTRAL", .anchor = {0, 1}, .at = {70, -60}, .size = {340, 120}});
  tilt.setActive(false);

  // On the canvas, which is always active: the level's tilt options reach
  // the car at the level's start, and the controls are placed before the
  // play panel first shows them.
  auto& options = canvas.object().addComponent<presentation::DrivingControlOptions>();
  options.controls = engine::refTo(controls);
  options.canvas = engine::refTo(canvas);
  options.tiltNeutral = engine::refTo(*neutral.object().getComponent<engine::ui::Rect>());
  options.keepClearWidth = keepClearWidth;

  auto& shown = root.addComponent<presentation::DrivingControlsShown>();
  shown.group = engine::refTo(group);
  shown.tiltControls = tilt.ref();
}

}  // namespace scenes
