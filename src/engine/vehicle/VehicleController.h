#pragma once
// The vehicle controller: a raycast car for parking on the object's RigidBody.
//
// Inputs each frame come from every source at once: the keys and pad buttons
// bound to the driving actions (by default arrows and WASD, space for the
// handbrake; see engine/input/Bindings.h), the gamepad's stick and triggers,
// the on-screen controls and
// tilt (through setOnScreenInput / the tilt in InputState, as the two class-
// wide steering flags choose), and a driver in code (the simulator, the
// autopilot). Per axis the largest magnitude wins. Throttle +1 drives forward;
// -1 brakes while rolling forward, then reverses. With no input the car holds
// still: a hold brake below 0.3 m/s and a park lock below 0.05 m/s.
//
// The car's object stands with its origin on the ground; +Z is forward.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ClassWide.h"
#include "engine/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/vehicle/CarTuning.h"
#include "engine/vehicle/TiltSteering.h"

namespace engine::vehicle {

struct DriveInput {
  float throttle = 0;  // -1..1
  float steer = 0;     // -1 (left) .. 1 (right)
  float brake = 0;     // 0..1
  bool handbrake = false;
};

class VehicleController : public Behaviour, private physics::PhysicsWorld::StepListener {
 public:
  // The two steering flags of the control modes; class-wide, so they outlive
  // a scene load. Mode 0 (the steering wheel) gives wheel true, tilt false.
  inline static ClassWide<bool> useSteeringWheel{true};
  inline static ClassWide<bool> useAccelerometer{false};
  // How tilt steers: the player's neutral, dead zone and sensitivity, set
  // when a level starts and when the player sets a new neutral.
  inline static ClassWide<TiltResponse> tiltResponse{};

  static void describe(ClassBuilder<VehicleController>& c);

  // The car the player drives: the first vehicle active in the scene, or null.
  static VehicleController* findActive(const World& world);

  CarTuning tuning;
  int carIndex = -1;  // the car's place in the garage, set by the scene that makes it

  // A driver in code (simulator, autopilot): held until changed.
  void setCodeInput(const DriveInput& input) { codeInput_ = input; }
  const DriveInput& codeInput() const { return codeInput_; }
  // The on-screen controls of this frame (buttons or wheel).
  void setOnScreenInput(const DriveInput& input) { screenInput_ = input; }
  // What drove the car in the last step, after combining the sources.
  const DriveInput& appliedInput() const { return applied_; }

  // Signed speed along the car's forward axis, m/s.
  float forwardSpeed() const;
  float steeringDegrees() const { return steerDegrees_; }
  bool parkLocked() const { return parkLocked_; }
  // Wheel poses for the model: position and rotation in world space.
  int wheelCount() const;
  Vec3 wheelPosition(int wheel) const;
  Quat wheelRotation(int wheel) const;

  void onEnable() override;
  void onDisable() override;
  ~VehicleController() override;

 private:
  struct Native;
  void buildVehicle();
  void dropVehicle();
  void beforeStep(double dt) override;
  DriveInput combinedInput() const;

  Native* native_ = nullptr;
  physics::PhysicsWorld* physics_ = nullptr;
  DriveInput codeInput_, screenInput_, applied_;
  float steerDegrees_ = 0;
  bool parkLocked_ = false;
};

}  // namespace engine::vehicle
