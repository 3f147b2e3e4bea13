#pragma once
// The world: every object of the running game, the scenes it can load, time,
// routines, delayed calls, posted work, services and the frame that runs it
// all. One thread (the game's) uses a world; only its main-thread queue may
// be reached from other threads.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/ClassInfo.h"
#include "engine/FrameSystem.h"
#include "engine/MainThreadQueue.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/RoutineScheduler.h"
#include "engine/SceneLoad.h"

namespace engine {

class World;
using SceneBuilder = std::function<void(World&)>;

struct FrameTime {
  std::int64_t frame = 0;       // number of the frame running (or last run); 0 before the first
  double time = 0;              // game time, s: the sum of scaled steps
  double unscaledTime = 0;      // s
  float deltaTime = 0;          // this frame's step in game time, s
  float unscaledDeltaTime = 0;  // this frame's measured (or fixed) step, s
  float timeScale = 1;
  // The step the frame was given, held or not: what the ad screen's countdown
  // runs by while the game beneath it holds (and its own steps are zero).
  double frameStep = 0;
};

struct WorldEvent {
  std::int64_t frame = 0;
  std::string what;  // "scene=1", "quit", ...
};

class World {
 public:
  static constexpr double kHeadlessStep = 1.0 / 60.0;

  explicit World(std::uint32_t seed = 1);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- The frame (World.cpp, World::frame) ---------------------------------
  void frame(double unscaledStep = kHeadlessStep);
  const FrameTime& time() const { return time_; }
  // 1 in play; the game uses 0.0001 to all but stop it. Negative becomes 0.
  void setTimeScale(float scale);

  // The hold: the game beneath a full-screen ad stands still. While held, a
  // frame still counts its number (and `frameStep`), and runs:
  //   1. input (every system's input phase: the interface's presses reach the
  //      ad's own controls; its backdrop keeps them from the game's),
  //   2. posted work (the networks' news arrives),
  //   7. the systems' late phase (the interface's draw list; the sound's device
  //      moves on by the unscaled time, which stands still),
  //   8. rendering, and
  //  10. the end of the frame: destruction and a requested scene load (a
  //      background load takes no step).
  // It does not run start-up steps (3), physics (4), per-frame steps (5),
  // delayed calls and routines (6), late steps of behaviours (7) or
  // end-of-frame routines (9); game time and unscaled time do not advance and
  // the frame's steps (deltaTime, unscaledDeltaTime) are 0. A frame reads
  // the hold at its start for its time, and at each phase for that phase: an
  // ad that ends in the input phase lets the rest of that frame run, with
  // steps of 0.
  void setHeld(bool held) { held_ = held; }
  bool held() const { return held_; }

  // --- Objects --------------------------------------------------------------
  Object& createObject(std::string name, Object* parent = nullptr);
  Object* object(ObjectId id) const;
  bool isAlive(ObjectId id) const { return object(id) != nullptr; }
  // Lookups by name and tag see active objects only, in creation order.
  Object* find(std::string_view name) const;
  Object* findWithTag(std::string_view tag) const;
  std::vector<Object*> findAllWithTag(std::string_view tag) const;
  // By path from a root ("Canvas/InfoPanel/Text"), active or not.
  Object* findByPath(std::string_view path) const;
  std::vector<Object*> rootObjects() const;
  // Every live object, in creation order.
  const std::vector<Object*>& objects() const { return objects_; }
  // Keeps the object's root (and so the object) through scene loads.
  void keepAcrossScenes(Object& object);

  // --- Behaviours -----------------------------------------------------------
  // Not those of a scene still being built in the background.
  template <class F>
  void forEachBehaviour(F&& f) const {
    for (Behaviour* b : behaviours_)
      if (b && inLookupScope(b->object())) f(*b);
  }
  // The first live behaviour of that class: an active one if any, in creation order.
  Behaviour* firstOfClass(const ClassInfo& info) const;
  template <class T>
  T* findFirst() const {
    T* inactive = nullptr;
    for (Behaviour* b : behaviours_) {
      if (!b || !inLookupScope(b->object())) continue;
      if (auto* t = dynamic_cast<T*>(b)) {
        if (seenByLookups(b->object())) return t;
        if (!inactive) inactive = t;
      }
    }
    return inactive;
  }

  // --- Scenes -----------------------------------------------------------
  // The build index of a scene is its order of adding.
  void addScene(std::string name, SceneBuilder builder);
  // A scene made in steps (SceneLoad.h): a normal load runs them all at once,
  // a background load one per frame.
  void addSteppedScene(std::string name, ScenePlan plan);
  int sceneCount() const { return static_cast<int>(scenes_.size()); }
  std::optional<int> sceneIndex(std::string_view name) const;
  // Loads at the end of this frame. Throws ProgrammerError for an unknown scene.
  // Of two different scenes asked in one frame the last is loaded, with a
  // warning naming both.
  void loadScene(int index);
  void loadScene(std::string_view name);
  // Loads now; only outside a frame (before the first one, in tools and tests).
  void loadSceneNow(int index);
  // Starts building the scene in the background (SceneLoad.h); the current
  // scene keeps running. Throws ProgrammerError for an unknown scene.
  std::shared_ptr<SceneLoad> loadSceneInBackground(std::string_view name, bool allowActivation = true);
  std::size_t backgroundLoadCount() const { return backgroundLoads_.size(); }
  int activeScene() const { return activeScene_; }
  const std::string& activeSceneName() const;

  // --- Routines and delayed calls ---------------------------------------
  void startRoutine(Behaviour& owner, Routine routine);
  void invoke(Component& target, const Operation& operation, double seconds);
  std::size_t routineCount(ObjectId owner) const { return routines_.countOwnedBy(owner); }
  std::size_t delayedCallCount(ObjectId owner) const;

