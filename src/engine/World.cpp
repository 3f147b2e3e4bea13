// The world. Sections:
//   [frame]      World::frame, the one place that orders a frame
//   [objects]    creation, lookups, keeping across scenes
//   [lifecycle]  creation, enable, start-up, per-frame, late, disable steps
//   [destroy]    marking and the end-of-frame destruction
//   [scenes]     the scene table and loading
//   [calls]      routines and delayed calls
//   [background loads] scenes built a step a frame, then activated
//   [physics events] contact and trigger steps
#include "engine/World.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <string>

#include "engine/Log.h"

namespace engine {
namespace {

constexpr double kTimeEpsilon = 1e-9;

// Steps run guarded: a fault in one behaviour is logged and the frame goes on.
// A programmer's error (a name that is not registered) is not a fault of the
// game's state: it goes up and stops the program, loudly.
template <class F>
void guarded(const Component& c, const char* step, F&& f) {
  try {
    f();
  } catch (const ProgrammerError&) {
    throw;
  } catch (const std::exception& e) {
    const ClassInfo* info = c.classInfo();
    Log::error(std::string(info ? info->name() : "a behaviour") + " on '" + c.object().path() + "', " + step +
               " step: " + e.what());
  }
}

bool runsSteps(const Behaviour& b) { return b.object().activeInHierarchy() && !b.object().markedForDestroy(); }

}  // namespace

bool isAlive(const World* world, ObjectId id) { return world && world->isAlive(id); }

World::World(std::uint32_t seed) : random_(seed) {}

World::~World() {
  // Class-wide slots hold references into this world; the game has one world
  // for its whole run, so when it ends they go back to their first values
  // rather than point at a world that is gone.
  resetClassWideState();
  // Routines refer to behaviours: end them first, then the objects go.
  routines_.clear();
  delayedCalls_.clear();
  for (Slot& slot : slots_) slot.object.reset();
}

// [frame] -------------------------------------------------------------------

// One frame, in this order:
//  1. Input: systems turn window events into input state; interface presses call their bindings.
//  2. Posted work: callbacks other threads posted since the last frame.
//  3. Start-up steps of behaviours that have not run theirs yet.
//  4. Physics: fixed steps in game time, with contact and trigger steps after each.
//  5. Per-frame steps of active behaviours.
//  6. Delayed calls, then routines, that are due.
//  7. Late work: late steps, then the late systems (camera, panel motion, animators, particles).
//  8. Rendering.
//  9. Routines waiting for the end of the frame.
// 10. Objects marked for destruction go; a requested scene load happens, or
//     else each background load takes its next build step, and one that is
//     built and allowed takes over.
void World::frame(double unscaledStep) {
  inFrame_ = true;
  ++time_.frame;
  Log::setFrame(time_.frame);
  time_.frameStep = unscaledStep;
  // Held (World.h): the frame still runs, but no time passes for the game.
  const double step = held_ ? 0.0 : unscaledStep;
  time_.unscaledDeltaTime = static_cast<float>(step);
  time_.deltaTime = static_cast<float>(step * time_.timeScale);
  time_.unscaledTime += step;
  time_.time += step * time_.timeScale;

  // 1. Input
  for (const SlottedSystem& s : systems_) s.system->input(*this);
  // 2. Posted work
  mainThread_.runPosted(*this);
  // 3. Start-up
  if (!held_) runStartSteps();
  // 4. Physics
  if (!held_)
    for (const SlottedSystem& s : systems_) s.system->physics(*this);
  // 5. Per-frame
  if (!held_) runUpdateSteps();
  // 6. Delayed calls and routines
  if (!held_) {
    runDelayedCalls();
    routines_.resumeDue(time_.time, time_.frame, *this);
  }
  // 7. Late work
  if (!held_) runLateSteps();
  for (const SlottedSystem& s : systems_) s.system->late(*this);
  // 8. Rendering
  for (const SlottedSystem& s : systems_) s.system->render(*this);
  // 9. End of frame
  if (!held_) routines_.resumeEndOfFrame(time_.time, time_.frame, *this);
  // 10. Destruction and scene load
  destroyMarked();
  // A normal load asked for in this frame drops every background load.
  if (requestedScene_) {
    const int index = *requestedScene_;
    requestedScene_.reset();
    performSceneLoad(index);
  } else if (!held_) {
    advanceBackgroundLoads();
  }
  compactLists();
  inFrame_ = false;
}

void World::setTimeScale(float scale) { time_.timeScale = scale > 0 ? scale : 0.0f; }

// [objects] -----------------------------------------------------------------

Object& World::createObject(std::string name, Object* parent) {
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  slot.object = std::make_unique<Object>(*this, ObjectId{index, slot.generation}, std::move(name));
  Object& o = *slot.object;
  o.orderIndex_ = objects_.size();
  objects_.push_back(&o);
  // A staged build step's roots hang under its inactive staging root.
  if (stagingNow_ && !parent) parent = stagingNow_->stagingRoot_.get();
  o.staged_ = parent ? parent->staged_ : false;
  if (parent) o.setParent(parent);  // under a marked parent, marked too
  // Made by the ending scene's disable or destruction steps: it is that scene's.
  if (unloading_ && !parent) markForDestroy(o);
  return o;
}

Object* World::object(ObjectId id) const {
  if (!id || id.index >= slots_.size()) return nullptr;
  const Slot& slot = slots_[id.index];
  return slot.generation == id.generation ? slot.object.get() : nullptr;
}

namespace {
// Active from the object up to the staging root (which itself is inactive).
bool activeBelow(const Object& o, const Object* stagingRoot) {
  for (const Object* p = &o; p; p = p->parent()) {
    if (p == stagingRoot) return true;
    if (!p->activeSelf()) return false;
  }
  return false;
}
const Object& rootOf(const Object& o) {
  const Object* at = &o;
  while (at->parent()) at = at->parent();
  return *at;
}
}  // namespace

bool World::inLookupScope(const Object& o) const {
  if (!stagingNow_) return !o.staged_;
  if (o.staged_) return &rootOf(o) == stagingNow_->stagingRoot_.get();
  return rootOf(o).keptAcrossScenes_;
}

bool World::seenByLookups(const Object& o) const {
  if (!stagingNow_) return o.activeInHierarchy();  // a staged object sits under an inactive root
  if (!inLookupScope(o)) return false;
  return o.staged_ ? activeBelow(o, stagingNow_->stagingRoot_.get()) : o.activeInHierarchy();
}

Object* World::find(std::string_view name) const {
  for (Object* o : objects_)
    if (o && o->name() == name && seenByLookups(*o)) return o;
  return nullptr;
}

Object* World::findWithTag(std::string_view tag) const {
  for (Object* o : objects_)
    if (o && o->tag() == tag && seenByLookups(*o)) return o;
  return nullptr;
}

std::vector<Object*> World::findAllWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  for (Object* o : objects_)
    if (o && o->tag() == tag && seenByLookups(*o)) out.push_back(o);
  return out;
}

