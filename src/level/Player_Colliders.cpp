/*
 * Two physics callbacks filter what the car touched by its tag and turn it into a spent chance, a
 * lost level or a completed one. The chances are a static count on GameManager, so they go down
 * even when no controller exists to display them. Calls on the controller itself go through
 * levelController, which logs its absence.
 */
#include "level/Player_Colliders.h"

#include <string>

#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "level/GameManager.h"
#include "level/LevelFile.h"
#include "level/LoseLevel.h"
#include "platform/PreferenceStore.h"

namespace level {
namespace {

// Null means the absence has already been logged, so callers just skip their step. forWhat ends
// the log sentence and should be a verb phrase.
GameManager* levelController(const engine::Object& car, const char* forWhat) {
  GameManager* manager = GameManager::Instance.get();
  if (!manager)
    engine::Log::error("Player_Colliders on '" + car.path() + "': no level controller (GameManager.Instance) to " +
                       forWhat);
  return manager;
}

// The obstacle's own look: a renderer on the object itself, or on its "Look"
// child (how the level builder makes objects with a collider).
engine::MeshRenderer* ownRenderer(engine::Object& obstacle) {
  if (auto* r = obstacle.getComponent<engine::MeshRenderer>()) return r;
  engine::Object* look = obstacle.findChild("Look");
  return look ? look->getComponent<engine::MeshRenderer>() : nullptr;
}

}  // namespace

void Player_Colliders::describe(engine::ClassBuilder<Player_Colliders>& c) { c.name("Player_Colliders"); }
CURBSIDE_REGISTER_CLASS(Player_Colliders)

void Player_Colliders::onContactBegin(engine::Object& other) {
  engine::Log::info("Fail");
  if (core::Prefs(world().service<platform::PreferenceStore>()).get(core::keys::Level) < kFirstLevelThatCounts) return;
  if (!other.compareTag(kObstacleTag)) return;

  // With 1 chance left, this contact brings the count to 0 and returns; the next one that counts
  // fails the level. Two chances thus absorb two hits, and the third loses.
  if (GameManager::noOfChances != 0) {
    GameManager::noOfChances = GameManager::noOfChances - 1;
    if (GameManager* manager = levelController(object(), "show the chances left"))
      if (engine::ui::Text* shown = manager->chanceIndicator.get())
        shown->text = std::to_string(GameManager::noOfChances.get());
    return;
  }

  // A missing renderer costs only the colour: loseLevel runs either way.
  if (engine::MeshRenderer* look = ownRenderer(other))
    look->material().color = kHitColour;
  else
    engine::Log::warning("Player_Colliders: obstacle '" + other.path() + "' has no renderer of its own to turn red");
  loseLevel(*this);
}

void Player_Colliders::onTriggerEnter(engine::Object& other) {
  if (!other.compareTag(kFinishTag)) return;
  if (auto* body = object().getComponent<engine::physics::RigidBody>())
    body->setKinematic(true);
  else
    engine::Log::error("Player_Colliders on '" + object().path() +
                       "': the car has no rigid body to stop at the finish");
  // Reached with or without a rigid body, so a car that could not be stopped still completes the
  // level.
  other.setActive(false);
  if (GameManager* manager = levelController(object(), "complete the level")) manager->LevelComplete();
}

}  // namespace level
