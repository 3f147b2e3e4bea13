#pragma once
// Where an object is: a local pose relative to its parent, and the world pose
// derived from it. Units and axes as in Math.h (metres, degrees, Y up, +Z
// forward). The parent and the ordered children live on the Object.
#include "engine/Math.h"

namespace engine {

class Object;

class Transform {
 public:
  explicit Transform(Object& owner) : owner_(owner) {}

  Object& object() const { return owner_; }

  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void setLocalPosition(const Vec3& p);
  void setLocalRotation(const Quat& q);
  void setLocalEuler(const Vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }
  void setLocalScale(const Vec3& s);

  // World pose, through every parent.
  Mat4 worldMatrix() const;
  Vec3 position() const;
  Quat rotation() const;
  Vec3 euler() const { return eulerFromQuat(rotation()); }
  void setPosition(const Vec3& world);
  void setRotation(const Quat& world);
  void setEuler(const Vec3& degrees) { setRotation(quatFromEuler(degrees)); }

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

  // Rotates about an axis through a world point, by degrees.
  void rotateAround(const Vec3& worldPoint, const Vec3& axis, float degrees);

  // Bumped on every change to this transform; systems that mirror poses
  // (physics, rendering) compare it to notice moves.
  unsigned version() const { return version_; }

 private:
  Object& owner_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  unsigned version_ = 0;
};

}  // namespace engine
