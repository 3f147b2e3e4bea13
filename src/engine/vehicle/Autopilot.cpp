#include "engine/vehicle/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Transform.h"
#include "engine/World.h"

namespace engine::vehicle {
namespace {

constexpr float kMinLeg = 0.01f;  // m: shorter legs have no direction to follow

// Speed is held by a proportional term (pedalPerMps) and a slowly learnt one
// (learnPerMpsSecond): what this car needs to keep going (a slope, a heavy
// car, a chassis scraping the ground).
constexpr float kLeastPedal = 0.03f;  // above the controller's dead zone, so its hold brake stays off

constexpr float kStillSpeed = 0.05f;    // m/s: the park lock's own threshold
constexpr float kStillSeconds = 0.15f;  // of game time below it that count as at rest

Vec3 flat(const Vec3& v) { return {v.x, 0, v.z}; }

Vec3 flatDirection(const Vec3& v) {
  const Vec3 f = flat(v);
  const float length = glm::length(f);
  return length > 1e-6f ? f / length : Vec3(0, 0, 1);
}

Vec3 groundPoint(const RouteWaypoint& w) { return {w.x, 0, w.z}; }

}  // namespace

void Autopilot::describe(ClassBuilder<Autopilot>& c) {
  c.name("Autopilot");
  CURBSIDE_OPERATION(c, stop);
  CURBSIDE_FIELD(c, lookAhead);
  CURBSIDE_FIELD(c, cruiseSpeed);
  CURBSIDE_FIELD(c, reverseSpeed);
  CURBSIDE_FIELD(c, creepSpeed);
  CURBSIDE_FIELD(c, slowing);
  CURBSIDE_FIELD(c, arriveWithin);
}
CURBSIDE_REGISTER_CLASS(Autopilot)

void Autopilot::drive(VehicleController& car, std::vector<RouteWaypoint> route) {
  if (route.size() < 2)
    throw ProgrammerError("Autopilot.drive: a route needs at least 2 waypoints, this one has " +
                          std::to_string(route.size()));
  for (std::size_t i = 0; i < route.size(); ++i) {
    if (!std::isfinite(route[i].x) || !std::isfinite(route[i].z))
      throw ProgrammerError("Autopilot.drive: waypoint " + std::to_string(i) + " is not a finite point");
    if (i > 0 && glm::length(groundPoint(route[i]) - groundPoint(route[i - 1])) < kMinLeg)
      throw ProgrammerError("Autopilot.drive: waypoints " + std::to_string(i - 1) + " and " + std::to_string(i) +
                            " are the same point; every leg needs a length");
  }
  route_ = std::move(route);
  along_.assign(route_.size(), 0.0f);
  for (std::size_t i = 1; i < route_.size(); ++i)
    along_[i] = along_[i - 1] + glm::length(groundPoint(route_[i]) - groundPoint(route_[i - 1]));
  runs_.clear();
  const int legs = static_cast<int>(route_.size()) - 1;
  for (int leg = 0; leg < legs; ++leg) {
    const bool reverse = route_[static_cast<std::size_t>(leg) + 1].reverse;
    if (runs_.empty() || runs_.back().reverse != reverse)
      runs_.push_back({leg, leg, reverse});
    else
      runs_.back().lastLeg = leg;
  }
  car_ = car.refAs(&car);
  run_ = 0;
  originLeg_ = axleLeg_ = 0;
  distanceToStop_ = along_[static_cast<std::size_t>(runs_[0].lastLeg) + 1];
  stillFor_ = 0;
  learntPedal_ = 0;
  stopsMade_ = 0;
  stopRequested_ = false;
  phase_ = Phase::Driving;
}

void Autopilot::stop() {
  stopRequested_ = true;
  if (phase_ == Phase::Driving) phase_ = Phase::Stopping;
}

bool Autopilot::reversing() const {
  return (phase_ == Phase::Driving || phase_ == Phase::Stopping) && runs_[static_cast<std::size_t>(run_)].reverse;
}

void Autopilot::onUpdate() {
  if (phase_ == Phase::Idle || phase_ == Phase::Finished) return;
  VehicleController* car = car_.get();
  if (!car) {  // the car is gone: nothing left to drive
    phase_ = Phase::Idle;
    return;
  }
  if (phase_ == Phase::Driving) steerAndHoldSpeed(*car);
  if (phase_ == Phase::Stopping) holdStopped(*car);
}

void Autopilot::onDisable() {
  if (phase_ != Phase::Driving && phase_ != Phase::Stopping) return;
  if (VehicleController* car = car_.get()) car->setCodeInput(DriveInput{});
}

void Autopilot::steerAndHoldSpeed(VehicleController& car) {
  const Run& run = runs_[static_cast<std::size_t>(run_)];
  const float sense = run.reverse ? -1.0f : 1.0f;
  const CarTuning& t = car.tuning;
  const Transform& pose = car.transform();
  const Vec3 origin = flat(pose.position());
  const Vec3 forward = flatDirection(pose.forward());
  const Vec3 right(forward.z, 0, -forward.x);
  const Vec3 rearAxle = origin - forward * (t.wheelbase * 0.5f);

  originLeg_ = trackLeg(originLeg_, origin);
  axleLeg_ = trackLeg(axleLeg_, rearAxle);
  distanceToStop_ = along_[static_cast<std::size_t>(run.lastLeg) + 1] - distanceAlong(originLeg_, origin);
  if (distanceToStop_ <= arriveWithin) {
    phase_ = Phase::Stopping;
    return;
  }

  // Pure pursuit: the arc from the rear axle, tangent to the car, through the
  // point a look-ahead further on. The same arc serves both ways: backing, the
  // rear axle leads and the steered wheels trail.
  const Vec3 aim = pointAt(distanceAlong(axleLeg_, rearAxle) + lookAhead) - rearAxle;
  const float across = glm::dot(aim, right);
  const float ahead = glm::dot(aim, forward) * sense;
  float steerDegrees;
  if (ahead <= 0) {  // the point is behind the way of travel: turn as hard as it goes
    steerDegrees = across < 0 ? -t.maxSteerDegrees : t.maxSteerDegrees;
  } else {
    const float curvature = 2 * across / (across * across + ahead * ahead);
    steerDegrees = glm::degrees(std::atan(curvature * t.wheelbase));
  }
  const float steer = std::clamp(steerDegrees / t.maxSteerDegrees, -1.0f, 1.0f);

  // Speed: slower the nearer the stop; throttle below the asked speed, brake above.
  const float topSpeed = run.reverse ? reverseSpeed : cruiseSpeed;
  const float wanted = std::clamp(slowing * distanceToStop_, creepSpeed, topSpeed);
  const float error = wanted - car.forwardSpeed() * sense;
  const float pedal = pedalPerMps * error + learntPedal_;
  if (std::fabs(pedal) < 1.0f)  // no learning while the pedal is floored: it would only wind up
    learntPedal_ = std::clamp(learntPedal_ + learnPerMpsSecond * error * world().time().deltaTime, -1.0f, 1.0f);
  DriveInput in;
  in.steer = steer;
  if (pedal >= 0)
    in.throttle = sense * std::clamp(pedal, kLeastPedal, 1.0f);
  else
    in.brake = std::clamp(-pedal, kLeastPedal, 1.0f);
  car.setCodeInput(in);
}

void Autopilot::holdStopped(VehicleController& car) {
  DriveInput in;
  in.steer = car.appliedInput().steer;  // keep the wheels where they were
  in.brake = 1;
  car.setCodeInput(in);
  stillFor_ = std::fabs(car.forwardSpeed()) < kStillSpeed ? stillFor_ + world().time().deltaTime : 0.0f;
  if (stillFor_ < kStillSeconds) return;

  ++stopsMade_;
  stillFor_ = 0;
  if (stopRequested_ || run_ + 1 >= static_cast<int>(runs_.size())) {
    car.setCodeInput(DriveInput{});  // let go: the hold brake and the park lock keep it there
    phase_ = Phase::Finished;
    return;
  }
  ++run_;
  learntPedal_ = 0;
  originLeg_ = axleLeg_ = runs_[static_cast<std::size_t>(run_)].firstLeg;
  phase_ = Phase::Driving;
}

int Autopilot::trackLeg(int leg, const Vec3& point) const {
  const int last = runs_[static_cast<std::size_t>(run_)].lastLeg;
  auto distanceTo = [&](int k) {
    const Vec3 a = groundPoint(route_[static_cast<std::size_t>(k)]);
    const Vec3 b = groundPoint(route_[static_cast<std::size_t>(k) + 1]);
    const Vec3 ab = b - a;
    const float t = std::clamp(glm::dot(point - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(point - (a + ab * t));
  };
  while (leg < last && distanceTo(leg + 1) <= distanceTo(leg)) ++leg;
  return leg;
}

float Autopilot::distanceAlong(int leg, const Vec3& point) const {
  const Run& run = runs_[static_cast<std::size_t>(run_)];
  const std::size_t k = static_cast<std::size_t>(leg);
  const Vec3 a = groundPoint(route_[k]);
  const float length = along_[k + 1] - along_[k];
  float onLeg = glm::dot(point - a, (groundPoint(route_[k + 1]) - a) / length);
  if (leg > run.firstLeg) onLeg = std::max(onLeg, 0.0f);
  if (leg < run.lastLeg) onLeg = std::min(onLeg, length);
  return along_[k] + onLeg;
}

Vec3 Autopilot::pointAt(float distance) const {
  const Run& run = runs_[static_cast<std::size_t>(run_)];
  int leg = run.firstLeg;
  while (leg < run.lastLeg && distance > along_[static_cast<std::size_t>(leg) + 1]) ++leg;
  const std::size_t k = static_cast<std::size_t>(leg);
  const Vec3 a = groundPoint(route_[k]);
  const Vec3 b = groundPoint(route_[k + 1]);
  return a + (b - a) * ((distance - along_[k]) / (along_[k + 1] - along_[k]));
}

}  // namespace engine::vehicle
