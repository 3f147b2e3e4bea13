/*
 * Raises the static fail flag, then lets the live level controller carry out the failure.
 */
#include "level/LoseLevel.h"

#include <string>

#include "engine/ClassInfo.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "level/GameManager.h"

namespace level {

void loseLevel(const engine::Component& by) {
  // Set before the controller lookup, so the level counts as lost even when no controller is
  // found.
  GameManager::levelFail = true;
  if (GameManager* manager = GameManager::Instance.get()) {
    manager->LevelFail();
    return;
  }
  const engine::ClassInfo* info = by.classInfo();
  engine::Log::error((info ? info->name() : std::string("a behaviour")) + " on '" + by.object().path() +
                     "': no level controller (GameManager.Instance) to fail the level");
}

}  // namespace level
