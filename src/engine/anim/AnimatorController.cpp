/*
 * Checks authored states and transitions as they are added and compiles them into a form that is
 * quick to sample: key times and values in parallel arrays, rotations as quaternions, names as
 * indices. States and parameters are only ever appended, so those indices stay valid, but a
 * transition can only be added after both its states and its parameter. Sampling changes nothing
 * in the controller: it maps the time into the state's duration, then finds and mixes the two
 * surrounding keys of each track.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include "engine/ClassInfo.h"

namespace engine {
namespace {

// Guards the ascending order that the binary search in segmentAt() relies on. The finite test
// comes first because a NaN would pass both comparisons.
template <class Key>
void checkKeys(const std::string& state, const char* track, const std::vector<Key>& keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const float t = keys[i].time;
    if (!std::isfinite(t) || t < 0)
      throw ProgrammerError("animation state '" + state + "': " + track + " key " + std::to_string(i) + " has time " +
                            std::to_string(t) + "; key times are seconds from 0 up");
    if (i > 0 && t < keys[i - 1].time)
      throw ProgrammerError("animation state '" + state + "': " + track + " key " + std::to_string(i) +
                            " comes before the key ahead of it; keys go in time order");
  }
}

// The segment at time t of a track and how far along it, eased if smooth.
struct Segment {
  std::size_t from = 0;
  std::size_t to = 0;
  float along = 0;
};

// Needs at least one time, in ascending order. For times 0, 1, 3 and t = 1.5 it gives keys 1 and 2
// with u = 0.25, or 0.15625 when smooth.
Segment segmentAt(const std::vector<float>& times, float t, Interpolation interpolation) {
  // The first key strictly later than t, so of several keys at the same time the last one wins
  // once t reaches it: with 0, 1, 1, 2 and t = 1 the segment starts at key 2, which makes the
  // jump.
  const auto next = std::upper_bound(times.begin(), times.end(), t);
  // Ahead of the first key the pose is that key's, and from the last key on it is the last one's.
  if (next == times.begin()) return {0, 0, 0};
  if (next == times.end()) return {times.size() - 1, times.size() - 1, 0};
  const auto to = static_cast<std::size_t>(next - times.begin());
  const std::size_t from = to - 1;
  const float span = times[to] - times[from];
  float u = span > 0 ? (t - times[from]) / span : 1.0f;
  if (interpolation == Interpolation::Smooth) u = u * u * (3.0f - 2.0f * u);
  return {from, to, u};
}

}  // namespace

void AnimatorController::addBool(std::string name, bool initial) {
  if (name.empty()) throw ProgrammerError("an animator parameter needs a name");
  if (parameterIndex(name) >= 0) throw ProgrammerError("the animator already has a parameter named '" + name + "'");
  parameters_.push_back(Parameter{std::move(name), initial});
}

void AnimatorController::addState(const AnimationState& state) {
  if (state.name.empty()) throw ProgrammerError("an animation state needs a name");
  if (stateIndex(state.name) >= 0) throw ProgrammerError("the animator already has a state named '" + state.name + "'");
  // Both tracks are checked before anything is stored, so a throw leaves the controller as it was.
  checkKeys(state.name, "position", state.position);
  checkKeys(state.name, "rotation", state.rotation);
  CompiledState s;
  s.name = state.name;
  for (const PositionKey& k : state.position) {
    s.positionTimes.push_back(k.time);
    s.positions.push_back(k.position);
  }
  for (const RotationKey& k : state.rotation) {
    s.rotationTimes.push_back(k.time);
    // Slerp takes the shorter way round between quaternions, so two keys 270 degrees apart about
    // one axis are joined by a 90 degree turn the other way; a longer turn needs keys in between.
    s.rotations.push_back(quatFromEuler(k.euler));
  }
  s.interpolation = state.interpolation;
  s.end = state.end;
  // The longer track sets the duration and the shorter one holds its last key until then. A state
  // with no keys keeps a duration of 0.
  if (!s.positionTimes.empty()) s.duration = std::max(s.duration, s.positionTimes.back());
  if (!s.rotationTimes.empty()) s.duration = std::max(s.duration, s.rotationTimes.back());
  states_.push_back(std::move(s));
  if (defaultState_ < 0) defaultState_ = 0;
}

int AnimatorController::requireState(std::string_view name, std::string_view role) const {
  const int i = stateIndex(name);
  if (i < 0)
    throw ProgrammerError("animator transition: there is no state named '" + std::string(name) + "' (its " +
                          std::string(role) + ")");
  return i;
}

void AnimatorController::addTransition(const AnimationTransition& t) {
  const int from = requireState(t.from, "start");
  CompiledTransition c;
  c.to = requireState(t.to, "target");
  c.value = t.value;
  if (!std::isfinite(t.blendSeconds) || t.blendSeconds < 0)
    throw ProgrammerError("animator transition '" + t.from + "' to '" + t.to + "': the blend time must be 0 s or more");
  c.blendSeconds = t.blendSeconds;
  if (t.parameter.empty()) {
    // Animator compares its unwrapped time with the duration, so without this check a looping
    // state would leave after its first pass.
    if (states_[static_cast<std::size_t>(from)].end != EndMode::Hold)
      throw ProgrammerError("animator transition '" + t.from + "' to '" + t.to +
                            "' has no parameter, but a looping state never reaches its end");
  } else {
    c.parameter = parameterIndex(t.parameter);
    // A failed lookup must not be stored: its -1 is the same value that marks a transition at the
    // end of the state.
    if (c.parameter < 0)
      throw ProgrammerError("animator transition '" + t.from + "' to '" + t.to + "': there is no parameter named '" +
                            t.parameter + "'");
  }
  states_[static_cast<std::size_t>(from)].transitions.push_back(c);
}

void AnimatorController::setDefaultState(std::string_view name) { defaultState_ = requireState(name, "default"); }

int AnimatorController::stateIndex(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::parameterIndex(std::string_view name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

SampledPose AnimatorController::sample(int state, double time) const {
  // at() throws std::out_of_range for a bad index; -1 becomes a huge unsigned value and is caught
  // as well.
  const CompiledState& s = states_.at(static_cast<std::size_t>(state));
  double t = time;
  if (s.end == EndMode::Loop && s.duration > 0) {
    // Wrapped as a double before the narrowing to float, so a long-running loop keeps its
    // precision. Time 2.25 in a 1 s loop gives 0.25, and -0.25 gives 0.75 after the correction
    // below.
    t = std::fmod(t, static_cast<double>(s.duration));
    if (t < 0) t += s.duration;
  } else {
    // Loops with a duration of 0 come here too, since fmod by 0 gives NaN.
    t = std::clamp(t, 0.0, static_cast<double>(s.duration));
  }
  const auto tf = static_cast<float>(t);
  SampledPose pose;
  if (!s.positions.empty()) {
    const Segment g = segmentAt(s.positionTimes, tf, s.interpolation);
    pose.hasPosition = true;
    pose.position = glm::mix(s.positions[g.from], s.positions[g.to], g.along);
  }
  if (!s.rotations.empty()) {
    const Segment g = segmentAt(s.rotationTimes, tf, s.interpolation);
    pose.hasRotation = true;
    pose.rotation = glm::normalize(glm::slerp(s.rotations[g.from], s.rotations[g.to], g.along));
  }
  return pose;
}

}  // namespace engine
