#include "level/GuideLines.h"

#include <cmath>
#include <cstddef>

#include "core/PlayerOptions.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"

namespace level {
namespace {

constexpr float kLift = 0.02f;          // over the ground, so the road never hides a line
constexpr float kLineWidth = 0.07f;     // metres across a line
constexpr float kDashWidth = 0.06f;     // metres along the path a dash covers
constexpr float kThickness = 0.01f;     // a flat strip
constexpr float kLabelOutward = 0.45f;  // the words sit this far out from the right line

// The world pose of a point on the ground in the car's frame.
engine::Vec3 onGround(const engine::Transform& car, glm::vec2 p) {
  return car.position() + car.rotation() * engine::Vec3(p.x, kLift, p.y);
}

// A thin strip lying from `a` to `b` (car frame, on the ground), `width` across.
void lay(engine::Object& piece, const engine::Transform& car, glm::vec2 a, glm::vec2 b, float width) {
  const glm::vec2 d = b - a;
  const float yaw = std::atan2(d.x, d.y);  // yaw carries +z towards +x
  engine::Transform& t = piece.transform();
  t.setPosition(onGround(car, (a + b) * 0.5f));
  t.setRotation(car.rotation() * glm::angleAxis(yaw, engine::Vec3(0, 1, 0)));
  t.setLocalScale({width, kThickness, glm::length(d)});
}

// A car settled on its springs still stirs by fractions of a millimetre.
constexpr float kStillWithin = 1e-3f;  // metres
constexpr float kStillTurn = 1e-5f;    // of a unit quaternion's parts: about a thousandth of a degree
constexpr float kStillSteer = 0.01f;   // degrees

bool sameTurn(const engine::Quat& p, engine::Quat q) {
  if (glm::dot(p, q) < 0) q = -q;  // q and -q are the same turn
  const glm::vec4 apart = glm::abs(glm::vec4(p.x - q.x, p.y - q.y, p.z - q.z, p.w - q.w));
  return glm::max(glm::max(apart.x, apart.y), glm::max(apart.z, apart.w)) <= kStillTurn;
}

bool samePose(const engine::Vec3& a, const engine::Vec3& b, const engine::Quat& p, const engine::Quat& q) {
  return glm::distance(a, b) <= kStillWithin && sameTurn(p, q);
}

}  // namespace

bool GuideLines::LaidFor::near(const LaidFor& other) const {
  return reversing == other.reversing && std::fabs(steer - other.steer) <= kStillSteer &&
         samePose(carAt, other.carAt, carTurn, other.carTurn) && samePose(eyeAt, other.eyeAt, eyeTurn, other.eyeTurn);
}

void GuideLines::describe(engine::ClassBuilder<GuideLines>& c) {
  c.name("GuideLines");
  CURBSIDE_OPERATION(c, ReadOptions);
  CURBSIDE_FIELD(c, path);
  CURBSIDE_FIELD(c, leftLine);
  CURBSIDE_FIELD(c, rightLine);
  CURBSIDE_FIELD(c, dashes);
  CURBSIDE_FIELD(c, canvas);
  CURBSIDE_FIELD(c, drivingControls);
}
CURBSIDE_REGISTER_CLASS(GuideLines)

void GuideLines::ReadOptions() {
  on_ = core::readToggle(world().service<platform::PreferenceStore>(), core::options::GuideLines);
}

void GuideLines::onStart() {
  ReadOptions();
  show(false);
}

void GuideLines::onLateUpdate() {
  engine::vehicle::VehicleController* car = on_ ? watch_.car(world()) : nullptr;
  if (!car || !watch_.driving(world(), *car, drivingControls.get())) {
    show(false);
    return;
  }
  show(true);
  const GuideCar size{car->tuning.wheelbase, car->tuning.width, car->tuning.length, car->tuning.height};
  const float steer = car->steeringDegrees();
  const bool reversing = watch_.reversing(*car);
  const engine::Camera* camera = engine::RenderRegistry::of(world()).mainCamera();
  LaidFor now{car->transform().position(), {}, car->transform().rotation(), {}, steer, reversing};
  if (camera) {
    now.eyeAt = camera->transform().position();
    now.eyeTurn = camera->transform().rotation();
  }
  if (laidFor_ && laidFor_->near(now)) return;
  laidFor_ = now;
  placeLine(leftLine, car->transform(), size, steer, reversing, GuideSide::Left);
  placeLine(rightLine, car->transform(), size, steer, reversing, GuideSide::Right);
  placeMarks(car->transform(), size, steer, reversing);
}

void GuideLines::show(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  laidFor_.reset();  // laid afresh when shown again
  if (engine::Object* root = path.get()) root->setActive(shown);
  for (const engine::Ref<engine::ui::Rect>& label : labels)
    if (engine::ui::Rect* rect = label.get()) rect->object().setActive(shown);
}

void GuideLines::placeLine(const std::vector<engine::ObjectRef>& pieces, const engine::Transform& car,
                           const GuideCar& size, float steer, bool reversing, GuideSide side) {
  if (pieces.empty()) return;
  const float step = kGuideLength / static_cast<float>(pieces.size());
  glm::vec2 from = guidePoint(size, steer, reversing, side, 0);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const glm::vec2 to = guidePoint(size, steer, reversing, side, step * static_cast<float>(i + 1));
    if (engine::Object* piece = pieces[i].get()) lay(*piece, car, from, to, kLineWidth);
    from = to;
  }
}

void GuideLines::placeMarks(const engine::Transform& car, const GuideCar& size, float steer, bool reversing) {
  const engine::Camera* camera = engine::RenderRegistry::of(world()).mainCamera();
  const engine::ui::Canvas* onCanvas = canvas.get();
  // The camera in the car's frame, for whether the body hides a mark.
  const engine::Vec3 eye =
      camera ? glm::conjugate(car.rotation()) * (camera->transform().position() - car.position()) : engine::Vec3(0);
  for (std::size_t i = 0; i < kGuideMarks.size(); ++i) {
    const glm::vec2 left = guidePoint(size, steer, reversing, GuideSide::Left, kGuideMarks[i]);
    const glm::vec2 right = guidePoint(size, steer, reversing, GuideSide::Right, kGuideMarks[i]);
    // A strip across, from line to line: square to the path where it is.
    if (engine::Object* dash = i < dashes.size() ? dashes[i].get() : nullptr) lay(*dash, car, left, right, kDashWidth);
    engine::ui::Rect* label = i < labels.size() ? labels[i].get() : nullptr;
    if (!label) continue;
    // Beside the right line, but the middle mark beside the left one, so that
    // marks seen close together from behind the car never write over each other.
    const bool onLeft = i == 1;
    const glm::vec2 across = glm::normalize(right - left) * kLabelOutward;
    const glm::vec2 outward = onLeft ? left - across : right + across;
    const glm::vec3 at =
        camera && onCanvas ? camera->worldToScreen(onGround(car, outward), onCanvas->size()) : glm::vec3(0, 0, -1);
    const bool seen = at.z > 0 && !carHides(size, eye, engine::Vec3(outward.x, kLift, outward.y));
    if (label->object().activeSelf() != seen) label->object().setActive(seen);
    if (seen) label->anchoredPosition = {at.x, at.y};
  }
}

}  // namespace level
