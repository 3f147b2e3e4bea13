#pragma once
// The level's camera views (presentation/CameraViews.h): the other views on
// the camera tagged "MainCamera" beside its chase camera, the chooser
// "CameraViews", and its button on the play panel, under the pause button:
//   Canvas/PlayPanel/ViewButton        a camera icon, bound to CameraViews.CycleView (with its click)
//   Canvas/PlayPanel/ViewButton/View   the chosen view's name under the icon
// The fireworks camera of a won level (`celebration`) brings the chase view
// back while it shows, so the celebration looks as it always has.
#include "engine/Ref.h"
#include "engine/World.h"
#include "engine/ui/Controls.h"
#include "presentation/CameraViews.h"

namespace engine {
class Camera;
}

namespace scenes {

struct LevelInterface;

struct LevelCameraViews {
  engine::Ref<presentation::CameraViews> chooser;
  engine::Ref<engine::vehicle::CarViewCamera> camera;
  engine::Ref<engine::ui::Button> button;
};

// Call after the camera, the fireworks camera and the interface are built.
// Throws ProgrammerError if there is no camera tagged MainCamera with a chase camera.
LevelCameraViews buildLevelCameraViews(engine::World& world, const LevelInterface& ui,
                                       const engine::Ref<engine::Camera>& celebration);

}  // namespace scenes
