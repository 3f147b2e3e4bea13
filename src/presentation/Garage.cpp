/*
 * Resolves the car once at start, keeping one that is already set, then orbits this object about
 * the y axis through the car's current position. Frames with no car do nothing.
 */
#include "presentation/Garage.h"

#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace presentation {

void Garage::describe(engine::ClassBuilder<Garage>& c) {
  c.name("Garage");
  CURBSIDE_FIELD(c, playerCar);
}
CURBSIDE_REGISTER_CLASS(Garage)

void Garage::onStart() {
  if (playerCar) return;
  if (engine::Object* car = world().findWithTag("Player")) playerCar = car->ref();
}

void Garage::onUpdate() {
  const engine::Object* car = playerCar.get();
  if (!car) return;
  transform().rotateAround(car->transform().position(), engine::Vec3{0, 1, 0}, kDegreesPerFrame);
}

}  // namespace presentation
