/*
 * Runs one car on one level without a window, either with the autopilot on the reference route or
 * with a single input held. Both driveLevel() and holdInput() go through inLevelWorld(), which
 * makes a new host, has setUp() build the level and place the car, and passes world and car to a
 * callback. The callback steps the frames and copies its findings into a result outside it,
 * because the world is gone once inLevelWorld() returns.
 */
#include "tools/LevelDrive.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/World.h"
#include "engine/vehicle/Autopilot.h"
#include "host/GameHost.h"
#include "level/LevelBuilder.h"
#include "level/ReferenceRoute.h"
#include "scenes/CarFleet.h"

namespace tools {
namespace {

// On the car: counts the touches that would cost the attempt.
struct HitCounter : engine::Behaviour {
  // Counts beginnings of contact, so leaning on one obstacle is one hit, and touching it again
  // after parting is another.
  int hits = 0;
  void onContactBegin(engine::Object& other) override {
    if (other.tag() == level::kObstacleTag) ++hits;
  }
};

// A bare world of the game: its systems and services (the store and the
// analytics in memory), none of its scenes.
host::GameHost bareHost() { return host::GameHost(host::HostOptions{.scenes = {}}); }

// The level alone, as the game builds it, and the car on its start point.
engine::vehicle::VehicleController& setUp(engine::World& world, const level::LevelFile& file, int carIndex) {
  // Filled in by the scene builder, which loadSceneNow() runs before the return below. The builder
  // captures this function's locals by reference, so it may run only during this call.
  engine::vehicle::VehicleController* car = nullptr;
  world.addScene("Drive", [&](engine::World& w) {
    engine::Object& built = level::buildLevel(w, file, nullptr);
    level::hideAsStartUpDoes(built, file);
    car = &scenes::buildFleetCar(w, nullptr, carIndex);
    car->transform().setPosition(file.start.position);
    car->transform().setEuler(file.start.rotation);
  });
  world.loadSceneNow(0);
  return *car;
}

}  // namespace

void inLevelWorld(const level::LevelFile& file, int carIndex,
                  const std::function<void(engine::World&, engine::vehicle::VehicleController&)>& drive) {
  // Owns everything drive receives; neither reference may be kept after the call.
  host::GameHost bare = bareHost();
  engine::World& world = bare.world();
  drive(world, setUp(world, file, carIndex));
}

DriveResult driveLevel(const level::LevelFile& file, int carIndex, double limitSeconds) {
  DriveResult result;
  inLevelWorld(file, carIndex, [&](engine::World& world, engine::vehicle::VehicleController& car) {
    HitCounter& counter = car.object().addComponent<HitCounter>();
    auto& pilot = car.object().addComponent<engine::vehicle::Autopilot>();
    pilot.drive(car, level::autopilotRoute(file.route));
    // The cast drops a partial frame. The default limit of 200 s comes to about 12,000 frames at
    // 1/60 s.
    const auto frames = static_cast<long>(limitSeconds / engine::World::kHeadlessStep);
    for (long i = 0; i < frames && !pilot.finished(); ++i) world.frame(engine::World::kHeadlessStep);
    result = {pilot.finished(), world.time().time, counter.hits};
  });
  return result;
}

HeldResult holdInput(const level::LevelFile& file, int carIndex, const engine::vehicle::DriveInput& input, int frames,
                     const std::function<bool(const engine::Vec3&)>& stop) {
  // The outcome if stop never holds: all frames driven, with the position filled in after the
  // loop.
  HeldResult result{false, frames, engine::Vec3(0)};
  inLevelWorld(file, carIndex, [&](engine::World& world, engine::vehicle::VehicleController& car) {
    car.setCodeInput(input);
    // Counts from 1 and tests after the step, so the start position itself is never tested. With
    // zero frames nothing is stepped and where is the start position.
    for (int i = 1; i <= frames; ++i) {
      world.frame(engine::World::kHeadlessStep);
      const engine::Vec3 at = car.transform().position();
      if (stop(at)) {
        result = {true, i, at};
        // Leaves only the callback; holdInput() still returns the result.
        return;
      }
    }
    result.where = car.transform().position();
  });
  return result;
}

}  // namespace tools
