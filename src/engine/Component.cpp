/*
 * Forwards to the owning object, so these calls need owner_ set by Object::attach first.
 */
#include "engine/Component.h"

#include "engine/Object.h"

namespace engine {

World& Component::world() const { return owner_->world(); }
Transform& Component::transform() const { return owner_->transform(); }
ObjectId Component::ownerId() const { return owner_->id(); }

}  // namespace engine
