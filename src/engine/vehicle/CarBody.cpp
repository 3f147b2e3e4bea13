#include "engine/vehicle/CarBody.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace engine::vehicle {

VehicleController& makeCarBody(Object& car, const CarTuning& t) {
  const float comHeight = t.centerOfMassHeight;
  car.addComponent<physics::Collider>().setBox({t.width, t.height, t.length}, {0, comHeight + t.chassisRaise, 0});
  auto& body = car.addComponent<physics::RigidBody>();
  body.mass = t.mass;
  body.centerOfMassOffset = {0, comHeight, 0};
  body.neverSleeps = true;
  body.friction = 0.5f;
  auto& controller = car.addComponent<VehicleController>();
  controller.tuning = t;
  return controller;
}

}  // namespace engine::vehicle
