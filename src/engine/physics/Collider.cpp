#include "engine/physics/Collider.h"

#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

void Collider::setBox(const Vec3& size, const Vec3& center) {
  shape_ = Shape::Box;
  size_ = size;
  center_ = center;
  refresh();
}

void Collider::setMesh(std::vector<Vec3> triangles) {
  shape_ = Shape::Mesh;
  triangles_ = std::move(triangles);
  refresh();
}

void Collider::setTrigger(bool trigger) {
  if (trigger_ == trigger) return;
  auto* physics = created() && object().activeInHierarchy() ? world().findService<PhysicsWorld>() : nullptr;
  if (physics) physics->remove(*this);  // leaves as what it was
  trigger_ = trigger;
  if (physics) physics->add(*this);
}

// A collider already in the world (made at run time, then shaped) takes its
// new shape at once.
void Collider::refresh() {
  if (!created() || !object().activeInHierarchy()) return;
  if (auto* physics = world().findService<PhysicsWorld>()) {
    physics->remove(*this);
    physics->add(*this);
  }
}

void Collider::onEnable() {
  if (auto* physics = world().findService<PhysicsWorld>()) physics->add(*this);
}

void Collider::onDisable() {
  if (auto* physics = world().findService<PhysicsWorld>()) physics->remove(*this);
}

}  // namespace engine::physics
