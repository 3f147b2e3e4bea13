#include "scenes/MenuShowroom.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/Color.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "presentation/Camera_Rotate.h"
#include "presentation/Garage.h"

namespace scenes {

namespace {

using engine::Color;
using engine::Vec3;

// The studio: a dark floor and backdrop that the fog melts together, so the
// stand reads as lit and the room beyond it as deep.
const Color kStudio = kStudioColor;
const Color kFloor = Color::bytes(58, 62, 72);
const Color kTurntable = Color::bytes(150, 156, 168);
const Color kTurntableRim = Color::bytes(232, 176, 40);
const Color kLampPanel = Color::bytes(250, 250, 255);

constexpr float kTurntableRadius = 3.4f;  // m: room for the longest car
constexpr float kTurntableHeight = 0.08f;
constexpr float kMoveSeconds = 2.0f;  // a move's length at speed 1; the buttons play it at half

const ShowroomViews kViews{
    // Main menu: three-quarter front, standing back, the car to the middle.
    .main = {{6.2f, 2.4f, 7.4f}, {0, 0.7f, 0}},
    // Garage: close on the car's flank, low, as a buyer looks.
    .garage = {{3.0f, 1.3f, 3.6f}, {0, 0.55f, 0}},
    // Level selection: high behind the car, the stand small under the menu.
    .levels = {{-4.0f, 9.0f, -10.0f}, {0, 0.3f, 0}},
};

// The Euler angles (degrees) of a camera at `eye` looking at `target`
// (its +Z along the line, no roll).
Vec3 lookEuler(const ShowroomView& view) {
  const Vec3 d = glm::normalize(view.lookAt - view.eye);
  return {glm::degrees(std::asin(-d.y)), glm::degrees(std::atan2(d.x, d.z)), 0};
}

// A move from one view to another, through a point lifted above the middle
// of the straight line so the camera arcs over rather than through the car.
engine::AnimationState move(std::string name, const ShowroomView& from, const ShowroomView& to) {
  const ShowroomView middle{(from.eye + to.eye) * 0.5f + Vec3{0, 1.5f, 0}, (from.lookAt + to.lookAt) * 0.5f};
  engine::AnimationState s;
  s.name = std::move(name);
  const std::array<float, 3> times{0, kMoveSeconds * 0.5f, kMoveSeconds};
  const std::array<const ShowroomView*, 3> views{&from, &middle, &to};
  for (std::size_t i = 0; i < views.size(); ++i) {
    s.position.push_back({times[i], views[i]->eye});
    s.rotation.push_back({times[i], lookEuler(*views[i])});
  }
  s.interpolation = engine::Interpolation::Smooth;
  s.end = engine::EndMode::Hold;
  return s;
}

engine::MeshRenderer& mesh(engine::World& world, engine::Object& parent, const char* name, engine::MeshShape shape,
                           Vec3 at, Vec3 scale, Color color) {
  engine::Object& o = world.createObject(name, &parent);
  o.transform().setLocalPosition(at);
  o.transform().setLocalScale(scale);
  return o.addComponent<engine::MeshRenderer>(shape, engine::Material::make(color, name));
}

void buildRoom(engine::World& world, engine::Object& carsRoot) {
  engine::Object& room = world.createObject("ShowroomRoom", &carsRoot);
  // The floor's top 6 cm under the turntable's, below the rim's top too, so
  // neither flickers into the other.
  // Nothing lies under the floor to take its shadow: it stays out of the shadow pass.
  mesh(world, room, "Floor", engine::MeshShape::Box, {0, -0.06f - 0.1f, 0}, {80, 0.2f, 80}, kFloor).castShadows = false;
  mesh(world, room, "Backdrop", engine::MeshShape::Box, {0, 6, 22}, {60, 14, 0.4f}, kStudio);
  // Lamp panels hung high over the stand: the light's visible source.
  constexpr std::array<float, 3> lampX{-4.5f, 0, 4.5f};
  // They glow rather than block the sun: no shadow of theirs lands on the floor.
  for (std::size_t i = 0; i < lampX.size(); ++i)
    mesh(world, room, ("Lamp" + std::to_string(i)).c_str(), engine::MeshShape::Box, {lampX[i], 7.5f, 1.5f},
         {2.6f, 0.08f, 0.9f}, kLampPanel)
        .castShadows = false;
}

// The turntable under the car, with a rim and two stripes so its turn shows.
engine::Object& buildTurntable(engine::World& world, engine::Object& carsRoot) {
  engine::Object& table = world.createObject("Turntable", &carsRoot);
  mesh(world, table, "Rim", engine::MeshShape::Cylinder, {0, -kTurntableHeight * 0.5f - 0.01f, 0},
       {kTurntableRadius * 2 + 0.3f, kTurntableHeight - 0.02f, kTurntableRadius * 2 + 0.3f}, kTurntableRim);
  mesh(world, table, "Disc", engine::MeshShape::Cylinder, {0, -kTurntableHeight * 0.5f, 0},
       {kTurntableRadius * 2, kTurntableHeight, kTurntableRadius * 2}, kTurntable);
  mesh(world, table, "Stripe", engine::MeshShape::Box, {0, -0.005f, 0}, {0.18f, 0.012f, kTurntableRadius * 1.9f},
       kTurntableRim);
  return table;
}

void buildLights(engine::World& world, engine::Object& carsRoot) {
  engine::Object& sun = world.createObject("ShowroomLight", &carsRoot);
  // From high in front and to one side: the car's face and flank lit, its
  // shadow falling back onto the turntable.
  sun.transform().setLocalEuler({58, 205, 0});
  auto& light = sun.addComponent<engine::Light>();
  light.color = Color::bytes(255, 248, 236);
  light.intensity = 1.05f;
  light.ambient = Color::bytes(70, 76, 92);
  light.shadowDistance = 30;
  light.shadowStrength = 0.75f;
}

}  // namespace

const ShowroomViews& showroomViews() { return kViews; }

std::shared_ptr<const engine::AnimatorController> showroomCameraMoves() {
  auto c = std::make_shared<engine::AnimatorController>();
  for (const char* parameter : {"main", "grg", "level", "lvlgrg"}) c->addBool(parameter);
  engine::AnimationState rest;
  rest.name = "MainMenu";
  rest.position = {{0, kViews.main.eye}};
  rest.rotation = {{0, lookEuler(kViews.main)}};
  c->addState(rest);
  c->addState(move("MainToGarage", kViews.main, kViews.garage));
  c->addState(move("GarageToMain", kViews.garage, kViews.main));
  c->addState(move("GarageToLevels", kViews.garage, kViews.levels));
  c->addState(move("LevelsToGarage", kViews.levels, kViews.garage));
  c->setDefaultState("MainMenu");
  return c;
}

Showroom buildShowroom(engine::World& world, engine::Object& carsRoot) {
  // The stand sits beside the cars rather than among them, so the cars'
  // root keeps only cars; it stands where the root stands.
  engine::Object& stage = world.createObject("ShowroomStage");
  stage.transform().setPosition(carsRoot.transform().position());
  stage.transform().setRotation(carsRoot.transform().rotation());
  buildRoom(world, stage);
  engine::Object& table = buildTurntable(world, stage);
  buildLights(world, stage);

  // The turntable carries the cars: the disc and the cars' root each turn
  // by the garage's step about the car shown at start, so the car turns with
  // the disc under it. A car shown later stands on the same spot.
  engine::Object* shown = nullptr;
  for (engine::Object* car : carsRoot.children())
    if (car->activeSelf()) {
      shown = car;
      break;
    }
  if (shown)
    for (engine::Object* turning : {&table, &carsRoot})
      turning->addComponent<presentation::Garage>().playerCar = shown->ref();

  engine::Object& pivot = world.createObject("CameraPivot", &stage);
  pivot.addComponent<presentation::Camera_Rotate>().Target = carsRoot.ref();
  engine::Object& rig = world.createObject("CameraRig", &pivot);
  auto& animator = rig.addComponent<engine::Animator>();
  animator.setController(showroomCameraMoves());
  rig.transform().setLocalPosition(kViews.main.eye);
  rig.transform().setLocalEuler(lookEuler(kViews.main));
  auto& controller = rig.addComponent<presentation::AnimationController>();
  controller.garageAnimator = animator.refAs(&animator);

  engine::Object& eye = world.createObject("Main Camera", &rig);
  eye.setTag("MainCamera");
  auto& camera = eye.addComponent<engine::Camera>();
  camera.fieldOfView = 50;
  camera.skyColor = kStudio;
  camera.fog.enabled = true;
  camera.fog.color = kStudio;
  camera.fog.start = 14;
  camera.fog.end = 42;
  return {animator, controller, camera};
}

}  // namespace scenes
