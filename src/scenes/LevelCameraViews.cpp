/*
 * Adds switchable views to the level's main camera. The view camera joins the chase camera on one
 * object, a button goes on the play panel, and a chooser on its own object gets references to both
 * and to the button's label. The animator's play panel must already be set.
 */
#include "scenes/LevelCameraViews.h"

#include "engine/ClassInfo.h"
#include "engine/Object.h"
#include "engine/render/Camera.h"
#include "engine/vehicle/ChaseCamera.h"
#include "presentation/UIAnimatorGame.h"
#include "scenes/InterfaceKit.h"
#include "scenes/LevelInterface.h"

namespace scenes {
namespace {

using namespace interface_kit;

// Under the pause button at the top right, the same size: clear of the top
// band's chips and of the driving controls at the bottom.
constexpr glm::vec2 kButtonAt{-24, 130};
// The pause button runs from 12 to 112 down, so starting at 130 leaves a gap of 18.
constexpr glm::vec2 kButtonSize{100, 100};

}  // namespace

LevelCameraViews buildLevelCameraViews(engine::World& world, const LevelInterface& ui,
                                       const engine::Ref<engine::Camera>& celebration) {
  engine::Object* eye = world.findWithTag("MainCamera");
  // Checked before anything is added, so a throw leaves the world unchanged.
  if (!eye || !eye->getComponent<engine::vehicle::ChaseCamera>())
    throw engine::ProgrammerError(
        "buildLevelCameraViews: build the camera tagged MainCamera with its chase camera first");
  auto& camera = eye->addComponent<engine::vehicle::CarViewCamera>();
  // An empty ref leaves chaseWhile at its default.
  if (celebration) camera.chaseWhile = celebration->object().ref();

  engine::Object& playPanel = ui.animator->playPanel->object();
  engine::ui::Button& button =
      labelledButton(playPanel, "ViewButton", "", {palette::blue, 44, Icon::Camera}, {1, 0}, kButtonAt, kButtonSize);
  // Bound by name alone, as the chooser is only created further down.
  button.addBinding("Game_AudioManager.ButtonPressSoundEffects").addBinding("CameraViews.CycleView");
  engine::ui::Text& label = text(button.object(), "View", "", TextLook{.fontSize = 26, .color = palette::text},
                                 {0.5f, 1}, {0, 34}, {160, 32});

  auto& chooser = world.createObject("CameraViews").addComponent<presentation::CameraViews>();
  chooser.viewCamera = engine::refTo(camera);
  chooser.viewButton = engine::refTo(button);
  chooser.viewLabel = engine::refTo(label);
  return {engine::refTo(chooser), engine::refTo(camera), engine::refTo(button)};
}

}  // namespace scenes
