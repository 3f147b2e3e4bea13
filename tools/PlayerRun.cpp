#include "tools/PlayerRun.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/physics/Collider.h"
#include "level/HumanDriver.h"
#include "level/LevelBuilder.h"
#include "level/Player_Colliders.h"
#include "level/ReferenceRoute.h"

namespace tools {
namespace {

using engine::Object;
using engine::Vec3;

// On the car: what it passed through and the first touch that cost a chance.
struct Witness : engine::Behaviour {
  bool touchesCount = true;
  int checkpointsInOrder = 0;  // the first so many checkpoints, entered in order
  bool outOfOrder = false;
  bool reachedFinish = false;
  std::string hit;  // the path of the first costly touch

  void onTriggerEnter(Object& other) override {
    if (other.tag() == level::kCheckpointTag) {
      const std::string next = "Point" + std::to_string(checkpointsInOrder + 1);
      if (other.name() == next)
        ++checkpointsInOrder;
      else if (other.name().rfind("Point", 0) == 0 && std::stoi(other.name().substr(5)) > checkpointsInOrder)
        outOfOrder = true;  // one further on before this one: entered earlier ones again do not matter
    }
    if (other.tag() == level::kFinishTag) reachedFinish = true;
  }
  void onContactBegin(Object& other) override {
    if (touchesCount && hit.empty() && other.tag() == level::kObstacleTag) hit = other.path();
  }
};

// The car's whole footprint, corner by corner, inside the bay's box as built.
bool wholeCarInBay(const engine::World& world, const level::LevelFile& file,
                   const engine::vehicle::VehicleController& car) {
  const Object* bay = world.findByPath(level::levelObjectName(file.level) + "/ParkingZone");
  if (!bay) return false;
  const auto* collider = bay->getComponent<engine::physics::Collider>();
  if (!collider) return false;
  const Vec3 half = collider->size() * 0.5f;
  const engine::Quat toBay = glm::inverse(bay->transform().rotation());
  for (const float side : {-0.5f, 0.5f})
    for (const float end : {-0.5f, 0.5f}) {
      const Vec3 corner = car.transform().position() +
                          car.transform().rotation() * Vec3(side * car.tuning.width, 0, end * car.tuning.length);
      const Vec3 in = toBay * (corner - bay->transform().position());
      if (std::fabs(in.x) > half.x || std::fabs(in.z) > half.z) return false;
    }
  return true;
}

}  // namespace

PlayResult playLevel(const level::LevelFile& file, int carIndex, std::uint32_t seed, double limitSeconds) {
  PlayResult result;
  inLevelWorld(file, carIndex, [&](engine::World& world, engine::vehicle::VehicleController& car) {
    Witness& witness = car.object().addComponent<Witness>();
    witness.touchesCount = file.level >= level::Player_Colliders::kFirstLevelThatCounts;
    level::HumanDriver& player = level::driveAsPlayer(car.object(), car, level::autopilotRoute(file.route), seed);

    const auto frames = static_cast<long>(limitSeconds / engine::World::kHeadlessStep);
    // The game stops the car in the finish and completes the level there.
    const bool finishLevel = file.kind == level::LevelKind::Finish;
    for (long i = 0; i < frames && !player.finished() && witness.hit.empty(); ++i) {
      world.frame(engine::World::kHeadlessStep);
      if (finishLevel && witness.reachedFinish) break;
    }
    result.seconds = world.time().time;
    if (!witness.hit.empty()) {
      result.lost = "hit " + witness.hit;
      return;
    }
    if (!player.finished() && !(finishLevel && witness.reachedFinish)) {
      result.lost = "not at rest";
      return;
    }
    if (!finishLevel) world.frame(engine::World::kHeadlessStep);  // a physics step with the inputs released
    const int every = static_cast<int>(file.checkpoints.size());
    if (witness.outOfOrder || witness.checkpointsInOrder < every) {
      result.lost = "checkpoints " + std::to_string(witness.checkpointsInOrder) + " of " + std::to_string(every);
      return;
    }
    if (finishLevel) {
      if (!witness.reachedFinish) result.lost = "never entered the finish";
    } else if (!wholeCarInBay(world, file, car)) {
      result.lost = "outside the bay";
    }
    result.won = result.lost.empty();
  });
  return result;
}

}  // namespace tools
