#pragma once
// Generation-checked references to objects and components.
//
// An object lives in a slot of its world; the slot's generation goes up when
// the object is destroyed. A Ref keeps the slot index and the generation it
// saw, so a reference held by a routine, a delayed call, a posted callback or
// a class-wide slot turns null once its object is gone instead of dangling.
#include <cstdint>
#include <type_traits>

namespace engine {

class World;
class Object;

struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0: no object

  explicit operator bool() const { return generation != 0; }
  bool operator==(const ObjectId&) const = default;
};

// True while the object with this id exists in that world (marked for
// destruction still counts: it goes at the end of the frame).
bool isAlive(const World* world, ObjectId id);

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(World* world, ObjectId owner, T* target) : world_(world), owner_(owner), target_(target) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
      : world_(other.world()), owner_(other.owner()), target_(other.unchecked()) {}

  // The target, or nullptr once its object has been destroyed.
  T* get() const { return target_ && isAlive(world_, owner_) ? target_ : nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

  World* world() const { return world_; }
  ObjectId owner() const { return owner_; }
  T* unchecked() const { return target_; }
  void reset() { *this = Ref(); }
  bool operator==(const Ref& o) const { return world_ == o.world_ && owner_ == o.owner_ && target_ == o.target_; }

 private:
  World* world_ = nullptr;
  ObjectId owner_;
  T* target_ = nullptr;
};

using ObjectRef = Ref<Object>;

}  // namespace engine
