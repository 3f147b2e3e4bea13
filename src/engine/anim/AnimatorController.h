#pragma once
// What an animator can play: boolean parameters, states and the transitions
// between them. A state is a keyframed path of its object's local pose:
// position keys and rotation keys (Euler degrees, as everywhere in the game)
// over time, each track optional (a state with only rotation keys leaves the
// position alone). Between keys the pose moves linearly, or smoothly (easing
// out of one key and into the next, at rest on every key). Past its last key
// a state loops back to its first or holds the last pose.
//
// A transition moves from one state to another when a parameter holds a
// value (checked every late phase, so it fires in the frame the parameter
// changes), or, with no parameter, when a holding state reaches its end;
// with a blend time it eases from the pose at that moment into the new state.
//
// A controller is built once and shared by every animator that plays it.
// Names are checked as they are added: a mistake throws ProgrammerError
// naming it, where the content is written.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class Interpolation { Linear, Smooth };
enum class EndMode { Hold, Loop };

struct PositionKey {
  float time = 0;  // s from the state's start
  Vec3 position{0, 0, 0};
};
struct RotationKey {
  float time = 0;
  Vec3 euler{0, 0, 0};  // degrees
};

struct AnimationState {
  std::string name{};
  std::vector<PositionKey> position{};  // in time order
  std::vector<RotationKey> rotation{};
  Interpolation interpolation = Interpolation::Linear;
  EndMode end = EndMode::Hold;
};

struct AnimationTransition {
  std::string from{};
  std::string to{};
  std::string parameter{};  // empty: when `from` (a holding state) reaches its end
  bool value = true;        // fires while the parameter has this value
  float blendSeconds = 0;
};

struct SampledPose {
  bool hasPosition = false;
  bool hasRotation = false;
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
};

class AnimatorController {
 public:
  struct CompiledTransition {
    int to = 0;
    int parameter = -1;  // -1: at the end of the state
    bool value = true;
    float blendSeconds = 0;
  };
  struct CompiledState {
    std::string name;
    std::vector<float> positionTimes;
    std::vector<Vec3> positions;
    std::vector<float> rotationTimes;
    std::vector<Quat> rotations;
    Interpolation interpolation = Interpolation::Linear;
    EndMode end = EndMode::Hold;
    float duration = 0;  // the last key's time
    std::vector<CompiledTransition> transitions;
  };
  struct Parameter {
    std::string name;
    bool initial = false;
  };

  // A parameter name must be new and not empty.
  void addBool(std::string name, bool initial = false);
  // Keys must have finite times of 0 or more, in order (equal times allowed:
  // a jump); the name must be new and not empty. The first state added is
  // where an animator begins, unless setDefaultState says otherwise.
  void addState(const AnimationState& state);
  // Both states and the parameter must exist; the blend must be 0 or more.
  // A transition with no parameter needs a holding `from` state.
  void addTransition(const AnimationTransition& transition);
  void setDefaultState(std::string_view name);

  int stateIndex(std::string_view name) const;      // -1 when there is none
  int parameterIndex(std::string_view name) const;  // -1 when there is none
  int defaultState() const { return defaultState_; }
  const std::vector<CompiledState>& states() const { return states_; }
  const std::vector<Parameter>& parameters() const { return parameters_; }

  // The state's pose at `time` s from its start (looped or held as the state says).
  SampledPose sample(int state, double time) const;

 private:
  int requireState(std::string_view name, std::string_view role) const;
  std::vector<Parameter> parameters_;
  std::vector<CompiledState> states_;
  int defaultState_ = -1;
};

}  // namespace engine
