#include "level/DrivingWatch.h"

#include <cmath>

#include "engine/Object.h"
#include "engine/World.h"
#include "engine/physics/RigidBody.h"

namespace level {
namespace {

constexpr float kNormalPace = 0.5f;  // a time scale below this is a pause or a failure
constexpr float kRolling = 0.1f;     // m/s: slower than this, the input tells the way
constexpr float kAsked = 0.01f;      // a throttle beyond this asks for a way

}  // namespace

engine::vehicle::VehicleController* DrivingWatch::car(engine::World& world) {
  engine::vehicle::VehicleController* held = car_.get();
  if (held && held->object().activeInHierarchy()) return held;
  held = engine::vehicle::VehicleController::findActive(world);
  car_ = held ? held->refAs(held) : engine::Ref<engine::vehicle::VehicleController>();
  return held;
}

bool DrivingWatch::driving(engine::World& world, engine::vehicle::VehicleController& car,
                           const engine::Object* controls) {
  // The win is recorded among the world's events, which outlive a scene: only
  // those since this watch began are this level's, and only new ones are read.
  const auto& events = world.events();
  if (!started_ || eventsSeen_ > events.size()) eventsSeen_ = events.size();
  started_ = true;
  for (; eventsSeen_ < events.size(); ++eventsSeen_)
    if (events[eventsSeen_].what == "LevelComplete") won_ = true;
  if (won_ || world.time().timeScale < kNormalPace) return false;
  if (controls && !controls->activeInHierarchy()) return false;
  const auto* body = car.object().getComponent<engine::physics::RigidBody>();
  return body && !body->isKinematic();
}

bool DrivingWatch::reversing(const engine::vehicle::VehicleController& car) {
  const float speed = car.forwardSpeed();
  const float throttle = car.appliedInput().throttle;
  // A rolling car goes the way it rolls; a standing one the way it is asked to.
  const bool rolling = std::fabs(speed) > kRolling;
  const float way = rolling ? speed : (std::fabs(throttle) > kAsked ? throttle : 0.0f);
  if (way != 0) reversing_ = way < 0;
  return reversing_;
}

}  // namespace level
