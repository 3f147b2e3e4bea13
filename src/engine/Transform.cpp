/*
 * Keeps a pose relative to the parent and derives the world pose from it. World reads climb the
 * parent chain each time, with nothing cached; world setters convert to local values and go
 * through the local setters, which bump version_. A parent's move leaves its children's version_
 * unchanged.
 */
#include "engine/Transform.h"

#include "engine/Object.h"

namespace engine {
namespace {

const Transform* parentTransform(const Object& o) {
  const Object* p = o.parent();
  return p ? &p->transform() : nullptr;
}

}  // namespace

void Transform::setLocalPosition(const Vec3& p) {
  localPosition_ = p;
  ++version_;
}
void Transform::setLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  ++version_;
}
void Transform::setLocalScale(const Vec3& s) {
  localScale_ = s;
  ++version_;
}

Mat4 Transform::worldMatrix() const {
  // Applied right to left: scale, then rotation, then translation.
  Mat4 local =
      glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1.0f), localScale_);
  const Transform* parent = parentTransform(owner_);
  return parent ? parent->worldMatrix() * local : local;
}

Vec3 Transform::position() const {
  const Transform* parent = parentTransform(owner_);
  if (!parent) return localPosition_;
  return Vec3(parent->worldMatrix() * glm::vec4(localPosition_, 1.0f));
}

Quat Transform::rotation() const {
  const Transform* parent = parentTransform(owner_);
  return parent ? glm::normalize(parent->rotation() * localRotation_) : localRotation_;
}

void Transform::setPosition(const Vec3& world) {
  const Transform* parent = parentTransform(owner_);
  // The inverse exists only if no parent up the chain has a zero scale on an axis.
  setLocalPosition(parent ? Vec3(glm::inverse(parent->worldMatrix()) * glm::vec4(world, 1.0f)) : world);
}

void Transform::setRotation(const Quat& world) {
  const Transform* parent = parentTransform(owner_);
  // Solves parent * local = world for local.
  setLocalRotation(parent ? glm::inverse(parent->rotation()) * world : world);
}

void Transform::rotateAround(const Vec3& worldPoint, const Vec3& axis, float degrees) {
  // About the origin, 90 degrees around Y takes (1, 0, 0) to (0, 0, -1). The axis may have any
  // length but zero.
  const Quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  setPosition(worldPoint + turn * (position() - worldPoint));
  setRotation(turn * rotation());
}

}  // namespace engine
