#include "engine/SceneLoad.h"

#include <utility>

namespace engine {

SceneLoad::SceneLoad(int sceneIndex, std::string sceneName, std::vector<SceneStep> steps)
    : sceneIndex_(sceneIndex), sceneName_(std::move(sceneName)), steps_(std::move(steps)) {}

float SceneLoad::progress() const {
  if (state_ == State::Done) return 1.0f;
  constexpr float kBuiltShare = 0.9f;  // the rest is the activation
  if (steps_.empty()) return kBuiltShare;
  return static_cast<float>(stepsDone_) / static_cast<float>(steps_.size()) * kBuiltShare;
}

}  // namespace engine
