#pragma once
// A part attached to an object: a behaviour of the game, or one of the
// engine's own parts (collider, renderer, interface element). Components are
// made with Object::addComponent<T>() and live exactly as long as their object.
#include <cstdint>

#include "engine/Ref.h"

namespace engine {

class ClassInfo;
class Object;
class Transform;
class World;

// What the report shows of a component beyond its object's pose (an image's
// fill, a button's interactable flag); filled by components that have more.
struct ComponentDetails {
  bool hasFill = false;
  float fill = 0.0f;
  bool hasInteractable = false;
  bool interactable = false;
};

class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Object& object() const { return *owner_; }
  World& world() const;
  Transform& transform() const;
  // The class's registered name, operations and fields; nullptr for classes
  // that register nothing.
  const ClassInfo* classInfo() const { return classInfo_; }
  virtual void reportDetails(ComponentDetails&) const {}

  template <class T>
  Ref<T> refAs(T* self) const {
    return Ref<T>(&world(), ownerId(), self);
  }
  ObjectId ownerId() const;

 private:
  friend class Object;
  friend class World;
  Object* owner_ = nullptr;
  const ClassInfo* classInfo_ = nullptr;

 protected:
  // Which steps a behaviour class overrides, so that the frame only visits
  // behaviours that have a per-frame or late step. Set by addComponent.
  std::uint32_t steps_ = 0;
};

// A reference to any component: generation-checked through its object.
using ComponentRef = Ref<Component>;

// A reference to a component as its own type: refTo(text) is a Ref<ui::Text>.
template <class T>
Ref<T> refTo(T& component) {
  return component.refAs(&component);
}

}  // namespace engine
