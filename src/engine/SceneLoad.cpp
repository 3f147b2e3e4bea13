#include "engine/SceneLoad.h"

#include <utility>

namespace engine {

SceneLoad::SceneLoad(int sceneIndex, std::string sceneName, std::vector<SceneStep> steps)
    : sceneIndex_(sceneIndex), sceneName_(std::move(sceneName)), steps_(std::move(steps)) {}

float SceneLoad::progress() const {
  if (state_ == State::Done) return 1.0f;
  constexpr double kBuiltShare = 0.9;  // the rest is the activation
  if (steps_.empty()) return static_cast<float>(kBuiltShare);
  // Worked out in double, then rounded once: three steps of four show as 67.5 %, not 67.49999 %.
  return static_cast<float>(static_cast<double>(stepsDone_) / static_cast<double>(steps_.size()) * kBuiltShare);
}

}  // namespace engine
