/*
 * Publishes the light's settings to the class system and enters it in its world's RenderRegistry
 * while enabled; the pointer kept from enabling serves removal on disable and on destruction.
 */
#include "engine/render/Light.h"

#include "engine/Object.h"
#include "engine/World.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

void Light::describe(ClassBuilder<Light>& c) {
  c.name("Light");
  CURBSIDE_FIELD(c, intensity);
  CURBSIDE_FIELD(c, shadows);
  CURBSIDE_FIELD(c, shadowDistance);
  CURBSIDE_FIELD(c, shadowStrength);
}
CURBSIDE_REGISTER_CLASS(Light)

Light::~Light() {
  if (registry_) registry_->remove(*this);
}

// Points away from the sun; a vector towards it is the negative.
Vec3 Light::direction() const { return glm::normalize(transform().forward()); }

void Light::onEnable() {
  registry_ = &RenderRegistry::of(world());
  registry_->add(*this);
}

void Light::onDisable() {
  if (registry_) registry_->remove(*this);
}

}  // namespace engine
