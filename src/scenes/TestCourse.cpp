#include "scenes/TestCourse.h"

#include <string>

#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/Log.h"
#include "engine/physics/Collider.h"
#include "engine/vehicle/ChaseCamera.h"
#include "scenes/Garage.h"

namespace scenes {
namespace {

void staticBox(engine::World& w, engine::Object* parent, const std::string& name, engine::Vec3 at, engine::Vec3 size,
               const std::string& tag = "") {
  engine::Object& o = w.createObject(name, parent);
  o.transform().setPosition(at);
  o.setTag(tag);
  o.addComponent<engine::physics::Collider>().setBox(size);
}

int chosenCar(engine::World& w) {
  const int stored = core::Prefs(w.service<platform::PreferenceStore>()).get(core::keys::PlayerCar);
  if (stored >= 0 && stored < static_cast<int>(garageCars().size())) return stored;
  engine::Log::warning("PlayerCar holds " + std::to_string(stored) + ", which is no car of the garage; driving car 0");
  return 0;
}

}  // namespace

void buildTestCourse(engine::World& w) {
  engine::Object& course = w.createObject("TestCourse");
  staticBox(w, &course, "Ground", {0, -0.5f, 0}, {200, 1, 200});
  staticBox(w, &course, "KerbLeft", {-4, 0.075f, 20}, {0.3f, 0.15f, 30});
  staticBox(w, &course, "KerbRight", {4, 0.075f, 20}, {0.3f, 0.15f, 30});
  staticBox(w, &course, "Barrier", {8, 0.5f, 40}, {4, 1, 0.4f}, "Fuck");
  engine::Object& bay = w.createObject("Bay", &course);
  bay.transform().setPosition({0, 1, 45});
  auto& zone = bay.addComponent<engine::physics::Collider>();
  zone.setBox({3, 2, 5.5f});
  zone.setTrigger(true);

  engine::Object& start = w.createObject("StartPoint", &course);
  start.transform().setPosition({0, 0.05f, 0});

  const int chosen = chosenCar(w);
  engine::Object& cars = w.createObject("Cars");
  engine::Object* active = nullptr;
  for (int i = 0; i < static_cast<int>(garageCars().size()); ++i) {
    auto& car = makeGarageCar(w, &cars, i);
    car.object().setActive(i == chosen);
    if (i == chosen) {
      car.transform().setPosition(start.transform().position());
      active = &car.object();
    }
  }
  engine::Object& camera = w.createObject("Main Camera");
  camera.setTag("MainCamera");
  camera.addComponent<engine::vehicle::ChaseCamera>().setTarget(active);
}

}  // namespace scenes
