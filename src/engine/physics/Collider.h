#pragma once
// A collision shape on an object: a box or a triangle mesh, solid or a
// trigger volume. Without a RigidBody on the object (or a parent) it is a
// static collider: ground, kerbs, obstacles. It follows its object: moving
// the object moves it; an inactive object leaves the physics world and
// returns when reactivated. A trigger reports enter, stay and exit for rigid
// bodies only (never for static colliders) and pushes nothing.
//
// Sizes are in the object's local metres and scale with its world scale
// (a mesh takes the scale it has when it enters the world).
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace engine::physics {

class PhysicsWorld;

class Collider : public Behaviour {
 public:
  enum class Shape { Box, Mesh };

  // A box of this full size, centred at `center` in the object's space.
  void setBox(const Vec3& size, const Vec3& center = Vec3(0));
  // Triangles in the object's space, three vertices each (static colliders only).
  void setMesh(std::vector<Vec3> triangles);
  void setTrigger(bool trigger);

  Shape shape() const { return shape_; }
  const Vec3& size() const { return size_; }
  const Vec3& center() const { return center_; }
  const std::vector<Vec3>& triangles() const { return triangles_; }
  bool isTrigger() const { return trigger_; }

  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld;
  void refresh();
  Shape shape_ = Shape::Box;
  Vec3 size_{1, 1, 1};
  Vec3 center_{0, 0, 0};
  std::vector<Vec3> triangles_;
  bool trigger_ = false;
  void* native_ = nullptr;  // the physics world's record while in the world
};

}  // namespace engine::physics
