#include "engine/vehicle/CarBody.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace engine::vehicle {

VehicleController& makeCarBody(Object& car, const CarTuning& t) {
  const float comHeight = t.centerOfMassHeight;
  // The body is felt from a hand's width above the road to the roof: the
  // wheels carry the car, and a tall car's box never scrapes the ground.
  const float boxHeight = t.height - t.chassisClearance;
  car.addComponent<physics::Collider>().setBox({t.width, boxHeight, t.length},
                                               {0, t.chassisClearance + boxHeight / 2, 0});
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
