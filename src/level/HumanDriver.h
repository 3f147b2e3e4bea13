#pragma once
// A player at the wheel: the autopilot's way along a level's route, driven
// as a person drives it rather than as the proof of the level does. The
// level table's success rates (curbside-levels table) come from it.
//
// Three things set it apart from the autopilot alone:
// - it reacts late: what the autopilot asks from what it sees reaches the car
//   a quarter of a second later (level/ReactionDelay.h), pedals and wheel
//   alike, so the car acts on what the driver saw that long ago;
// - its hands wobble: a seeded, bounded wander is added to the steering while
//   it drives (level/SteeringWobble.h); not while it brakes to a stop, when a
//   player holds the wheel still;
// - it drives at a player's pace: 2.0 m/s forwards (7 km/h) and 1.0 m/s
//   backing, against the proof's 2.5 and 1.2. A car park's limit is about
//   8 km/h, and a player who pays for a touch with a chance keeps under it and
//   backs at half the pace, looking over a shoulder; the proof drives at the
//   pace a level must still allow.
//
// Deterministic for a seed: nothing but the seed is random, nothing reads a
// clock, so the same seed on the same level drives the same way frame for
// frame, and another seed wobbles otherwise. Nothing allocates per frame.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Ref.h"
#include "engine/vehicle/Autopilot.h"
#include "level/ReactionDelay.h"
#include "level/SteeringWobble.h"

namespace level {

struct PlayerStyle {
  double reactionSeconds = 0.25;
  float cruiseSpeed = 2.0f;   // m/s forwards
  float reverseSpeed = 1.0f;  // m/s backing
  // How hard it corrects its pace (Autopilot::pedalPerMps, learnPerMpsSecond):
  // gentler than the autopilot's 1.5 and 1.5, as a late foot must be.
  float pedalPerMps = 0.6f;
  float learnPerMpsSecond = 0.3f;
  WobbleShape wobble;
};

class HumanDriver : public engine::Behaviour {
 public:
  static void describe(engine::ClassBuilder<HumanDriver>& c);

  // The route's end was reached, the car stands there and the late hands
  // have let go of it too.
  bool finished() const { return finished_; }
  const engine::vehicle::Autopilot* autopilot() const { return pilot_.get(); }
  std::uint32_t seed() const { return seed_; }

  void onUpdate() override;

 private:
  friend HumanDriver& driveAsPlayer(engine::Object&, engine::vehicle::VehicleController&,
                                    std::vector<engine::vehicle::RouteWaypoint>, std::uint32_t, const PlayerStyle&);

  engine::Ref<engine::vehicle::Autopilot> pilot_;
  engine::Ref<engine::vehicle::VehicleController> car_;
  ReactionDelay delay_;
  std::optional<SteeringWobble> wobble_;
  std::optional<double> pilotDoneAt_;  // game time the autopilot finished
  std::uint32_t seed_ = 0;
  bool finished_ = false;
};

// Puts a player at the wheel of `car`: an Autopilot at the style's pace and,
// after it (so that its per-frame step follows the autopilot's), a
// HumanDriver, both on `holder`, driving `route` with `seed`. A route the
// autopilot refuses throws, as Autopilot::drive does.
HumanDriver& driveAsPlayer(engine::Object& holder, engine::vehicle::VehicleController& car,
                           std::vector<engine::vehicle::RouteWaypoint> route, std::uint32_t seed,
                           const PlayerStyle& style = {});

// As level::driveReferenceRoute, with a player at the wheel: on an object of
// its own (it goes with the scene). Null, with nothing made, when the scene
// has no active car or no active level with a route.
HumanDriver* driveReferenceRouteAsPlayer(engine::World& world, std::uint32_t seed, const PlayerStyle& style = {});

}  // namespace level
