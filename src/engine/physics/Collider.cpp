#include "engine/physics/Collider.h"

#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

void Collider::setBox(const Vec3& size, const Vec3& center) {
  shape_ = Shape::Box;
  size_ = size;
  center_ = center;
}

void Collider::setMesh(std::vector<Vec3> triangles) {
  shape_ = Shape::Mesh;
  triangles_ = std::move(triangles);
}

void Collider::onEnable() {
  if (auto* physics = world().findService<PhysicsWorld>()) physics->add(*this);
}

void Collider::onDisable() {
  if (auto* physics = world().findService<PhysicsWorld>()) physics->remove(*this);
}

}  // namespace engine::physics
