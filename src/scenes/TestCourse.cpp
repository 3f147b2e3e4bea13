/*
 * Builds a small driving level entirely in code: ground, kerbs, a barrier and a marked bay with a
 * trigger, then the garage cars, the light, a chase camera and the on-screen controls. The stored
 * car choice decides which car is active. Order matters in two places: the start point exists
 * before the cars because the chosen one is moved to it, and the cars exist before the camera
 * because it takes the active one as its target.
 */
#include "scenes/TestCourse.h"

#include <string>

#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Rect.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/OnScreenControls.h"
#include "scenes/Garage.h"

namespace scenes {
namespace {

using engine::Color;

void staticBox(engine::World& w, engine::Object* parent, const std::string& name, engine::Vec3 at, engine::Vec3 size,
               Color color, const std::string& tag = "") {
  engine::Object& o = w.createObject(name, parent);
  o.transform().setPosition(at);
  o.setTag(tag);
  // The size is given twice, to the collider and to the scale of the Look child. The object that
  // holds the collider and the tag keeps its own scale.
  o.addComponent<engine::physics::Collider>().setBox(size);
  engine::Object& look = w.createObject("Look", &o);
  look.transform().setLocalScale(size);
  look.addComponent<engine::MeshRenderer>(engine::MeshShape::Box, engine::Material::make(color));
}

// A painted line on the asphalt: seen, not felt.
void line(engine::World& w, engine::Object* parent, engine::Vec3 at, engine::Vec3 size) {
  engine::Object& o = w.createObject("Line", parent);
  o.transform().setPosition(at);
  o.transform().setLocalScale(size);
  auto& r = o.addComponent<engine::MeshRenderer>(engine::MeshShape::Box, engine::Material::make(Color::bytes(240, 240, 235)));
  r.castShadows = false;
}

int chosenCar(engine::World& w) {
  const int stored = core::Prefs(w.service<platform::PreferenceStore>()).get(core::keys::PlayerCar);
  // The stored number is used as an index, so a negative value or one past the last car falls back
  // to car 0 with a warning. With 3 cars, 0 to 2 pass and 3 does not.
  if (stored >= 0 && stored < static_cast<int>(garageCars().size())) return stored;
  engine::Log::warning("PlayerCar holds " + std::to_string(stored) + ", which is no car of the garage; driving car 0");
  return 0;
}

}  // namespace

void buildTestCourse(engine::World& w) {
  engine::Object& course = w.createObject("TestCourse");
  // A height of 1 centred at -0.5 puts the top face at y = 0, the level the other pieces are
  // placed from: a kerb 0.15 high is centred at 0.075 to stand on it.
  staticBox(w, &course, "Ground", {0, -0.5f, 0}, {200, 1, 200}, Color::bytes(78, 82, 88));
  staticBox(w, &course, "KerbLeft", {-4, 0.075f, 20}, {0.3f, 0.15f, 30}, Color::bytes(210, 210, 205));
  staticBox(w, &course, "KerbRight", {4, 0.075f, 20}, {0.3f, 0.15f, 30}, Color::bytes(210, 210, 205));
  staticBox(w, &course, "Barrier", {8, 0.5f, 40}, {4, 1, 0.4f}, Color::bytes(230, 120, 30), "Fuck");
  for (float x : {-1.6f, 1.6f}) line(w, &course, {x, 0.005f, 45}, {0.12f, 0.01f, 5.5f});
  line(w, &course, {0, 0.005f, 47.75f}, {3.3f, 0.01f, 0.12f});
  engine::Object& bay = w.createObject("Bay", &course);
  bay.transform().setPosition({0, 1, 45});
  auto& zone = bay.addComponent<engine::physics::Collider>();
  // Matches the painted lines: 5.5 long round z = 45 runs from 42.25 to 47.75, where the end line
  // lies, and 3 wide reaches 1.5 each side, just inside the side lines at 1.6. Centred at y = 1,
  // it stands on the ground.
  zone.setBox({3, 2, 5.5f});
  zone.setTrigger(true);

  engine::Object& start = w.createObject("StartPoint", &course);
  start.transform().setPosition({0, 0.05f, 0});

  const int chosen = chosenCar(w);
  engine::Object& cars = w.createObject("Cars");
  engine::Object* active = nullptr;
  for (int i = 0; i < static_cast<int>(garageCars().size()); ++i) {
    auto& car = makeGarageCar(w, &cars, i);
    // Every garage car is created, but only the chosen one is left active and moved to the start.
    car.object().setActive(i == chosen);
    if (i == chosen) {
      car.transform().setPosition(start.transform().position());
      active = &car.object();
    }
  }
  engine::Object& sun = w.createObject("Sun");
  sun.transform().setLocalEuler({55, 35, 0});
  sun.addComponent<engine::Light>();

  engine::Object& camera = w.createObject("Main Camera");
  camera.setTag("MainCamera");
  camera.addComponent<engine::Camera>();
  // The index from chosenCar matches one car in the loop, so the target is null only when the
  // garage has no cars.
  camera.addComponent<engine::vehicle::ChaseCamera>().setTarget(active);

  engine::Object& canvas = w.createObject("Canvas");
  canvas.addComponent<engine::ui::Canvas>();
  canvas.addComponent<engine::ui::Rect>();
  engine::vehicle::OnScreenControls::build(canvas);
}

}  // namespace scenes
