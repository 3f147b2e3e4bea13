#include "engine/vehicle/VehicleController.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/input/InputState.h"
#include "engine/internal/physics/BulletConvert.h"
#include "engine/physics/RigidBody.h"

namespace engine::vehicle {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kHoldBelow = 0.3f;   // m/s: the hold brake takes over
constexpr float kLockBelow = 0.05f;  // m/s, judged from position: the park lock takes over
constexpr float kDeadZone = 0.01f;

// Per axis, the source with the largest magnitude wins.
float strongest(std::initializer_list<float> values) {
  float best = 0;
  for (float v : values)
    if (std::fabs(v) > std::fabs(best)) best = v;
  return best;
}

float approach(float from, float to, float maxDelta) { return from + std::clamp(to - from, -maxDelta, maxDelta); }

}  // namespace

struct VehicleController::Native {
  btDiscreteDynamicsWorld* world = nullptr;
  btRigidBody* chassis = nullptr;
  btRaycastVehicle::btVehicleTuning vehicleTuning;
  std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  Vec3 lastPosition{0};
  bool hasLast = false;
};

void VehicleController::describe(ClassBuilder<VehicleController>& c) {
  c.name("VehicleController");
  CURBSIDE_CLASS_WIDE_FIELD(c, useSteeringWheel);
  CURBSIDE_CLASS_WIDE_FIELD(c, useAccelerometer);
}
CURBSIDE_REGISTER_CLASS(VehicleController)

// At the world's end there is no disable step, and the physics world may be
// gone already: free the vehicle without touching the dynamics world.
VehicleController* VehicleController::findActive(const World& world) {
  auto* car = world.findFirst<VehicleController>();  // an active one first
  return car && car->object().activeInHierarchy() ? car : nullptr;
}

VehicleController::~VehicleController() { delete native_; }

void VehicleController::onEnable() {
  physics_ = world().findService<physics::PhysicsWorld>();
  if (physics_) physics_->addStepListener(*this);
}

void VehicleController::onDisable() {
  dropVehicle();
  if (physics_) physics_->removeStepListener(*this);
  physics_ = nullptr;
}

void VehicleController::buildVehicle() {
  auto* body = object().getComponent<physics::RigidBody>();
  auto* chassis = body ? static_cast<btRigidBody*>(body->nativeBody()) : nullptr;
  if (!chassis || !physics_) return;
  native_ = new Native;
  native_->world = static_cast<btDiscreteDynamicsWorld*>(physics_->nativeWorld());
  native_->chassis = chassis;
  native_->raycaster = std::make_unique<btDefaultVehicleRaycaster>(native_->world);
  native_->vehicle = std::make_unique<btRaycastVehicle>(native_->vehicleTuning, chassis, native_->raycaster.get());
  btRaycastVehicle& v = *native_->vehicle;
  v.setCoordinateSystem(0, 1, 2);                     // x right, y up, z forward
  chassis->setActivationState(DISABLE_DEACTIVATION);  // a sleeping body ignores engine force
  native_->world->addAction(&v);

  const CarTuning& t = tuning;
  const float sag = kGravity / (4 * t.suspensionStiffness);
  // Wheels hang from points at the height that puts the tyres on the ground
  // at rest, in the chassis frame (whose origin is the centre of mass).
  const float connectionY = -t.centerOfMassHeight + t.wheelRadius + t.suspensionRestLength - sag;
  const btVector3 down(0, -1, 0), axle(-1, 0, 0);
  const float x = t.track / 2, z = t.wheelbase / 2;
  const btVector3 points[4] = {{x, connectionY, z}, {-x, connectionY, z}, {x, connectionY, -z}, {-x, connectionY, -z}};
  for (int i = 0; i < 4; ++i) {
    btWheelInfo& w = v.addWheel(points[i], down, axle, t.suspensionRestLength, t.wheelRadius, native_->vehicleTuning,
                                /*isFrontWheel=*/i < 2);
    w.m_suspensionStiffness = t.suspensionStiffness;
    w.m_wheelsDampingCompression = 0.5f * std::sqrt(t.suspensionStiffness);
    w.m_wheelsDampingRelaxation = 0.8f * std::sqrt(t.suspensionStiffness);
    w.m_frictionSlip = t.frictionSlip;
    w.m_rollInfluence = t.rollInfluence;
    w.m_maxSuspensionTravelCm = t.suspensionTravel * 100;
    w.m_maxSuspensionForce = 2.5f * t.mass * kGravity / 4;  // the default is near the static load
  }
}

void VehicleController::dropVehicle() {
  if (!native_) return;
  native_->world->removeAction(native_->vehicle.get());
  delete native_;
  native_ = nullptr;
}

