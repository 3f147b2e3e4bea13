#pragma once
// Class-wide slots: state that belongs to a class rather than to one
// behaviour (GameManager::Instance, GameManager::noOfChances) and therefore
// outlives a scene load. Each slot registers itself with its first value so
// that a test world can put every one of them back (resetClassWideState) and
// no test sees another's state.
//
//   inline static engine::ClassWide<std::int32_t> noOfChances{0};
//   inline static engine::InstanceSlot<GameManager> Instance;
#include <utility>

#include "engine/Ref.h"

namespace engine {

class ClassWideBase {
 public:
  ClassWideBase();
  virtual ~ClassWideBase() = default;
  ClassWideBase(const ClassWideBase&) = delete;
  ClassWideBase& operator=(const ClassWideBase&) = delete;
  virtual void reset() = 0;
};

// Puts every class-wide slot of the program back to its first value.
void resetClassWideState();

template <class T>
class ClassWide : public ClassWideBase {
 public:
  explicit ClassWide(T initial = T()) : initial_(initial), value_(std::move(initial)) {}

  const T& get() const { return value_; }
  T& get() { return value_; }
  void set(T v) { value_ = std::move(v); }
  ClassWide& operator=(T v) {
    value_ = std::move(v);
    return *this;
  }
  operator const T&() const { return value_; }
  void reset() override { value_ = initial_; }

 private:
  T initial_;
  T value_;
};

// The `Instance` slot of a class: a checked reference to the one behaviour
// that others reach the class through. Empty once that behaviour is destroyed.
template <class T>
class InstanceSlot : public ClassWide<Ref<T>> {
 public:
  using ClassWide<Ref<T>>::operator=;
  T* get() const { return ClassWide<Ref<T>>::get().get(); }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  Ref<T> ref() const { return ClassWide<Ref<T>>::get(); }
};

}  // namespace engine
