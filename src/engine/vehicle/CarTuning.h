#pragma once
// The numbers of one car's drive, apart from the live vehicle: loaded from
// assets/cars.json and checked at the edge; the vehicle controller is built
// from them. Units: kg, m, N, degrees. Defaults are a parking-grade hatchback
// (1200 kg, 1.8 x 1.4 x 4.2 m, wheels of 0.33 m).
namespace engine::vehicle {

struct CarTuning {
  float mass = 1200;
  float width = 1.8f, height = 1.4f, length = 4.2f;  // the chassis box
  float wheelRadius = 0.33f;
  float wheelWidth = 0.22f;
  float wheelbase = 2.6f;       // between front and rear axles
  float track = 1.55f;          // between left and right wheels
  float engineForce = 2000;     // per driven (rear) wheel, full throttle
  float reverseFactor = 0.6f;   // reverse drives with this share of the engine
  float brakeForce = 2500;      // per wheel, full brake
  float holdBrakeForce = 1500;  // per wheel, standing with no input
  float maxSteerDegrees = 35;
  float steerRateDegrees = 160;  // how fast the front wheels turn, per second
  float maxSpeed = 14;           // m/s forward; reverse is held to 40 % of it
  // Suspension, per kg of chassis (Bullet scales by mass).
  float suspensionStiffness = 30;
  float suspensionRestLength = 0.25f;
  float suspensionTravel = 0.2f;
  float frictionSlip = 1.5f;
  float rollInfluence = 0.1f;
  float centerOfMassHeight = 0.5f;  // above the ground the car stands on
  float chassisClearance = 0.15f;   // the chassis box's bottom above the ground; it reaches up to the roof
};

}  // namespace engine::vehicle
