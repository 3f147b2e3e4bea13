#pragma once
// A scene built in the background while the current one keeps running.
//
// World::loadSceneInBackground makes the objects of the new scene a few at a
// time (one build step per frame, at the end of the frame) under a staging
// root that is inactive: until the load activates they are not drawn, not
// found by name, tag or class, get no steps and take no part in physics.
// Progress is the share of build steps done, times 0.9. With activation held
// back the load stops there; once it is allowed, at the end of a frame the old
// scene goes as in a normal load, the staged objects come out of the staging
// root and get their creation and enable steps in creation order, and the
// load is done (progress 1).
//
// Several loads may run at once: the first one to activate wins, and the
// others are dropped with their objects. A normal scene load drops every
// background load. A build step that throws fails its load with an error
// line naming the scene; the current scene goes on.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class World;

// One part of a scene's build: the levels, the cars, the interface...
using SceneStep = std::function<void(World&)>;
// Makes a fresh list of build steps for one load of a scene, so each load
// (normal or in the background) builds its own objects.
using ScenePlan = std::function<std::vector<SceneStep>()>;

class SceneLoad {
 public:
  enum class State { Building, Done, Failed };

  SceneLoad(int sceneIndex, std::string sceneName, std::vector<SceneStep> steps);

  const std::string& sceneName() const { return sceneName_; }
  int sceneIndex() const { return sceneIndex_; }
  // 0 to 0.9 while building (0.9 once every step ran), 1 once activated.
  float progress() const;
  bool isDone() const { return state_ == State::Done; }
  // A step threw, or another load took the scene's place first.
  bool failed() const { return state_ == State::Failed; }
  const std::string& failure() const { return failure_; }

  // Held back, the load waits at 0.9; allowed, it activates at the end of the
  // first frame in which every step has run.
  void allowActivation(bool allow) { allowActivation_ = allow; }
  bool activationAllowed() const { return allowActivation_; }

  std::size_t stepCount() const { return steps_.size(); }
  std::size_t stepsDone() const { return stepsDone_; }

 private:
  friend class World;
  bool built() const { return stepsDone_ == steps_.size(); }

  int sceneIndex_;
  std::string sceneName_;
  std::vector<SceneStep> steps_;
  std::size_t stepsDone_ = 0;
  bool allowActivation_ = true;
  State state_ = State::Building;
  std::string failure_;
  ObjectRef stagingRoot_;
};

}  // namespace engine
