#pragma once
// A body the physics world moves: dynamic (gravity, contacts) or kinematic
// (moved only by its object's transform; stops when made kinematic). Its
// shape is the solid Colliders on its object and on children without a body
// of their own. The physics world writes the body's pose back to its object
// after every fixed step; a pose the game sets on the object (a start point)
// takes effect at once in the next step and clears the body's motion.
#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace engine::physics {

class PhysicsWorld;

class RigidBody : public Behaviour {
 public:
  float mass = 1.0f;  // kg (dynamic bodies)
  float linearDamping = 0.0f;
  float angularDamping = 0.05f;
  float friction = 0.8f;
  bool neverSleeps = false;          // the player's car: a sleeping body ignores engine force
  Vec3 centerOfMassOffset{0, 0, 0};  // in the object's space

  bool isKinematic() const { return kinematic_; }
  // Any time: a body made kinematic stops and is moved only by its transform.
  void setKinematic(bool kinematic);

  Vec3 velocity() const;
  void setVelocity(const Vec3& v);
  Vec3 angularVelocity() const;
  void setAngularVelocity(const Vec3& w);
  // Places the body now, with no motion left.
  void teleport(const Vec3& position, const Quat& rotation);
  // Which axes the body may move along (1 free, 0 locked).
  void setLinearFactor(const Vec3& factor);
  void applyCentralForce(const Vec3& force);

  void onEnable() override;
  void onDisable() override;

  // For the engine's vehicle: the Bullet body while in the world.
  void* nativeBody() const;

 private:
  friend class PhysicsWorld;
  bool kinematic_ = false;
  void* native_ = nullptr;
};

}  // namespace engine::physics
