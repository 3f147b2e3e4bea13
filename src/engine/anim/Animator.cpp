/*
 * Each late update runs in a fixed order: test the current state's transitions, move its clock on,
 * then sample the controller and write the pose to the transform. States and parameters are held
 * as indices into the controller's lists, so a change of controller resets them together. A play
 * call and a fired transition both go through enter(), which restarts the clock and sets up or
 * cancels a blend.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/World.h"

namespace engine {

void Animator::describe(ClassBuilder<Animator>& c) {
  c.name("Animator");
  // Bindings call Play as the interface names it; the engine spells it play().
  c.operation("Play", &Animator::play);
  CURBSIDE_FIELD(c, speed);
}
CURBSIDE_REGISTER_CLASS(Animator)

std::string Animator::where() const { return "Animator on '" + object().path() + "'"; }

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  values_.clear();
  current_ = -1;
  blendSeconds_ = 0;
  time_ = 0;
  if (!controller_) return;
  // One slot per parameter in the controller's order, so an index from parameterIndex() fits
  // values_ too; the controller must have all its parameters by now.
  for (const AnimatorController::Parameter& p : controller_->parameters()) values_.push_back(p.initial ? 1 : 0);
  current_ = controller_->defaultState();
}

const std::string& Animator::currentState() const {
  static const std::string none;
  return controller_ && current_ >= 0 ? controller_->states()[static_cast<std::size_t>(current_)].name : none;
}

void Animator::play(const std::string& state) {
  if (!controller_) {
    Log::error(where() + ": cannot play state '" + state + "': the animator has no controller");
    return;
  }
  const int index = controller_->stateIndex(state);
  if (index < 0) {
    Log::error(where() + ": there is no state named '" + state + "'; it stays in '" + currentState() + "'");
    return;
  }
  enter(index, 0);
}

int Animator::parameterIndex(std::string_view parameter) const {
  return controller_ ? controller_->parameterIndex(parameter) : -1;
}

void Animator::setBool(std::string_view parameter, bool value) {
  const int index = parameterIndex(parameter);
  if (index < 0) {
    Log::error(where() + ": there is no parameter named '" + std::string(parameter) + "'; nothing was set");
    return;
  }
  values_[static_cast<std::size_t>(index)] = value ? 1 : 0;
}

bool Animator::getBool(std::string_view parameter) const {
  const int index = parameterIndex(parameter);
  if (index < 0) {
    Log::error(where() + ": there is no parameter named '" + std::string(parameter) + "'; reading false");
    return false;
  }
  return values_[static_cast<std::size_t>(index)] != 0;
}

void Animator::setBoolAt(int parameter, bool value) {
  // Without a controller values_ is empty, so this turns away every index, as it does the -1 of a
  // failed parameterIndex().
  if (parameter < 0 || static_cast<std::size_t>(parameter) >= values_.size()) {
    Log::error(where() + ": there is no parameter number " + std::to_string(parameter) + "; nothing was set");
    return;
  }
  values_[static_cast<std::size_t>(parameter)] = value ? 1 : 0;
}

bool Animator::getBoolAt(int parameter) const {
  if (parameter < 0 || static_cast<std::size_t>(parameter) >= values_.size()) return false;
  return values_[static_cast<std::size_t>(parameter)] != 0;
}

// A blend starts from the transform as it stands, so one that begins in the middle of another
// carries on from the mixed pose. A blend of 0 ends one in progress.
void Animator::enter(int state, float blendSeconds) {
  if (blendSeconds > 0) {
    blendFromPosition_ = transform().localPosition();
    blendFromRotation_ = transform().localRotation();
    blendElapsed_ = 0;
  }
  blendSeconds_ = blendSeconds;
  current_ = state;
  time_ = 0;
}

void Animator::followTransitions() {
  const AnimatorController::CompiledState& s = controller_->states()[static_cast<std::size_t>(current_)];
  for (const AnimatorController::CompiledTransition& t : s.transitions) {
    const bool fires =
        t.parameter >= 0 ? (values_[static_cast<std::size_t>(t.parameter)] != 0) == t.value : time_ >= s.duration;
    // The first match in the order added wins; one that leads to the current state is passed over,
    // so it cannot restart that state every frame.
    if (fires && t.to != current_) {
      enter(t.to, t.blendSeconds);
      return;  // one a frame: a pair of transitions that undo each other cannot spin
    }
  }
}

void Animator::applyPose() {
  SampledPose pose = controller_->sample(current_, time_);
  if (blendSeconds_ > 0) {
    // The clamp holds w at 0 if a negative speed runs the blend backwards. The easing below turns
    // 0.25 into 0.0625 * 2.5 = 0.15625.
    float w = static_cast<float>(std::clamp(blendElapsed_ / blendSeconds_, 0.0, 1.0));
    if (w >= 1.0f) blendSeconds_ = 0;
    w = w * w * (3.0f - 2.0f * w);
    // A track the new state lacks stays where it was.
    const Vec3 p = pose.hasPosition ? pose.position : blendFromPosition_;
    const Quat q = pose.hasRotation ? pose.rotation : blendFromRotation_;
    pose.position = glm::mix(blendFromPosition_, p, w);
    pose.rotation = glm::normalize(glm::slerp(blendFromRotation_, q, w));
  }
  Transform& t = transform();
  // A held pose is not set again, so systems that watch transforms for moves
  // see none; anything else that moved the object meanwhile is overridden.
  if (applied_ && t.version() == appliedVersion_ && pose.position == appliedPosition_ &&
      pose.rotation == appliedRotation_)
    return;
  if (pose.hasPosition) t.setLocalPosition(pose.position);
  if (pose.hasRotation) t.setLocalRotation(pose.rotation);
  applied_ = true;
  appliedVersion_ = t.version();
  appliedPosition_ = pose.position;
  appliedRotation_ = pose.rotation;
}

void Animator::onLateUpdate() {
  if (!controller_ || current_ < 0) return;
  // A NaN or infinite speed counts as 0: one NaN step would leave time_ NaN until a state is next
  // entered.
  const float s = std::isfinite(speed) ? speed : 0.0f;
  const double step = static_cast<double>(world().time().deltaTime) * s;
  // Transitions see the time the last frame reached, so a held end pose is shown before it is
  // left: with 0.25 s steps a 1 s state ends in its fourth frame, and in the fifth the next state
  // is entered and posed at 0.25 s.
  followTransitions();
  time_ += step;
  // The blend runs on the scaled step too: at speed 2 a 0.5 s blend takes 0.25 s of game time.
  if (blendSeconds_ > 0) blendElapsed_ += step;
  applyPose();
}

}  // namespace engine
