#pragma once
// A spinner: every frame `targetRotation` falls by half a degree and the
// element is set to stand at that angle about the axis facing the viewer
// (z), whatever it was turned to before (x and y come back to 0). Counted in
// frames, so a spinner keeps turning while the game is paused.
//
// The angle is never wrapped: it keeps falling below 0 and below -360.
// Interface elements are drawn from their Rect, not their transform, so on
// an element the Rect's rotation is set too, such that the element stands at
// the angle on screen whatever its parent rects are turned to. The game's z
// turns +X towards +Y, counter-clockwise as the viewer sees it, and a Rect's
// rotation turns clockwise on screen: the Rect gets the angle negated, and a
// falling angle turns the spinner clockwise.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"

namespace presentation {

class CircleRotator : public engine::Behaviour {
 public:
  static constexpr float kDegreesPerFrame = 0.5f;

  float targetRotation = 0;

  static void describe(engine::ClassBuilder<CircleRotator>& c);
  void onUpdate() override;
};

}  // namespace presentation
