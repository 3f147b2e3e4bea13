/*
 * Starts a level's fireworks by walking the list once; an empty entry is logged with its index and
 * skipped.
 */
#include "level/FireWorks.h"

#include <string>

#include "engine/Log.h"
#include "engine/Object.h"

namespace level {

void FireWorks::describe(engine::ClassBuilder<FireWorks>& c) {
  c.name("FireWorks");
  CURBSIDE_FIELD(c, fireWorks);
}
CURBSIDE_REGISTER_CLASS(FireWorks)

void FireWorks::onStart() {
  for (std::size_t i = 0; i < fireWorks.size(); ++i) {
    engine::ParticleSystem* system = fireWorks[i].get();
    if (!system) {
      engine::Log::error("FireWorks on '" + object().path() + "': fireWorks[" + std::to_string(i) +
                         "] is no particle system; the others go up without it");
      continue;
    }
    // The object is switched on first, so that play() reaches a system whose object is active.
    system->object().setActive(true);
    system->play();
  }
}

}  // namespace level
