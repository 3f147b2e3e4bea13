#include "engine/Object.h"

#include <algorithm>
#include <deque>

#include "engine/World.h"

namespace engine {

namespace {

// The behaviours one setActive or setParent switched, in a list kept from
// call to call: a checkpoint or a panel switched on and off while driving
// then allocates nothing once its list has grown. One list per depth of
// nesting, since an enable step may switch another object while the outer
// list is still being delivered; a deque keeps the outer ones in place.
class ChangedBehaviours {
 public:
  ChangedBehaviours() : list_(borrow()) { list_.clear(); }
  ~ChangedBehaviours() { --depth; }
  ChangedBehaviours(const ChangedBehaviours&) = delete;
  ChangedBehaviours& operator=(const ChangedBehaviours&) = delete;
  std::vector<Behaviour*>& list() { return list_; }

 private:
  static std::vector<Behaviour*>& borrow() {
    if (depth == lists.size()) lists.emplace_back();
    return lists[depth++];
  }
  inline static thread_local std::deque<std::vector<Behaviour*>> lists;
  inline static thread_local std::size_t depth = 0;
  std::vector<Behaviour*>& list_;
};

}  // namespace

Object::Object(World& world, ObjectId id, std::string name)
    : world_(world), id_(id), name_(std::move(name)), transform_(*this) {}

Object::~Object() = default;

void Object::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  ChangedBehaviours changed;
  refreshActive(parent_ ? parent_->activeInHierarchy_ : true, changed.list());
  world_.activityChanged(changed.list());
}

void Object::refreshActive(bool parentActive, std::vector<Behaviour*>& changed) {
  const bool now = parentActive && activeSelf_;
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    for (const auto& c : components_)
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) changed.push_back(b);
  }
  for (Object* child : children_) child->refreshActive(now, changed);
}

void Object::setParent(Object* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  for (Object* p = parent; p; p = p->parent_)
    if (p == this) throw ProgrammerError("cannot put '" + path() + "' under its own child '" + parent->path() + "'");
  const Vec3 worldPos = transform_.position();
  const Quat worldRot = transform_.rotation();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  // Under a dying parent (in its disable or destruction step, say), it dies
  // too: it must not outlive the parent it points at.
  if (parent_ && parent_->markedForDestroy_ && !markedForDestroy_) world_.markForDestroy(*this);
  if (keepWorldPose) {
    transform_.setPosition(worldPos);
    transform_.setRotation(worldRot);
  }
  ChangedBehaviours changed;
  refreshActive(parent_ ? parent_->activeInHierarchy_ : true, changed.list());
  world_.activityChanged(changed.list());
}

Object* Object::root() {
  Object* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

Object* Object::findChild(std::string_view path) const {
  const Object* at = this;
  while (!path.empty() && at) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Object* next = nullptr;
    for (const Object* child : at->children_)
      if (child->name_ == part) {
        next = child;
        break;
      }
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Object*>(at);
}

std::string Object::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

void Object::destroy() { world_.markForDestroy(*this); }

Component& Object::attach(std::unique_ptr<Component> component) {
  component->owner_ = this;
  Component& c = *component;
  components_.push_back(std::move(component));
  world_.componentAttached(c);
  return c;
}

}  // namespace engine
