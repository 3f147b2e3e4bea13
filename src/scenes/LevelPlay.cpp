/*
 * Attaches parking, checkpoint and collision behaviours to levels and cars that already exist, and
 * leaves the checkpoint set-up to a start-up step. The work is split because the builder runs
 * before the level controller has chosen a car: the builder only adds components, and the start-up
 * step later asks the controller for its car and resets the chain found there. Broken build input
 * throws, while a car or chain absent at start-up is logged and skipped.
 */
#include "scenes/LevelPlay.h"

#include <string>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "level/GameManager.h"
#include "level/HitRumble.h"
#include "level/ParkingDetector.h"
#include "level/PlayerCheckPoints.h"
#include "level/Player_Colliders.h"

namespace scenes {
namespace {

// The chosen car's checkpoint chain, once the level controller has made the
// chosen level and car active in its own start-up.
class CheckPointsAtStart : public engine::Behaviour {
 public:
  void onStart() override {
    // A null controller and a controller without a car both end in the error branch below.
    level::GameManager* manager = level::GameManager::Instance.get();
    engine::Object* car = manager ? manager->playerCar() : nullptr;
    if (!car) {
      engine::Log::error("LevelPlay: the level controller placed no car; its checkpoints are not set up");
      return;
    }
    auto* chain = car->getComponent<level::PlayerCheckPoints>();
    if (!chain) {
      engine::Log::error("LevelPlay: car '" + car->path() +
                         "' has no PlayerCheckPoints; its checkpoints are not set up");
      return;
    }
    chain->LevelOn();
    chain->ResetCheckPoints();
  }
};

// The list name and index serve only the message: a dead fourth level reads "levels[3] is no
// object".
engine::Object& live(const engine::ObjectRef& ref, const char* list, std::size_t index) {
  if (engine::Object* o = ref.get()) return *o;
  throw engine::ProgrammerError(std::string("buildLevelPlay: ") + list + "[" + std::to_string(index) +
                                "] is no object");
}

}  // namespace

std::vector<engine::Ref<level::ParkingDetector>> buildLevelPlay(engine::World& world,
                                                                const std::vector<engine::ObjectRef>& levels,
                                                                const std::vector<engine::ObjectRef>& cars) {
  if (!world.findFirst<level::GameManager>())
    throw engine::ProgrammerError(
        "buildLevelPlay: the level controller must be created first (its start-up makes the level and car that the "
        "checkpoint start-up reads)");

  // Levels without a ParkingZone are skipped, so a position in this list is not a level number.
  std::vector<engine::Ref<level::ParkingDetector>> detectors;
  for (std::size_t n = 0; n < levels.size(); ++n)
    if (engine::Object* zone = live(levels[n], "levels", n).findChild("ParkingZone")) {
      auto& detector = zone->addComponent<level::ParkingDetector>();
      detectors.push_back(detector.refAs(&detector));
    }

  for (std::size_t n = 0; n < cars.size(); ++n) {
    engine::Object& car = live(cars[n], "cars", n);
    car.addComponent<level::PlayerCheckPoints>();
    car.addComponent<level::Player_Colliders>();
    car.addComponent<level::HitRumble>();  // the pad's knock on a hit
  }

  world.createObject("LevelPlay").addComponent<CheckPointsAtStart>();
  return detectors;
}

}  // namespace scenes
