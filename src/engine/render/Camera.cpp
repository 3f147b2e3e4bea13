/*
 * Turns the object's pose and the lens fields into left-handed view and projection matrices, and
 * takes world points through both to image pixels. Enabling enters the camera in its world's
 * RenderRegistry and keeps the pointer, through which both disabling and destruction take it out
 * again.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Object.h"
#include "engine/World.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

void Camera::describe(ClassBuilder<Camera>& c) {
  c.name("Camera");
  CURBSIDE_FIELD(c, fieldOfView);
  CURBSIDE_FIELD(c, nearClip);
  CURBSIDE_FIELD(c, farClip);
  CURBSIDE_FIELD(c, depth);
}
CURBSIDE_REGISTER_CLASS(Camera)

Camera::~Camera() {
  if (registry_) registry_->remove(*this);
}

glm::mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  const glm::vec3 eye = t.position();
  // The game's axes are left-handed (X right, Y up, Z forward): so is the view.
  return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
  // Keeps the depth range from collapsing: a near of 0 becomes 0.0001, and a near of 0.1 with a
  // far of 0.05 gives a far of 0.101.
  const float nearZ = nearClip > 1e-4f ? nearClip : 1e-4f;
  const float farZ = farClip > nearZ + 1e-3f ? farClip : nearZ + 1e-3f;
  const float fov = fieldOfView > 1.0f && fieldOfView < 179.0f ? fieldOfView : 60.0f;
  return glm::perspectiveLH_NO(glm::radians(fov), aspect > 0 ? aspect : 1.0f, nearZ, farZ);
}

glm::vec3 Camera::worldToScreen(const glm::vec3& world, glm::vec2 imageSize) const {
  const glm::vec4 view = viewMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = projectionMatrix(imageSize.x / imageSize.y) * view;
  // A point level with the eye has w = 0 and would divide by zero.
  const float w = clip.w != 0 ? clip.w : 1e-6f;
  const glm::vec2 ndc{clip.x / w, clip.y / w};
  return {(ndc.x * 0.5f + 0.5f) * imageSize.x, (0.5f - ndc.y * 0.5f) * imageSize.y, view.z};
}

void Camera::onEnable() {
  registry_ = &RenderRegistry::of(world());
  registry_->add(*this);
}

void Camera::onDisable() {
  if (registry_) registry_->remove(*this);
}

}  // namespace engine
