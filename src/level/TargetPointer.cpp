#include "level/TargetPointer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/trigonometric.hpp>
#include <glm/vec4.hpp>

#include "engine/Object.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"
#include "level/GameManager.h"
#include "level/LevelFile.h"
#include "level/PlayerCheckPoints.h"

namespace level {

PointerPlace placePointer(const glm::vec3& clip, glm::vec2 canvasSize, float edgeMargin, float topMargin) {
  PointerPlace out;
  const float x = clip.x, y = clip.y, w = clip.z;
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w)) return out;
  if (w > 0 && std::fabs(x) <= w && std::fabs(y) <= w) return out;  // on screen: the player sees it

  // Clip x and y keep the side and the height of the target as the camera
  // sees it even behind the camera, where dividing by w would mirror them.
  glm::vec2 dir{x * canvasSize.x * 0.5f, -y * canvasSize.y * 0.5f};
  if (std::fabs(dir.x) + std::fabs(dir.y) < 1e-6f) dir = {0, 1};  // straight behind: the bottom edge

  // From the middle of the room left inside the margins out to its edge.
  const float left = std::min(edgeMargin, canvasSize.x * 0.5f), right = std::max(canvasSize.x - edgeMargin, left);
  const float top = std::min(topMargin, canvasSize.y * 0.5f), bottom = std::max(canvasSize.y - edgeMargin, top);
  const glm::vec2 centre{(left + right) * 0.5f, (top + bottom) * 0.5f},
      half{(right - left) * 0.5f, (bottom - top) * 0.5f};
  constexpr float kFar = std::numeric_limits<float>::max();
  const float t =
      std::min(dir.x != 0 ? half.x / std::fabs(dir.x) : kFar, dir.y != 0 ? half.y / std::fabs(dir.y) : kFar);
  out.shown = true;
  out.position = centre + dir * t;
  out.rotation = glm::degrees(std::atan2(dir.x, -dir.y));
  return out;
}

void TargetPointer::describe(engine::ClassBuilder<TargetPointer>& c) {
  c.name("TargetPointer");
  CURBSIDE_FIELD(c, pointer);
  CURBSIDE_FIELD(c, canvas);
  CURBSIDE_FIELD(c, edgeMargin);
  CURBSIDE_FIELD(c, topMargin);
}
CURBSIDE_REGISTER_CLASS(TargetPointer)

void TargetPointer::findCarAndGoal() {
  const GameManager* manager = GameManager::Instance.get();
  engine::Object* car = manager ? manager->playerCar() : nullptr;
  if (!car) return;  // the level controller has not placed it yet
  searched_ = true;
  if (auto* chain = car->getComponent<PlayerCheckPoints>()) chain_ = chain->refAs(chain);
  // Lookups by name see the active level only.
  if (engine::Object* zone = world().find("ParkingZone"))
    goal_ = zone->ref();
  else if (engine::Object* finish = world().findWithTag(kFinishTag))
    goal_ = finish->ref();
}

engine::Object* TargetPointer::currentTarget() {
  if (!searched_) findCarAndGoal();
  if (const PlayerCheckPoints* chain = chain_.get())
    if (chain->i >= 0 && chain->i < static_cast<std::int32_t>(chain->CheckPoints.size()))
      if (engine::Object* next = chain->CheckPoints[static_cast<std::size_t>(chain->i)].get()) return next;
  engine::Object* goal = goal_.get();
  return goal && goal->activeInHierarchy() ? goal : nullptr;
}

void TargetPointer::show(bool shown) {
  engine::Object& o = pointer->object();
  if (o.activeSelf() != shown) o.setActive(shown);
}

void TargetPointer::onLateUpdate() {
  if (!pointer) return;
  if (!registry_) registry_ = &engine::RenderRegistry::of(world());
  const engine::Object* target = currentTarget();
  const engine::Camera* camera = registry_->mainCamera();
  const engine::ui::Canvas* onCanvas = canvas.get();
  if (!target || !camera || !onCanvas) {
    show(false);
    return;
  }
  const glm::vec2 size = glm::max(onCanvas->size(), glm::vec2(1, 1));
  const glm::vec4 clip = camera->projectionMatrix(size.x / size.y) * camera->viewMatrix() *
                         glm::vec4(target->transform().position(), 1.0f);
  const PointerPlace place = placePointer({clip.x, clip.y, clip.w}, size, edgeMargin, topMargin);
  show(place.shown);
  if (!place.shown) return;
  pointer->anchoredPosition = place.position;
  pointer->rotation = place.rotation;
}

}  // namespace level
