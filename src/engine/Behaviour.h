#pragma once
// A behaviour: a component with steps that the world calls.
//
// The lifecycle, in one place:
//  - creation (onCreate): once, when the behaviour's object is first active
//    in the hierarchy. For a scene, every behaviour's creation step (and its
//    enable step) runs after the whole scene is built, one behaviour after
//    another in creation order, before any start-up step. A behaviour made at
//    run time gets it at once, if its object is active.
//  - enable (onEnable): right after creation, and each time the object becomes
//    active in the hierarchy again. disable (onDisable): each time it stops
//    being active, and before destruction.
//  - start-up (onStart): once, in the start-up phase of the first frame after
//    creation in which the object is active; before its first per-frame step.
//    A behaviour woken in a frame's input or posted work (a press, a call by
//    name, an ad network's callback) starts in the next frame too.
//  - per-frame (onUpdate), late (onLateUpdate): every frame while active,
//    per-frame before routines, late after them.
//  - destruction (onDestroy): when the object goes at the end of the frame
//    (destroyed, or with its scene); only if the creation step ran.
//  - contact begin, trigger enter / stay / exit: from the physics phase, with
//    the other object.
// Steps may activate, deactivate, create and destroy objects, start routines,
// schedule delayed calls and request a scene load; destruction and loading
// wait for the end of the frame. A marked object's behaviours get no further
// steps but disable and destruction; an object made under a marked one (in its
// disable or destruction step) is marked too and gets none, and one made while
// a scene unloads goes with that scene. An exception escaping a step is logged
// as an error naming the class and the step, and the frame goes on.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {

class Behaviour : public Component {
 public:
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  virtual void onUpdate() {}
  virtual void onLateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onContactBegin(Object& /*other*/) {}
  virtual void onTriggerEnter(Object& /*other*/) {}
  virtual void onTriggerStay(Object& /*other*/) {}
  virtual void onTriggerExit(Object& /*other*/) {}

  // Runs the routine up to its first wait, now; it then belongs to this
  // behaviour and ends when its object is destroyed.
  void startRoutine(Routine routine);
  // Calls a registered no-argument operation of this behaviour by name after
  // `seconds` of game time. Throws ProgrammerError if the name is not one.
  void invoke(std::string_view operation, double seconds);

  bool created() const { return created_; }
  bool started() const { return started_; }

  // Step flags, filled in by addComponent from the class's overrides.
  enum Steps : std::uint32_t { kUpdate = 1, kLateUpdate = 2 };

 private:
  friend class World;
  bool created_ = false;
  bool enabled_ = false;  // its enable step ran and no disable since
  bool started_ = false;
  bool startQueued_ = false;
  std::int64_t wokenIn_ = 0;     // the frame of its last enable before its start-up
  std::size_t listIndex_ = 0;    // place in the world's behaviour list
  std::size_t updateIndex_ = 0;  // place in the per-frame list, when in it
  std::size_t lateIndex_ = 0;

 public:
  // Which of the frame's per-frame steps a class overrides.
  template <class T>
  static constexpr std::uint32_t stepsOf() {
    std::uint32_t s = 0;
    if constexpr (!std::is_same_v<decltype(&T::onUpdate), void (Behaviour::*)()>) s |= kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onLateUpdate), void (Behaviour::*)()>) s |= kLateUpdate;
    return s;
  }
  std::uint32_t steps() const { return steps_; }
  void setSteps(std::uint32_t s) { steps_ = s; }
};

}  // namespace engine