DriveInput VehicleController::combinedInput() const {
  DriveInput keys, pad, tilt;
  if (const auto* in = world().findService<InputState>()) {
    // The keys and pad buttons bound to each action (Bindings.h); the pad's sticks and triggers beside them.
    const auto held = [in](Action a) { return in->action(a) ? 1.0f : 0.0f; };
    keys.throttle = held(Action::Throttle) - held(Action::Brake);
    keys.steer = held(Action::SteerRight) - held(Action::SteerLeft);
    keys.handbrake = in->action(Action::Handbrake);
    pad.throttle = in->padThrottle - in->padBrake;
    pad.steer = in->padSteer;
    if (useAccelerometer.get() && !useSteeringWheel.get()) tilt.steer = tiltSteer(in->tilt, tiltResponse.get());
  }
  DriveInput out;
  out.throttle =
      std::clamp(strongest({codeInput_.throttle, screenInput_.throttle, keys.throttle, pad.throttle}), -1.0f, 1.0f);
  out.steer =
      std::clamp(strongest({codeInput_.steer, screenInput_.steer, keys.steer, pad.steer, tilt.steer}), -1.0f, 1.0f);
  out.brake = std::clamp(strongest({codeInput_.brake, screenInput_.brake}), 0.0f, 1.0f);
  out.handbrake = codeInput_.handbrake || screenInput_.handbrake || keys.handbrake || pad.handbrake;
  return out;
}

float VehicleController::forwardSpeed() const {
  const auto* body = object().getComponent<physics::RigidBody>();
  if (!body) return 0;
  return glm::dot(body->velocity(), transform().forward());
}

void VehicleController::beforeStep(double dt) {
  auto* body = object().getComponent<physics::RigidBody>();
  if (!body || body->isKinematic()) {  // a kinematic car is parked by the game: no wheels
    dropVehicle();
    applied_ = {};
    return;
  }
  if (!native_ || native_->chassis != body->nativeBody()) {
    dropVehicle();
    buildVehicle();
    if (!native_) return;
  }
  const CarTuning& t = tuning;
  const DriveInput in = combinedInput();
  applied_ = in;
  const float v = forwardSpeed();
  const float step = static_cast<float>(dt);

  // Steering turns the front wheels toward the asked lock at a finite rate.
  steerDegrees_ = approach(steerDegrees_, in.steer * t.maxSteerDegrees, t.steerRateDegrees * step);
  for (int i = 0; i < 2; ++i)
    native_->vehicle->setSteeringValue(glm::radians(steerDegrees_), i);  // with this axle, + turns right

  // Throttle forward drives (or brakes a car rolling back); backward brakes a
  // car rolling forward, then reverses.
  float engine = 0, brake = in.brake * t.brakeForce;
  if (in.throttle > kDeadZone) {
    if (v < -kHoldBelow)
      brake = std::max(brake, in.throttle * t.brakeForce);
    else if (v < t.maxSpeed)
      engine = in.throttle * t.engineForce;
  } else if (in.throttle < -kDeadZone) {
    if (v > kHoldBelow)
      brake = std::max(brake, -in.throttle * t.brakeForce);
    else if (v > -0.4f * t.maxSpeed)
      engine = in.throttle * t.engineForce * t.reverseFactor;
  }
  const bool noInput = std::fabs(in.throttle) <= kDeadZone && in.brake <= kDeadZone && !in.handbrake;
  if (noInput && std::fabs(v) < kHoldBelow) brake = std::max(brake, t.holdBrakeForce);

  // Standing still is judged from position: the velocity read after a step
  // holds the suspension's next push.
  const Vec3 here = transform().position();
  float movedSpeed = 1e9f;
  if (native_->hasLast) movedSpeed = glm::length((here - native_->lastPosition) * Vec3(1, 0, 1)) / step;
  native_->lastPosition = here;
  native_->hasLast = true;
  btRigidBody* chassis = native_->chassis;
  const bool lock = noInput && movedSpeed < kLockBelow;
  if (lock && !parkLocked_) {
    chassis->setLinearFactor(btVector3(0, 1, 0));
    parkLocked_ = true;
  } else if (!lock && parkLocked_) {
    chassis->setLinearFactor(btVector3(1, 1, 1));
    parkLocked_ = false;
  }
  if (parkLocked_) {  // the factor alone lets it creep: stop the horizontal motion too
    const btVector3 vel = chassis->getLinearVelocity();
    chassis->setLinearVelocity(btVector3(0, vel.y(), 0));
  }

  // A braked wheel takes no engine force (Bullet ignores its brake otherwise);
  // the brake is an impulse limit per step, so pass force times the step.
  for (int i = 0; i < 4; ++i) {
    const bool rear = i >= 2;
    float wheelBrake = brake;
    if (rear && in.handbrake) wheelBrake = std::max(wheelBrake, t.brakeForce * 1.5f);
    const float wheelEngine = rear && wheelBrake <= 0 ? engine : 0.0f;
    native_->vehicle->applyEngineForce(wheelEngine, i);
    native_->vehicle->setBrake(wheelBrake * step, i);
  }
}

int VehicleController::wheelCount() const { return native_ ? native_->vehicle->getNumWheels() : 0; }

Vec3 VehicleController::wheelPosition(int wheel) const {
  if (!native_ || wheel < 0 || wheel >= wheelCount()) return transform().position();
  native_->vehicle->updateWheelTransform(wheel, true);
  return physics::toVec3(native_->vehicle->getWheelInfo(wheel).m_worldTransform.getOrigin());
}

Quat VehicleController::wheelRotation(int wheel) const {
  if (!native_ || wheel < 0 || wheel >= wheelCount()) return transform().rotation();
  native_->vehicle->updateWheelTransform(wheel, true);
  return physics::toQuat(native_->vehicle->getWheelInfo(wheel).m_worldTransform.getRotation());
}

}  // namespace engine::vehicle
