#pragma once
// The guide lines: while the player drives, two lines on the ground the
// car's width apart, ahead of the front bumper (behind the rear one when
// reversing), bending with the front wheels' angle as GuidePath.h traces it,
// with dashes across them at 0.5 m, 1 m and 3 m and those words beside the
// dashes. The builder makes the pieces once, coloured by their distance;
// each frame only moves them, so drawing the guides allocates nothing.
// Hidden when not driving or with the option off (read at start-up and by
// ReadOptions, never per frame).
#include <optional>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/ui/Rect.h"
#include "level/DrivingWatch.h"
#include "level/GuidePath.h"

namespace level {

class GuideLines : public engine::Behaviour {
 public:
  static void describe(engine::ClassBuilder<GuideLines>& c);

  // Everything drawn on the ground sits under `path`, shown and hidden as one.
  engine::ObjectRef path;
  // Each line's pieces from the bumper outwards, of equal length (thin boxes).
  std::vector<engine::ObjectRef> leftLine, rightLine;
  // One dash across the path per mark of kGuideMarks, nearest first.
  std::vector<engine::ObjectRef> dashes;
  // The words of each mark on the canvas ("0.5 m", "1 m", "3 m"), beside an
  // end of its dash (the middle one's left, the others' right); and the
  // canvas they are laid out on.
  std::vector<engine::Ref<engine::ui::Rect>> labels;
  engine::Ref<engine::ui::Canvas> canvas;
  // The driving controls' panel: the guides show while it is up.
  engine::ObjectRef drivingControls;

  // Takes the option from the store again (after the player changed it).
  void ReadOptions();
  bool shown() const { return shown_; }

  void onStart() override;
  void onLateUpdate() override;

 private:
  void show(bool shown);
  void placeLine(const std::vector<engine::ObjectRef>& pieces, const engine::Transform& car, const GuideCar& size,
                 float steer, bool reversing, GuideSide side);
  void placeMarks(const engine::Transform& car, const GuideCar& size, float steer, bool reversing);

  // What the pieces were last laid for: a car standing still under a still
  // camera (to within what a frame could show) leaves them, and the frame
  // where only changes are redrawn, as they are.
  struct LaidFor {
    engine::Vec3 carAt{0}, eyeAt{0};
    engine::Quat carTurn{1, 0, 0, 0}, eyeTurn{1, 0, 0, 0};
    float steer = 0;
    bool reversing = false;
    bool near(const LaidFor& other) const;
  };

  DrivingWatch watch_;
  std::optional<LaidFor> laidFor_;
  bool on_ = true;
  bool shown_ = true;  // as built; the first frame settles it
};

}  // namespace level
