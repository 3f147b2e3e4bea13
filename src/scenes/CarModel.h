#pragma once
// The look of a garage car, built from parts under its object: the body, a
// cabin shaped by the car's style, bumpers, lights, and four wheels that
// steer and roll with the vehicle. The dearest cars carry more: a spoiler,
// chrome, a light bar and a load bed.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/vehicle/VehicleController.h"
#include "scenes/CarCatalogue.h"

namespace scenes {

void buildCarModel(engine::Object& car, const CarSettings& settings);

// Puts the wheel objects where the vehicle's wheels are, after each frame's
// physics: they turn with the steering and roll with the road.
class WheelVisuals : public engine::Behaviour {
 public:
  engine::ObjectRef wheels[4];  // front right, front left, rear right, rear left
  void onStart() override;
  void onLateUpdate() override;

 private:
  engine::Ref<engine::vehicle::VehicleController> vehicle_;
};

}  // namespace scenes
