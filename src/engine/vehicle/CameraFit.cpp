/*
 * Measures a target's box and a camera's view cone as plain numbers for placing a camera.
 */
#include "engine/vehicle/CameraFit.h"

#include <algorithm>
#include <cmath>

#include "engine/Object.h"
#include "engine/World.h"
#include "engine/input/InputState.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"

namespace engine::vehicle {

TargetBox targetBox(const Object& target) {
  for (const auto& component : target.components()) {
    const auto* c = dynamic_cast<const physics::Collider*>(component.get());
    if (c && c->shape() == physics::Collider::Shape::Box && !c->isTrigger())
      return {c->size() * 0.5f, c->center(), true};
  }
  return {};
}

Lens lensOf(const Camera* eye, const World& world) {
  // No eye, or an angle outside 1 to 179 degrees, gives 60, which keeps the tangent below positive
  // and finite.
  const float fov = eye && eye->fieldOfView > 1.0f && eye->fieldOfView < 179.0f ? eye->fieldOfView : 60.0f;
  const float nearClip = eye ? std::max(eye->nearClip, 1e-4f) : 0.1f;
  float aspect = 16.0f / 9.0f;
  if (const auto* input = world.findService<InputState>(); input && input->windowSize.x > 0 && input->windowSize.y > 0)
    aspect = input->windowSize.x / input->windowSize.y;
  const float tanV = std::tan(glm::radians(fov) * 0.5f), tanH = tanV * aspect;
  // At 60 degrees and 16:9, tanV is 0.577 and tanH 1.026, so the vertical 30 degrees counts; a
  // near clip of 0.1 reaches 0.154.
  return {std::atan(std::min(tanV, tanH)), nearClip * std::sqrt(1 + tanV * tanV + tanH * tanH)};
}

}  // namespace engine::vehicle
