#include "engine/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/World.h"
#include "engine/internal/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {
namespace {

// The record's first member is not the body, so reach it through the world's
// record type: the body record keeps a btRigidBody; PhysicsWorld exposes it.
btRigidBody* native(const RigidBody& b) { return static_cast<btRigidBody*>(b.nativeBody()); }

}  // namespace

void RigidBody::setKinematic(bool kinematic) {
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  if (auto* physics = world().findService<PhysicsWorld>()) physics->rebuild(*this);
}

Vec3 RigidBody::velocity() const {
  btRigidBody* b = native(*this);
  return b ? toVec3(b->getLinearVelocity()) : Vec3(0);
}

void RigidBody::setVelocity(const Vec3& v) {
  if (btRigidBody* b = native(*this); b && !kinematic_) {
    b->setLinearVelocity(toBt(v));
    b->activate(true);
  }
}

Vec3 RigidBody::angularVelocity() const {
  btRigidBody* b = native(*this);
  return b ? toVec3(b->getAngularVelocity()) : Vec3(0);
}

void RigidBody::setAngularVelocity(const Vec3& w) {
  if (btRigidBody* b = native(*this); b && !kinematic_) {
    b->setAngularVelocity(toBt(w));
    b->activate(true);
  }
}

void RigidBody::teleport(const Vec3& position, const Quat& rotation) {
  // Placing the object is enough: the world sees the new pose before its next
  // step, moves the body there and clears its motion.
  transform().setPosition(position);
  transform().setRotation(rotation);
  if (btRigidBody* b = native(*this)) {
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
  }
}

void RigidBody::setLinearFactor(const Vec3& factor) {
  if (btRigidBody* b = native(*this)) b->setLinearFactor(toBt(factor));
}

void RigidBody::applyCentralForce(const Vec3& force) {
  if (btRigidBody* b = native(*this); b && !kinematic_) {
    b->applyCentralForce(toBt(force));
    b->activate(true);
  }
}

void RigidBody::onEnable() {
  if (auto* physics = world().findService<PhysicsWorld>()) physics->add(*this);
}

void RigidBody::onDisable() {
  if (auto* physics = world().findService<PhysicsWorld>()) physics->remove(*this);
}

}  // namespace engine::physics
