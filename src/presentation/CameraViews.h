#pragma once
// The player's choice of camera view in a level: the chase view (the
// default), top-down and bumper, in that order. The choice is kept under
// core::options::CameraView, read when the level starts, and written at once
// when the player changes it, so it holds for the next level and after a
// restart. The level's view button (`viewButton`), the C key and the
// gamepad's north face button (Y) each move on to the next view, wrapping
// round: a key or the pad presses the very button while a tap could reach it
// (its object shown), so it runs what a tap runs, click and all.
// `viewLabel` (optional) shows the chosen view's name under the button.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Ref.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/CarViewCamera.h"

namespace engine {
struct InputState;
}

namespace presentation {

// The view after `view`, wrapping round; any value outside the views gives the chase view's successor.
int nextCameraView(int view);
// The camera's view for a stored choice (held to the views: anything else is the chase view).
engine::vehicle::CarView carViewOf(int choice);

class CameraViews : public engine::Behaviour {
 public:
  engine::Ref<engine::vehicle::CarViewCamera> viewCamera;
  engine::Ref<engine::ui::Button> viewButton;
  engine::Ref<engine::ui::Text> viewLabel;

  static void describe(engine::ClassBuilder<CameraViews>& c);

  // The next view, shown and kept.
  void CycleView();
  int currentView() const { return view_; }

  void onStart() override;
  void onUpdate() override;

 private:
  void show(int view);
  const engine::InputState* input_ = nullptr;
  int view_ = 0;
};

}  // namespace presentation
