/*
 * Stands between the autopilot and the car: each frame it takes the input the autopilot has just
 * written, passes it through the delay, adds the wobble and writes the result back over it. The
 * autopilot must therefore update first. Once it is done, neutral input flows through the delay
 * until the last late command has run out, and then the car is let go for good.
 */
#include "level/HumanDriver.h"

#include <algorithm>
#include <utility>

#include "engine/Object.h"
#include "engine/World.h"
#include "level/ReferenceRoute.h"

namespace level {

using engine::vehicle::Autopilot;
using engine::vehicle::DriveInput;

void HumanDriver::describe(engine::ClassBuilder<HumanDriver>& c) { c.name("HumanDriver"); }
CURBSIDE_REGISTER_CLASS(HumanDriver)

void HumanDriver::onUpdate() {
  if (finished_) return;
  Autopilot* pilot = pilot_.get();
  engine::vehicle::VehicleController* car = car_.get();
  // This also guards wobble_, which is empty until driveAsPlayer has filled it along with both
  // references.
  if (!pilot || !car) return;  // the car or its driver is gone: nothing left to hand on

  const engine::FrameTime& time = world().time();
  // This frame the autopilot has written what it asks from what it sees now,
  // unless it is done, when it asks nothing.
  const bool driving = pilot->phase() == Autopilot::Phase::Driving;
  const bool pilotDone = pilot->phase() == Autopilot::Phase::Finished || pilot->phase() == Autopilot::Phase::Idle;
  if (pilotDone && !pilotDoneAt_) pilotDoneAt_ = time.time;
  // A finished autopilot writes nothing, so the car's input would be our own from last frame;
  // reading it would send old commands round the delay again.
  const DriveInput asked = pilotDone ? DriveInput{} : car->codeInput();

  DriveInput late = delay_.pass(time.time, asked);
  const float wobble = wobble_->advance(time.deltaTime);
  // Added after the delay, so the wobble itself isn't late; the clamp keeps full lock at 1.
  if (driving) late.steer = std::clamp(late.steer + wobble, -1.0f, 1.0f);
  car->setCodeInput(late);
  // With a 0.25 s delay and the autopilot done at 10.0 s, this first holds on the frame at or
  // after 10.25 s.
  if (pilotDoneAt_ && time.time - *pilotDoneAt_ >= delay_.seconds()) {
    car->setCodeInput(DriveInput{});
    finished_ = true;
  }
}

HumanDriver& driveAsPlayer(engine::Object& holder, engine::vehicle::VehicleController& car,
                           std::vector<engine::vehicle::RouteWaypoint> route, std::uint32_t seed,
                           const PlayerStyle& style) {
  auto& pilot = holder.addComponent<Autopilot>();
  pilot.cruiseSpeed = style.cruiseSpeed;
  pilot.reverseSpeed = style.reverseSpeed;
  pilot.pedalPerMps = style.pedalPerMps;
  pilot.learnPerMpsSecond = style.learnPerMpsSecond;
  // If this throws, no HumanDriver has been added yet, but the Autopilot stays on the holder.
  pilot.drive(car, std::move(route));
  auto& human = holder.addComponent<HumanDriver>();
  human.pilot_ = pilot.refAs(&pilot);
  human.car_ = car.refAs(&car);
  human.delay_ = ReactionDelay(style.reactionSeconds);
  human.wobble_.emplace(seed, style.wobble);
  human.seed_ = seed;
  return human;
}

HumanDriver* driveReferenceRouteAsPlayer(engine::World& world, std::uint32_t seed, const PlayerStyle& style) {
  auto* car = engine::vehicle::VehicleController::findActive(world);
  const auto* route = world.findFirst<ReferenceRoute>();
  if (!car || !route || !route->object().activeInHierarchy()) return nullptr;
  return &driveAsPlayer(world.createObject("Autopilot"), *car, autopilotRoute(route->waypoints), seed, style);
}

}  // namespace level
