/*
 * Moves a panel between an away pose and its resting pose through a small state machine. The play
 * calls set the state, place the panel at the starting pose and leave the rest to onLateUpdate,
 * which advances the elapsed time, blends the two poses by the eased share and hands the result to
 * apply. Reaching the duration leads to finish, which runs the callbacks. A playIn or showAtRest
 * made while inactive leaves a pending request that onEnable consumes.
 */
#include "engine/ui/PanelMotion.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

float ease(Easing easing, float t) {
  // A NaN share counts as finished, so a bad value gives the end pose instead of spreading NaN
  // into the Rect.
  t = std::clamp(std::isnan(t) ? 1.0f : t, 0.0f, 1.0f);
  switch (easing) {
    case Easing::Linear: return t;
    case Easing::EaseInCubic: return t * t * t;
    case Easing::EaseOutCubic: {
      const float u = 1 - t;
      return 1 - u * u * u;
    }
    case Easing::EaseInOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      const float u = -2 * t + 2;
      return 1 - u * u * u / 2;
    }
    case Easing::EaseOutBack: {
      // The curve still starts at 0 (1 - c3 + c1) and ends at 1, but passes 1 on the way: t = 0.5
      // gives 1 - 0.338 + 0.425, about 1.088.
      constexpr float c1 = 1.70158f, c3 = c1 + 1;
      const float u = t - 1;
      return 1 + c3 * u * u * u + c1 * u * u;
    }
  }
  return t;
}

Rect* PanelMotion::rect() const { return object().getComponent<Rect>(); }

void PanelMotion::findCanvas() {
  // The root's canvas is the one laid out to the window (a canvas further down is an element).
  canvas_.reset();
  // Climbs to the root without stopping at a hit, so a higher canvas overwrites one below it; with
  // none, the reference stays empty and awayPose uses 1920x1080.
  for (Object* o = &object(); o; o = o->parent())
    if (Canvas* c = o->getComponent<Canvas>()) canvas_ = c->refAs(c);
}

PanelMotion::Pose PanelMotion::awayPose(const Motion& m) const {
  Pose p;
  const Canvas* canvas = canvas_.get();
  const glm::vec2 size = canvas ? canvas->size() : glm::vec2(1920, 1080);
  switch (m.kind) {
    case MotionKind::None: break;
    case MotionKind::Slide:
      switch (m.edge) {
        case Edge::Left: p.offsetX = -size.x; break;
        case Edge::Right: p.offsetX = size.x; break;
        case Edge::Top: p.offsetY = -size.y; break;
        case Edge::Bottom: p.offsetY = size.y; break;
      }
      break;
    case MotionKind::Scale: p.scale = m.scale; break;
    case MotionKind::Fade: p.alpha = 0; break;
  }
  return p;
}

void PanelMotion::apply(const Pose& pose) {
  if (Rect* r = rect()) {
    r->offset = {pose.offsetX, pose.offsetY};
    r->scale = {pose.scale, pose.scale};
  }
  const bool fades = in.kind == MotionKind::Fade || out.kind == MotionKind::Fade;
  OpacityGroup* group = object().getComponent<OpacityGroup>();
  if (!group && fades) group = &object().addComponent<OpacityGroup>();
  if (group && fades) group->alpha = pose.alpha;
}

void PanelMotion::onEnable() {
  active_ = true;
  findCanvas();
  const Pending pending = pending_;
  // Cleared before acting, so a request serves one activation. A pending Rest wins over
  // playInOnEnable.
  pending_ = Pending::None;
  if (pending == Pending::Rest) return showAtRest();
  if (pending == Pending::In || playInOnEnable) return playIn();
  state_ = State::WaitingIn;
  elapsed_ = 0;
  apply(awayPose(in));
}

void PanelMotion::onDisable() {
  active_ = false;
  pending_ = Pending::None;
  // Whatever is left of an animation ends here, quietly.
  if (state_ == State::PlayingIn) {
    state_ = State::AtRest;
    apply(Pose{});
  } else if (state_ == State::PlayingOut) {
    state_ = State::Out;
    apply(awayPose(out));
  }
  elapsed_ = 0;
}

