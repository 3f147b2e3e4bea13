#include "engine/Behaviour.h"

#include <string>

#include "engine/World.h"

namespace engine {

void Behaviour::startRoutine(Routine routine) { world().startRoutine(*this, std::move(routine)); }

void Behaviour::invoke(std::string_view operation, double seconds) {
  const ClassInfo* info = classInfo();
  const Operation* op = info ? info->findOperation(operation) : nullptr;
  if (!op)
    throw ProgrammerError(
        "delayed call of '" + std::string(operation) +
        "': " + (info ? info->name() + " registers no such operation" : "this class registers no operations"));
  world().invoke(*this, *op, seconds);
}

}  // namespace engine