namespace {
// The hidden root a background load builds its scene under.
bool isStagingRoot(const Object& o) { return o.staged() && !o.parent(); }
// A root of the scene: a root object, or one that hangs right under a staging root.
bool isSceneRoot(const Object& o) { return o.parent() ? isStagingRoot(*o.parent()) : !o.staged(); }
}  // namespace

Object* World::findByPath(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (Object* o : objects_) {
    if (!o || o->name() != rootName || !isSceneRoot(*o) || !inLookupScope(*o)) continue;
    if (slash == std::string_view::npos) return o;
    if (Object* found = o->findChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

std::vector<Object*> World::rootObjects() const {
  std::vector<Object*> out;
  for (Object* o : objects_)
    if (o && isSceneRoot(*o) && inLookupScope(*o)) out.push_back(o);
  return out;
}

void World::keepAcrossScenes(Object& object) {
  // A staged object's scene root is the one right under its staging root.
  Object* root = &object;
  while (root->parent() && !isStagingRoot(*root->parent())) root = root->parent();
  root->keptAcrossScenes_ = true;
}

Behaviour* World::firstOfClass(const ClassInfo& info) const {
  Behaviour* inactive = nullptr;
  for (Behaviour* b : behaviours_) {
    if (!b || b->classInfo() != &info || b->object().markedForDestroy() || !inLookupScope(b->object())) continue;
    if (seenByLookups(b->object())) return b;
    if (!inactive) inactive = b;
  }
  return inactive;
}

// [lifecycle] ---------------------------------------------------------------

void World::componentAttached(Component& component) {
  auto* b = dynamic_cast<Behaviour*>(&component);
  if (!b) return;
  b->listIndex_ = behaviours_.size();
  behaviours_.push_back(b);
  // While a scene is being built, steps wait until the whole scene exists.
  if (!building_ && runsSteps(*b)) activate(*b);
}

void World::activityChanged(const std::vector<Behaviour*>& changed) {
  if (building_) return;
  for (Behaviour* b : changed) {
    if (b->object().markedForDestroy()) continue;
    if (b->object().activeInHierarchy())
      activate(*b);
    else
      deactivate(*b);
  }
}

void World::activate(Behaviour& b) {
  if (!b.created_) {
    b.created_ = true;
    guarded(b, "creation", [&] { b.onCreate(); });
    if (!runsSteps(b)) return;  // the creation step may deactivate or destroy its object
  }
  if (!b.enabled_) {
    b.enabled_ = true;
    guarded(b, "enable", [&] { b.onEnable(); });
  }
  if (!b.started_) {
    b.wokenIn_ = time_.frame;
    if (!b.startQueued_) {
      b.startQueued_ = true;
      pendingStarts_.push_back(b.refAs(&b));
    }
  }
}

void World::deactivate(Behaviour& b) {
  if (!b.enabled_) return;
  b.enabled_ = false;
  guarded(b, "disable", [&] { b.onDisable(); });
}

void World::runStartSteps() {
  if (pendingStarts_.empty()) return;
  startBatch_.swap(pendingStarts_);
  for (const Ref<Behaviour>& ref : startBatch_) {
    Behaviour* b = ref.get();
    if (!b || b->object().markedForDestroy()) continue;
    // Woken (created or enabled) in this frame's input or posted work: it
    // starts in the next frame, as one woken anywhere else in a frame does.
    // Inactive: it starts in the first frame after it is active again.
    if (b->wokenIn_ == time_.frame || !b->object().activeInHierarchy()) {
      pendingStarts_.push_back(ref);
      continue;
    }
    b->startQueued_ = false;
    b->started_ = true;
    guarded(*b, "start-up", [&] { b->onStart(); });
    if (b->steps() & Behaviour::kUpdate) {
      b->updateIndex_ = updaters_.size();
      updaters_.push_back(b);
    }
    if (b->steps() & Behaviour::kLateUpdate) {
      b->lateIndex_ = lateUpdaters_.size();
      lateUpdaters_.push_back(b);
    }
  }
  startBatch_.clear();
}

void World::runUpdateSteps() {
  for (std::size_t i = 0, n = updaters_.size(); i < n; ++i) {
    Behaviour* b = updaters_[i];
    if (b && runsSteps(*b)) guarded(*b, "per-frame", [b] { b->onUpdate(); });
  }
}

void World::runLateSteps() {
  for (std::size_t i = 0, n = lateUpdaters_.size(); i < n; ++i) {
    Behaviour* b = lateUpdaters_[i];
    if (b && runsSteps(*b)) guarded(*b, "late", [b] { b->onLateUpdate(); });
  }
}

void World::runCreationSteps() {
  // Index loop: a creation step may make new objects, which start at once.
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (b && !b->created_ && runsSteps(*b)) activate(*b);
  }
}

// [destroy] -----------------------------------------------------------------

void World::markForDestroy(Object& object) {
  if (object.markedForDestroy_) return;
  object.markedForDestroy_ = true;
  destroyQueue_.push_back(object.id());
  for (Object* child : object.children_) markForDestroy(*child);
}

void World::destroyMarked() {
  // Destruction steps may mark more objects: go until none is left.
  while (!destroyQueue_.empty()) {
    std::vector<ObjectId> batch;
    batch.swap(destroyQueue_);
    for (ObjectId id : batch) {
      Object* o = object(id);
      if (!o) continue;  // gone with a subtree already
      // A child goes with its marked parent, as part of the parent's subtree.
      if (o->parent() && o->parent()->markedForDestroy()) continue;
      destroySubtree(*o);
    }
  }
}

namespace {
void collectSubtree(Object& root, std::vector<Object*>& out) {
  out.push_back(&root);
  for (Object* child : root.children()) collectSubtree(*child, out);
}
bool hangsUnder(const Object& o, const Object& root) {
  for (const Object* p = &o; p; p = p->parent())
    if (p == &root) return true;
  return false;
}
}  // namespace

void World::destroySubtree(Object& root) {
  std::vector<Object*> subtree;
  collectSubtree(root, subtree);
  // Index loops: a step may add a component to its object (on a marked
  // object it gets no steps).
  for (Object* o : subtree)
    for (std::size_t i = 0; i < o->components().size(); ++i)
      if (auto* b = dynamic_cast<Behaviour*>(o->components()[i].get())) deactivate(*b);
  for (Object* o : subtree)
    for (std::size_t i = 0; i < o->components().size(); ++i)
      if (auto* b = dynamic_cast<Behaviour*>(o->components()[i].get()); b && b->created_)
        guarded(*b, "destruction", [b] { b->onDestroy(); });
  // What goes is the subtree as the steps left it: with the children they
  // made under the dying objects (born marked, they must not outlive their
  // parent), and with any part they moved elsewhere, taken off its new parent
  // (its steps have run: it goes all the same, and only once).
  std::vector<Object*> going;
  collectSubtree(root, going);
  for (Object* o : subtree) {
    if (hangsUnder(*o, root) || (o->parent() && o->parent()->markedForDestroy())) continue;
    if (o->parent()) std::erase(o->parent()->children_, o);
    o->parent_ = nullptr;
    collectSubtree(*o, going);
  }
  if (root.parent()) std::erase(root.parent()->children_, &root);
  root.parent_ = nullptr;
  for (auto it = going.rbegin(); it != going.rend(); ++it) forget(**it);
}

// Ends everything that refers to the object, then frees its slot.
void World::forget(Object& o) {
  routines_.endOwnedBy(o.id());
  for (DelayedCall& call : delayedCalls_)
    if (call.owner == o.id()) call.done = true;
  for (const auto& c : o.components()) {
    auto* b = dynamic_cast<Behaviour*>(c.get());
    if (!b) continue;
    behaviours_[b->listIndex_] = nullptr;
    if (b->started_ && (b->steps() & Behaviour::kUpdate)) updaters_[b->updateIndex_] = nullptr;
    if (b->started_ && (b->steps() & Behaviour::kLateUpdate)) lateUpdaters_[b->lateIndex_] = nullptr;
  }
  objects_[o.orderIndex_] = nullptr;
  listsDirty_ = true;
  Slot& slot = slots_[o.id().index];
  ++slot.generation;
  if (slot.generation == 0) slot.generation = 1;  // 0 means "no object"
  freeSlots_.push_back(o.id().index);
  slot.object.reset();
}

void World::compactLists() {
  routines_.compact();
  std::erase_if(delayedCalls_, [](const DelayedCall& c) { return c.done; });
  if (!listsDirty_) return;
  listsDirty_ = false;
  std::erase(objects_, nullptr);
  std::erase(behaviours_, nullptr);
  std::erase(updaters_, nullptr);
  std::erase(lateUpdaters_, nullptr);
  for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->orderIndex_ = i;
  for (std::size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->listIndex_ = i;
  for (std::size_t i = 0; i < updaters_.size(); ++i) updaters_[i]->updateIndex_ = i;
  for (std::size_t i = 0; i < lateUpdaters_.size(); ++i) lateUpdaters_[i]->lateIndex_ = i;
}

// [scenes] ------------------------------------------------------------------

void World::addScene(std::string name, SceneBuilder builder) {
  // One step (none for an empty scene): a background load of it jumps from 0 to 0.9.
  addSteppedScene(std::move(name), ScenePlan([builder = std::move(builder)] {
                    return builder ? std::vector<SceneStep>{builder} : std::vector<SceneStep>{};
                  }));
}

void World::addSteppedScene(std::string name, ScenePlan plan) {
  if (!plan) throw ProgrammerError("scene '" + name + "' has no build steps");
  scenes_.push_back(SceneEntry{std::move(name), std::move(plan)});
}

std::optional<int> World::sceneIndex(std::string_view name) const {
  for (std::size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == name) return static_cast<int>(i);
  return std::nullopt;
}

void World::checkSceneIndex(int index) const {
  if (index < 0 || index >= sceneCount())
    throw ProgrammerError("there is no scene with build index " + std::to_string(index) + " (the game has " +
                          std::to_string(sceneCount()) + ")");
}

void World::loadScene(int index) {
  checkSceneIndex(index);
  if (requestedScene_ && *requestedScene_ != index) {
    const auto named = [this](int i) { return "'" + scenes_[i].name + "' (build index " + std::to_string(i) + ")"; };
    Log::warning("two scene loads were asked in one frame: " + named(*requestedScene_) + ", then " + named(index) +
                 "; the last one is loaded");
  }
  requestedScene_ = index;
}

void World::loadScene(std::string_view name) {
  const std::optional<int> index = sceneIndex(name);
  if (!index) throw ProgrammerError("there is no scene named '" + std::string(name) + "'");
  loadScene(*index);
}

void World::loadSceneNow(int index) {
  if (inFrame_) throw ProgrammerError("loadSceneNow is for outside a frame; use loadScene, which loads at its end");
  checkSceneIndex(index);
  requestedScene_.reset();
  performSceneLoad(index);
  compactLists();
}

const std::string& World::activeSceneName() const {
  static const std::string none;
  return activeScene_ >= 0 ? scenes_[activeScene_].name : none;
}

// Everything not kept goes, with its routines and delayed calls, and so does
// whatever the going objects' disable and destruction steps make.
void World::unloadScene() {
  struct Unloading {
    bool& flag;
    explicit Unloading(bool& f) : flag(f) { flag = true; }
    ~Unloading() { flag = false; }
  } unloading(unloading_);
  for (Object* o : objects_)
    if (o && !o->parent() && !o->keptAcrossScenes_) markForDestroy(*o);
  destroyMarked();
}

void World::performSceneLoad(int index) {
  dropBackgroundLoadsBut(nullptr, "scene '" + scenes_[index].name + "' was loaded first");
  unloadScene();
  compactLists();

  activeScene_ = index;
  building_ = true;
  try {
    for (const SceneStep& step : scenes_[index].plan()) step(*this);
  } catch (...) {
    building_ = false;
    throw;
  }
  building_ = false;
  runCreationSteps();
  destroyMarked();  // a kept class's second instance removes itself in its creation step
  recordEvent("scene=" + std::to_string(index));
}

// [background loads] --------------------------------------------------------

std::shared_ptr<SceneLoad> World::loadSceneInBackground(std::string_view name, bool allowActivation) {
  const std::optional<int> index = sceneIndex(name);
  if (!index) throw ProgrammerError("there is no scene named '" + std::string(name) + "' to load in the background");
  const SceneEntry& scene = scenes_[static_cast<std::size_t>(*index)];
  auto load = std::make_shared<SceneLoad>(*index, scene.name, scene.plan());
  load->allowActivation(allowActivation);
  Object& root = createObject("(loading " + scene.name + ")");
  root.setActive(false);
  root.staged_ = true;
  load->stagingRoot_ = root.ref();
  backgroundLoads_.push_back(load);
  return load;
}

// At the end of the frame: each load runs its next step; the first one built
// and allowed to take over does so.
void World::advanceBackgroundLoads() {
  if (backgroundLoads_.empty()) return;
  for (std::size_t i = 0; i < backgroundLoads_.size(); ++i) {
    SceneLoad& load = *backgroundLoads_[i];
    if (load.state_ != SceneLoad::State::Building) continue;
    if (!load.stagingRoot_) {
      dropBackgroundLoad(load, "its staged objects were destroyed");
      continue;
    }
    if (!load.built()) runStagedStep(load);
  }
  for (std::size_t i = 0; i < backgroundLoads_.size(); ++i) {
    const std::shared_ptr<SceneLoad> load = backgroundLoads_[i];  // the unload may start another
    if (load->state_ == SceneLoad::State::Building && load->built() && load->allowActivation_) {
      activateBackgroundLoad(*load);
      break;
    }
  }
  std::erase_if(backgroundLoads_, [](const auto& l) { return l->state_ != SceneLoad::State::Building; });
}

void World::runStagedStep(SceneLoad& load) {
  struct Staging {
    const SceneLoad*& now;
    Staging(const SceneLoad*& n, const SceneLoad& load) : now(n) { now = &load; }
    ~Staging() { now = nullptr; }
  };
  const std::size_t step = load.stepsDone_;
  try {
    const Staging staging(stagingNow_, load);
    load.steps_[step](*this);
  } catch (const ProgrammerError&) {
    dropBackgroundLoad(load, "a build step met a programmer's error");
    throw;
  } catch (const std::exception& e) {
    const std::string why =
        "build step " + std::to_string(step + 1) + " of " + std::to_string(load.stepCount()) + " failed: " + e.what();
    Log::error("the background load of scene '" + load.sceneName_ + "' stopped: " + why + "; scene '" +
               activeSceneName() + "' goes on");
    dropBackgroundLoad(load, why);
    return;
  }
  ++load.stepsDone_;
}

// As a normal load, with the objects already made: the old scene goes, the
// staged roots become the scene's roots, and the creation and enable steps
// run in creation order.
void World::activateBackgroundLoad(SceneLoad& load) {
  dropBackgroundLoadsBut(&load, "another load of a scene took over first");
  Object& staging = *load.stagingRoot_.get();
  staging.keptAcrossScenes_ = true;  // through the unload of the old scene
  unloadScene();
  compactLists();

  activeScene_ = load.sceneIndex_;
  building_ = true;
  const std::vector<Object*> roots = staging.children();
  for (Object* root : roots) {
    std::vector<Object*> stack{root};
    while (!stack.empty()) {
      Object* o = stack.back();
      stack.pop_back();
      o->staged_ = false;
      stack.insert(stack.end(), o->children().begin(), o->children().end());
    }
    root->setParent(nullptr);
  }
  building_ = false;
  staging.keptAcrossScenes_ = false;
  markForDestroy(staging);
  destroyMarked();
  load.state_ = SceneLoad::State::Done;
  runCreationSteps();
  destroyMarked();  // a kept class's second instance removes itself in its creation step
  recordEvent("scene=" + std::to_string(load.sceneIndex_));
}

void World::dropBackgroundLoad(SceneLoad& load, std::string why) {
  load.state_ = SceneLoad::State::Failed;
  load.failure_ = std::move(why);
  if (Object* root = load.stagingRoot_.get()) {
    markForDestroy(*root);
    destroyMarked();
  }
}

void World::dropBackgroundLoadsBut(const SceneLoad* kept, const std::string& why) {
  for (const std::shared_ptr<SceneLoad>& load : backgroundLoads_) {
    if (load.get() == kept || load->state_ != SceneLoad::State::Building) continue;
    Log::info("the background load of scene '" + load->sceneName_ + "' is dropped: " + why);
    dropBackgroundLoad(*load, why);
  }
  if (!kept) backgroundLoads_.clear();
}

// [calls] -------------------------------------------------------------------

void World::startRoutine(Behaviour& owner, Routine routine) {
  const ClassInfo* info = owner.classInfo();
  routines_.start(owner.ownerId(), std::move(routine), time_.time, time_.frame, info ? &info->name() : nullptr);
}

void World::invoke(Component& target, const Operation& operation, double seconds) {
  if (operation.kind != ArgKind::None)
    throw ProgrammerError("'" + operation.name + "' takes " + std::string(argKindName(operation.kind)) +
                          "; a delayed call takes none");
  delayedCalls_.push_back(DelayedCall{target.ownerId(), &target, &operation, time_.time + seconds, time_.frame + 1});
}

std::size_t World::delayedCallCount(ObjectId owner) const {
  return std::count_if(delayedCalls_.begin(), delayedCalls_.end(),
                       [&](const DelayedCall& c) { return !c.done && c.owner == owner; });
}

void World::runDelayedCalls() {
  for (std::size_t i = 0, n = delayedCalls_.size(); i < n; ++i) {
    DelayedCall call = delayedCalls_[i];  // a copy: the call may schedule more
    if (call.done || time_.frame < call.fromFrame || time_.time + kTimeEpsilon < call.dueTime) continue;
    delayedCalls_[i].done = true;
    Object* o = object(call.owner);
    if (!o || o->markedForDestroy()) continue;
    guarded(*call.target, "delayed call", [&] { call.operation->call(*call.target, OperationArg{}); });
  }
}

// [physics events] ------------------------------------------------------------

void World::deliverContact(ContactStep step, Object& self, Object& other) {
  if (!self.activeInHierarchy() || self.markedForDestroy()) return;
  for (std::size_t i = 0; i < self.components().size(); ++i) {  // a step may add components
    auto* b = dynamic_cast<Behaviour*>(self.components()[i].get());
    if (!b || !b->created_) continue;
    switch (step) {
      case ContactStep::Begin: guarded(*b, "contact begin", [&] { b->onContactBegin(other); }); break;
      case ContactStep::TriggerEnter: guarded(*b, "trigger enter", [&] { b->onTriggerEnter(other); }); break;
      case ContactStep::TriggerStay: guarded(*b, "trigger stay", [&] { b->onTriggerStay(other); }); break;
      case ContactStep::TriggerExit: guarded(*b, "trigger exit", [&] { b->onTriggerExit(other); }); break;
    }
  }
}

// [services, events] ----------------------------------------------------------

std::size_t World::nextServiceIndex() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

const char* systemSlotName(SystemSlot slot) {
  switch (slot) {
    case SystemSlot::WindowInput: return "WindowInput";
    case SystemSlot::ScriptedInput: return "ScriptedInput";
    case SystemSlot::RouteDriver: return "RouteDriver";
    case SystemSlot::Physics: return "Physics";
    case SystemSlot::Ui: return "Ui";
    case SystemSlot::Audio: return "Audio";
    case SystemSlot::Screenshot: return "Screenshot";
  }
  return "unknown slot";
}

void World::addSystem(FrameSystem& system, SystemSlot slot) {
  for (const SlottedSystem& s : systems_)
    if (s.system == &system)
      throw ProgrammerError(std::string("a system added to the world in slot ") + systemSlotName(slot) +
                            " is already there, in slot " + systemSlotName(s.slot));
  // After every system of this slot or an earlier one: the list stays sorted
  // and a slot keeps its systems in the order they came.
  const auto at =
      std::find_if(systems_.begin(), systems_.end(), [slot](const SlottedSystem& s) { return s.slot > slot; });
  systems_.insert(at, SlottedSystem{&system, slot});
}

void World::removeSystem(FrameSystem& system) {
  std::erase_if(systems_, [&system](const SlottedSystem& s) { return s.system == &system; });
}

void World::recordEvent(std::string what) { events_.push_back(WorldEvent{time_.frame, std::move(what)}); }

void World::quit() {
  quitRequested_ = true;
  recordEvent("quit");
}

}  // namespace engine
