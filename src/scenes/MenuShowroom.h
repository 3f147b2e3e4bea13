#pragma once
// The menu's showroom round the garage cars: a dark studio floor that fades
// into the distance, a turntable under the car, the sun and the ambient light
// of a lit stand, and the main camera on a rig that flies between the three
// menu views (main menu, garage close on the car, level selection).
//
// Everything hangs under a root "ShowroomStage" placed on the cars' root.
// The rig: "CameraPivot" at the stand's centre, orbiting the cars' root slowly
// (Camera_Rotate), holds "CameraRig" (the Animator with the four views' moves
// and the AnimationController), which holds "Main Camera". The turntable
// and the cars' root turn together by the garage's per-frame step (Garage),
// so the car shown turns on its stand; with no active car, nothing turns.
#include <memory>

#include "engine/Color.h"
#include "engine/Math.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/Camera.h"
#include "presentation/AnimationController.h"

namespace engine {
class World;
class Object;
}  // namespace engine

namespace scenes {

// The studio's colour, behind everything the menu shows: also the colour of
// the window's first frame, drawn before the menu is built.
inline constexpr engine::Color kStudioColor = engine::Color::bytes(22, 26, 34);

// A view of the rig: where the camera stands and the point it looks at, in
// the cars' root's frame.
struct ShowroomView {
  engine::Vec3 eye;
  engine::Vec3 lookAt;
};
struct ShowroomViews {
  ShowroomView main, garage, levels;
};
const ShowroomViews& showroomViews();

// The rig's controller: the four parameters "main", "grg", "level",
// "lvlgrg", the four moves and a resting "MainMenu" state it begins in.
std::shared_ptr<const engine::AnimatorController> showroomCameraMoves();

// What the menu scene wires: the animator and controller for the buttons,
// the camera for the interface and the tests.
struct Showroom {
  engine::Animator& animator;
  presentation::AnimationController& controller;
  engine::Camera& camera;
};

// Builds the showroom round `carsRoot` (the object holding the garage cars,
// the first active child being the car shown at start).
Showroom buildShowroom(engine::World& world, engine::Object& carsRoot);

}  // namespace scenes
