#pragma once
// A scene object: name, tag, active flag, transform, components, and a place
// in the hierarchy (parent, ordered children).
//
// Active: activeSelf() is the object's own flag; activeInHierarchy() is true
// when it and every parent are active. Only objects active in the hierarchy
// run steps, are found by name or tag, take part in physics and are drawn.
// Objects are made and destroyed through their World; destroy() marks the
// object, and it goes at the end of the frame.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ref.h"
#include "engine/Transform.h"

namespace engine {

class Behaviour;
class Component;
class World;

class Object {
 public:
  Object(World& world, ObjectId id, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  World& world() const { return world_; }
  ObjectId id() const { return id_; }
  ObjectRef ref() { return ObjectRef(&world_, id_, this); }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Runs the enable or disable steps of every behaviour whose activity changes.
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // --- hierarchy ---
  Object* parent() const { return parent_; }
  const std::vector<Object*>& children() const { return children_; }
  // Moves this object under parent (nullptr: to the root), keeping its world
  // pose when keepWorldPose is set, else its local pose.
  void setParent(Object* parent, bool keepWorldPose = false);
  Object* root();
  // Child by name, or by a path of names ("Panel/Text"); inactive ones too.
  Object* findChild(std::string_view path) const;
  // "Canvas/InfoPanel/Text": the names from the root down.
  std::string path() const;

  // --- components ---
  template <class T, class... Args>
  T& addComponent(Args&&... args);
  template <class T>
  T* getComponent() const;
  // This object first, then its children depth-first; inactive ones too.
  template <class T>
  T* getComponentInChildren() const;
  template <class T>
  std::vector<T*> getComponents() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Marks this object (and its children) for destruction at the end of the
  // frame. An object made or put under a marked one is marked too.
  void destroy();
  bool markedForDestroy() const { return markedForDestroy_; }
  // Built in the background for a scene that has not taken over yet
  // (SceneLoad.h): hidden from every lookup.
  bool staged() const { return staged_; }

 private:
  friend class World;
  void refreshActive(bool parentActive, std::vector<Behaviour*>& changed);
  Component& attach(std::unique_ptr<Component> component);

  World& world_;
  ObjectId id_;
  std::string name_;
  std::string tag_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool markedForDestroy_ = false;
  bool keptAcrossScenes_ = false;
  bool staged_ = false;         // part of a scene built in the background, not yet activated
  std::size_t orderIndex_ = 0;  // place in the world's creation-order list
  Transform transform_;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Component.h"

namespace engine {

template <class T, class... Args>
T& Object::addComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "addComponent takes a Component class");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& c = *component;
  component->classInfo_ = classInfoOf<T>();
  if constexpr (std::is_base_of_v<Behaviour, T>) c.setSteps(Behaviour::stepsOf<T>());
  attach(std::move(component));
  return c;
}

template <class T>
T* Object::getComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
T* Object::getComponentInChildren() const {
  if (T* t = getComponent<T>()) return t;
  for (Object* child : children_)
    if (T* t = child->getComponentInChildren<T>()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Object::getComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

}  // namespace engine