void PanelMotion::playIn() {
  if (!canvas_) findCanvas();
  if (!active_) {
    pending_ = Pending::In;
    state_ = State::WaitingIn;
    apply(awayPose(in));
    return;
  }
  state_ = State::PlayingIn;
  elapsed_ = 0;
  apply(awayPose(in));
  if (!(in.duration > 0) || in.kind == MotionKind::None) finish(Direction::In);
}

void PanelMotion::playOut() {
  if (!canvas_) findCanvas();
  if (!active_) {  // a hidden panel has nothing to show going: it just sits out
    pending_ = Pending::None;
    state_ = State::Out;
    apply(awayPose(out));
    return;
  }
  state_ = State::PlayingOut;
  elapsed_ = 0;
  apply(Pose{});
  if (!(out.duration > 0) || out.kind == MotionKind::None) finish(Direction::Out);
}

void PanelMotion::showAtRest() {
  if (!active_) pending_ = Pending::Rest;
  state_ = State::AtRest;
  elapsed_ = 0;
  apply(Pose{});
}

void PanelMotion::onLateUpdate() {
  // Waiting or out: stay off-screen however the window has changed since.
  if (state_ == State::WaitingIn) return apply(awayPose(in));
  if (state_ == State::Out) return apply(awayPose(out));
  if (!isPlaying()) return;
  const bool goingIn = state_ == State::PlayingIn;
  const Motion& m = goingIn ? in : out;
  elapsed_ += world().time().unscaledDeltaTime;
  if (elapsed_ >= m.duration) {
    finish(goingIn ? Direction::In : Direction::Out);
    return;
  }
  // For a 0.3 s EaseOutCubic slide in from the left, 0.15 s gives t = 0.5 and k = 0.875, so on a
  // 1920 wide canvas the offset has gone from -1920 to -240.
  const float k = ease(m.easing, elapsed_ / m.duration);
  const Pose away = awayPose(m);
  const Pose rest{};
  const Pose& from = goingIn ? away : rest;
  const Pose& to = goingIn ? rest : away;
  Pose p;
  p.offsetX = from.offsetX + (to.offsetX - from.offsetX) * k;
  p.offsetY = from.offsetY + (to.offsetY - from.offsetY) * k;
  p.scale = from.scale + (to.scale - from.scale) * k;
  // EaseOutBack takes k above 1; offset and scale may overshoot with it, but alpha has to stay in
  // range.
  p.alpha = std::clamp(from.alpha + (to.alpha - from.alpha) * k, 0.0f, 1.0f);
  apply(p);
}

void PanelMotion::finish(Direction d) {
  // State and pose are settled before the callbacks, because one of them may start the next
  // animation, which must not be overwritten here.
  state_ = d == Direction::In ? State::AtRest : State::Out;
  elapsed_ = 0;
  apply(d == Direction::In ? Pose{} : awayPose(out));
  // The count is taken up front, so callbacks added by a callback wait for the next finish. Each
  // is copied before the call because such an addition can reallocate the vector while it runs.
  const std::size_t n = finished_.size();
  for (std::size_t i = 0; i < n; ++i) {
    auto callback = finished_[i];
    try {
      if (callback) callback(d);
    } catch (const ProgrammerError&) {
      throw;
    } catch (const std::exception& e) {
      Log::error(object().path() + ": a panel-finished callback failed: " + e.what());
    }
  }
}

void PanelMotion::describe(ClassBuilder<PanelMotion>& c) {
  c.name("PanelMotion");
  CURBSIDE_OPERATION(c, PlayIn);
  CURBSIDE_OPERATION(c, PlayOut);
  CURBSIDE_OPERATION(c, ShowAtRest);
  CURBSIDE_FIELD(c, playInOnEnable);
}
CURBSIDE_REGISTER_CLASS(PanelMotion)

}  // namespace engine::ui