  // --- Physics events ---------------------------------------------------------
  enum class ContactStep { Begin, TriggerEnter, TriggerStay, TriggerExit };
  // Runs that step, with `other`, on every behaviour of `self` (guarded like
  // every step); nothing for an object that is inactive or marked.
  void deliverContact(ContactStep step, Object& self, Object& other);

  // --- Services, systems, the queue, random, events ------------------------
  template <class T>
  void provide(T* service) {
    const std::size_t i = serviceIndex<T>();
    if (services_.size() <= i) services_.resize(i + 1, nullptr);
    services_[i] = const_cast<void*>(static_cast<const void*>(service));  // read back as T*, const kept
  }
  template <class T>
  T* findService() const {
    const std::size_t i = serviceIndex<T>();
    return i < services_.size() ? static_cast<T*>(services_[i]) : nullptr;
  }
  template <class T>
  T& service() const {
    if (T* s = findService<T>()) return *s;
    throw ProgrammerError(std::string("no service of type ") + typeid(T).name() + " was provided to the world");
  }
  // Inside each phase the systems run in the order of their slots
  // (FrameSystem.h), and in the order of adding within one slot. Adding a
  // system the world already has throws ProgrammerError. Whoever adds a
  // system removes it before it dies.
  void addSystem(FrameSystem& system, SystemSlot slot);
  void removeSystem(FrameSystem& system);

  MainThreadQueue& mainThread() { return mainThread_; }
  Random& random() { return random_; }

  void recordEvent(std::string what);
  const std::vector<WorldEvent>& events() const { return events_; }
  void quit();
  bool quitRequested() const { return quitRequested_; }

 private:
  friend class Object;
  struct Slot {
    std::unique_ptr<Object> object;
    std::uint32_t generation = 1;
  };
  struct DelayedCall {
    ObjectId owner;
    Component* target = nullptr;
    const Operation* operation = nullptr;
    double dueTime = 0;
    std::int64_t fromFrame = 0;
    bool done = false;
  };
  struct SceneEntry {
    std::string name;
    ScenePlan plan;
  };

  static std::size_t nextServiceIndex();
  template <class T>
  static std::size_t serviceIndex() {
    static const std::size_t index = nextServiceIndex();
    return index;
  }

  // Called by Object.
  void componentAttached(Component& component);
  void activityChanged(const std::vector<Behaviour*>& changed);
  void markForDestroy(Object& object);

  // Lifecycle steps.
  void activate(Behaviour& b);
  void deactivate(Behaviour& b);
  void runStartSteps();
  void runUpdateSteps();
  void runLateSteps();
  void runDelayedCalls();
  void runCreationSteps();
  void destroyMarked();
  void destroySubtree(Object& root);
  void forget(Object& o);
  void compactLists();
  void performSceneLoad(int index);
  // Background loads (World.cpp, [background loads]).
  void advanceBackgroundLoads();
  void runStagedStep(SceneLoad& load);
  void activateBackgroundLoad(SceneLoad& load);
  void dropBackgroundLoad(SceneLoad& load, std::string why);
  void dropBackgroundLoadsBut(const SceneLoad* kept, const std::string& why);
  // Lookups see the active objects of the running scene; while a staged
  // build step runs, they see that load's own objects (active below its
  // staging root) and the kept ones instead, as a builder does in a normal load.
  bool inLookupScope(const Object& o) const;
  bool seenByLookups(const Object& o) const;
  void unloadScene();
  void checkSceneIndex(int index) const;

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<Object*> objects_;        // creation order
  std::vector<Behaviour*> behaviours_;  // creation order; nulls until compacted
  std::vector<Behaviour*> updaters_;    // started behaviours with a per-frame step
  std::vector<Behaviour*> lateUpdaters_;
  std::vector<Ref<Behaviour>> pendingStarts_;
  std::vector<Ref<Behaviour>> startBatch_;
  std::vector<ObjectId> destroyQueue_;  // ids: an entry's object may go with an earlier subtree
  std::vector<DelayedCall> delayedCalls_;
  bool listsDirty_ = false;
  bool building_ = false;
  bool unloading_ = false;  // a scene's objects are going: what is made now goes with them
  bool inFrame_ = false;

  std::vector<SceneEntry> scenes_;
  int activeScene_ = -1;
  std::optional<int> requestedScene_;
  std::vector<std::shared_ptr<SceneLoad>> backgroundLoads_;  // in order of starting
  const SceneLoad* stagingNow_ = nullptr;                    // the load whose build step runs

  FrameTime time_;
  RoutineScheduler routines_;
  MainThreadQueue mainThread_;
  Random random_;
  std::vector<void*> services_;
  struct SlottedSystem {
    FrameSystem* system = nullptr;
    SystemSlot slot{};
  };
  std::vector<SlottedSystem> systems_;  // sorted by slot
  std::vector<WorldEvent> events_;
  bool quitRequested_ = false;
  bool held_ = false;
};

// Keeps a system in the world for as long as it lives. Declared after the
// system and after the world, it removes the system before either goes, so
// the world never calls a system that has died.
class AddedSystem {
 public:
  AddedSystem(World& world, FrameSystem& system, SystemSlot slot) : world_(world), system_(system) {
    world.addSystem(system, slot);
  }
  ~AddedSystem() { world_.removeSystem(system_); }
  AddedSystem(const AddedSystem&) = delete;
  AddedSystem& operator=(const AddedSystem&) = delete;

 private:
  World& world_;
  FrameSystem& system_;
};

}  // namespace engine
