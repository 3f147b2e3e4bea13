#pragma once
// The autopilot: drives a car along a reference route through the same
// inputs a player has (VehicleController::setCodeInput), so that tests and
// level checks drive a level as a player would and prove it can be won.
//
// The route is a list of waypoints on the ground for the car's origin; each
// says whether the car drives towards it forwards or in reverse. Runs of legs
// in one direction are driven without stopping; the car comes to a full stop
// at the end of each run, then sets off the other way, and at the end of the
// route it brakes to rest and lets go of every input, so the park lock holds.
//
// How it steers: pure pursuit from the rear axle (2 m look-ahead along the
// route, steering angle atan(curvature x wheelbase)); past the end of a run
// the route goes on straight, so the car aims along the last leg into a bay.
// Speed is 0.8 x the distance left to the next stop, held between 0.25 m/s
// and 2.5 m/s (1.2 m/s in reverse) with throttle and brake, plus a learnt
// share of pedal for what holds the car back (a ramp, a heavy car). Wheelbase
// and steering lock come from the car's tuning: one route serves every car.
// A route it cannot follow is refused by drive() with a ProgrammerError.
//
// Deterministic: nothing random, no clock; the same world and route drive
// the same way on every run. Nothing allocates after drive().
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/vehicle/VehicleController.h"

namespace engine::vehicle {

// Where the car's origin should pass, on the ground (x, z in metres), and
// whether it backs towards that point.
struct RouteWaypoint {
  float x = 0, z = 0;
  bool reverse = false;
};

class Autopilot : public Behaviour {
 public:
  enum class Phase { Idle, Driving, Stopping, Finished };

  static void describe(ClassBuilder<Autopilot>& c);

  float lookAhead = 2.0f;      // m along the route from the rear axle's place on it
  float cruiseSpeed = 2.5f;    // m/s forward
  float reverseSpeed = 1.2f;   // m/s in reverse
  float creepSpeed = 0.25f;    // m/s: the least speed asked while a stop is still ahead
  float slowing = 0.8f;        // 1/s: speed asked per metre left to the stop
  float arriveWithin = 0.03f;  // m short of a stop counts as there
  // How hard it corrects its speed: pedal per m/s off the asked speed, and the
  // learnt pedal's growth per m/s off, per second. A driver that reacts late
  // needs both gentler, or it pumps the pedals.
  float pedalPerMps = 1.5f;
  float learnPerMpsSecond = 1.5f;

  // Starts driving `car` along `route`. A route needs at least two waypoints,
  // finite coordinates and no leg shorter than a centimetre; anything else is
  // a programmer's error (the level loader already refuses such files) and
  // throws engine::ProgrammerError naming the waypoint.
  void drive(VehicleController& car, std::vector<RouteWaypoint> route);
  // Brakes to rest where it is and lets go; finished() once at rest.
  void stop();

  Phase phase() const { return phase_; }
  // The route's end was reached and the car stands there, inputs released.
  bool finished() const { return phase_ == Phase::Finished; }
  // The leg the car's origin is on: leg k runs from waypoint k to k + 1.
  int currentLeg() const { return originLeg_; }
  bool reversing() const;
  // Metres along the route to the next stop (a change of direction or the end).
  float distanceToStop() const { return distanceToStop_; }
  // How many full stops it has made, the last one at the end included.
  int stopsMade() const { return stopsMade_; }

  void onUpdate() override;
  // Lets go of the car, so that it does not drive on with the last input;
  // the drive goes on when the autopilot is active again.
  void onDisable() override;

 private:
  struct Run {  // legs [firstLeg, lastLeg] in one direction
    int firstLeg = 0, lastLeg = 0;
    bool reverse = false;
  };

  void steerAndHoldSpeed(VehicleController& car);
  void holdStopped(VehicleController& car);
  // Moves a leg index on along the current run while `point` is nearer the next leg.
  int trackLeg(int leg, const Vec3& point) const;
  // Metres along the route of `point`'s foot on `leg` (before the first or
  // past the last leg of the run, measured along that leg's line).
  float distanceAlong(int leg, const Vec3& point) const;
  Vec3 pointAt(float distance) const;  // on the current run, extended straight past its ends

  Ref<VehicleController> car_;
  std::vector<RouteWaypoint> route_;
  std::vector<float> along_;  // metres from the first waypoint to each waypoint
  std::vector<Run> runs_;
  int run_ = 0;
  int originLeg_ = 0, axleLeg_ = 0;
  float distanceToStop_ = 0;
  float stillFor_ = 0;     // s of game time at rest while stopping
  float learntPedal_ = 0;  // the pedal the car needs on top of the proportional term
  int stopsMade_ = 0;
  bool stopRequested_ = false;
  Phase phase_ = Phase::Idle;
};

}  // namespace engine::vehicle
