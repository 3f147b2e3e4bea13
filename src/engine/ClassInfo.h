#pragma once
// The registry of classes: for each behaviour (or engine component) class its
// name, its public operations by name with their argument kinds, and its named
// fields. Interface bindings, delayed calls, the simulator's --call and the
// report all go through it, so no class needs code of its own for them.
//
// A class registers itself once, in its .cpp, naming each member once: the
// macros below take the registered name from the member itself, so a name
// that does not match a member fails to compile.
//
//   void GameManager::describe(engine::ClassBuilder<GameManager>& c) {
//     c.name("GameManager");
//     CURBSIDE_OPERATION(c, SkipLevel);
//     CURBSIDE_OPERATION_OF(c, ShowOspreyRewarded, void(const std::string&));
//     CURBSIDE_FIELD(c, levelCompleteMoney);
//     CURBSIDE_CLASS_WIDE_FIELD(c, noOfChances);
//   }
//   CURBSIDE_REGISTER_CLASS(GameManager)
//
// Only a member whose public name differs from its spelling (a private member
// behind an accessor) uses the two-argument form, with a line saying why:
// c.field("fillAmount", &Image::fill_).
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/ClassWide.h"
#include "engine/FieldValue.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {

class Component;
class Object;

// A programmer's error: a name that is not registered, an argument of the
// wrong kind. Thrown where it is found (scene build, a delayed call's set-up),
// never swallowed.
class ProgrammerError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

enum class ArgKind { None, Int, Float, String, Object };
std::string_view argKindName(ArgKind kind);

using OperationArg = std::variant<std::monostate, std::int32_t, float, std::string, ObjectRef>;

struct Operation {
  std::string name;
  ArgKind kind = ArgKind::None;
  std::function<void(Component&, const OperationArg&)> call;
};

struct Field {
  std::string name;
  std::function<FieldValue(const Component&)> get;
  std::function<bool(Component&, const FieldValue&)> set;
};

struct ClassWideField {
  std::string name;
  std::function<FieldValue()> get;
};

class ClassInfo {
 public:
  const std::string& name() const { return name_; }
  const std::vector<Operation>& operations() const { return operations_; }
  const std::vector<Field>& fields() const { return fields_; }
  const std::vector<ClassWideField>& classWideFields() const { return classWide_; }

  // An operation may be registered twice under one name, once without and
  // once with an argument; `withArgument` picks between the two.
  const Operation* findOperation(std::string_view name, bool withArgument = false) const;
  const Field* findField(std::string_view name) const;
  // Throws ProgrammerError naming the class and the field, or the kind.
  void setField(Component& target, std::string_view field, const FieldValue& value) const;

 private:
  template <class T>
  friend class ClassBuilder;
  std::string name_;
  std::vector<Operation> operations_;
  std::vector<Field> fields_;
  std::vector<ClassWideField> classWide_;
};

// Sets a registered field of a component by name, as a scene builder does:
// setField(gameManager, "levels", levelList). Throws ProgrammerError naming
// the class and the field when either is not registered, or the kind differs.
void setField(Component& target, std::string_view field, const FieldValue& value);

// Every registered class, by name.
class ClassRegistry {
 public:
  static void add(const ClassInfo& info);
  static const ClassInfo* find(std::string_view name);
  static std::vector<const ClassInfo*> all();
};

template <class T>
class ClassBuilder {
 public:
  // The class being described, for the registering macros.
  using Class = T;

  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  void name(std::string n) { info_.name_ = std::move(n); }

  void operation(std::string n, void (T::*op)()) {
    add(std::move(n), ArgKind::None, [op](Component& c, const OperationArg&) { (self(c).*op)(); });
  }
  void operation(std::string n, void (T::*op)(std::int32_t)) {
    add(std::move(n), ArgKind::Int,
        [op](Component& c, const OperationArg& a) { (self(c).*op)(std::get<std::int32_t>(a)); });
  }
  void operation(std::string n, void (T::*op)(float)) {
    add(std::move(n), ArgKind::Float, [op](Component& c, const OperationArg& a) { (self(c).*op)(std::get<float>(a)); });
  }
  void operation(std::string n, void (T::*op)(const std::string&)) {
    add(std::move(n), ArgKind::String,
        [op](Component& c, const OperationArg& a) { (self(c).*op)(std::get<std::string>(a)); });
  }
  void operation(std::string n, void (T::*op)(std::string)) {
    add(std::move(n), ArgKind::String,
        [op](Component& c, const OperationArg& a) { (self(c).*op)(std::get<std::string>(a)); });
  }
  void operation(std::string n, void (T::*op)(Object*)) {
    add(std::move(n), ArgKind::Object,
        [op](Component& c, const OperationArg& a) { (self(c).*op)(std::get<ObjectRef>(a).get()); });
  }
  // A routine started by name runs on the behaviour it is called on.
  void operation(std::string n, Routine (T::*op)()) {
    add(std::move(n), ArgKind::None, [op](Component& c, const OperationArg&) {
      T& t = self(c);
      t.startRoutine((t.*op)());
    });
  }

  template <class M, class C>
  requires std::is_base_of_v<C, T>
  void field(std::string n, M C::*member) {
    info_.fields_.push_back(
        Field{std::move(n), [member](const Component& c) { return toFieldValue(static_cast<const T&>(c).*member); },
              [member](Component& c, const FieldValue& v) { return fromFieldValue(v, self(c).*member); }});
  }

  template <class M>
  void classWideField(std::string n, ClassWide<M>& slot) {
    info_.classWide_.push_back(ClassWideField{std::move(n), [&slot] { return toFieldValue(slot.get()); }});
  }

 private:
  static T& self(Component& c) { return static_cast<T&>(c); }
  void add(std::string n, ArgKind kind, std::function<void(Component&, const OperationArg&)> call) {
    info_.operations_.push_back(Operation{std::move(n), kind, std::move(call)});
  }
  ClassInfo& info_;
};

// The class information of T: built once from T::describe, or empty for
// classes that describe nothing (they have no name and are not registered).
template <class T>
const ClassInfo* classInfoOf() {
  if constexpr (requires(ClassBuilder<T> & b) { T::describe(b); }) {
    static const ClassInfo info = [] {
      ClassInfo i;
      ClassBuilder<T> b(i);
      T::describe(b);
      return i;
    }();
    return &info;
  } else {
    return nullptr;
  }
}

// The class a builder (or a reference to one) describes.
template <class Builder>
using DescribedClass = typename std::remove_reference_t<Builder>::Class;
// A pointer to C's member of type Sig, written from a function's signature.
template <class C, class Sig>
using MemberPointer = Sig C::*;

namespace detail {
template <class T>
struct ClassRegistrar {
  ClassRegistrar() { ClassRegistry::add(*classInfoOf<T>()); }
};
}  // namespace detail

}  // namespace engine

// Registering a member under its own name: the name is the member's spelling
// and the class is the builder's, so both are checked by the compiler.
#define CURBSIDE_FIELD(builder, member) (builder).field(#member, &::engine::DescribedClass<decltype(builder)>::member)
#define CURBSIDE_OPERATION(builder, member) \
  (builder).operation(#member, &::engine::DescribedClass<decltype(builder)>::member)
// An overloaded operation (or routine) picks its overload by signature:
// CURBSIDE_OPERATION_OF(c, Offer, void(const std::string&)).
#define CURBSIDE_OPERATION_OF(builder, member, ...)                                                                   \
  (builder).operation(#member,                                                                                        \
                      static_cast<::engine::MemberPointer<::engine::DescribedClass<decltype(builder)>, __VA_ARGS__>>( \
                          &::engine::DescribedClass<decltype(builder)>::member))
#define CURBSIDE_CLASS_WIDE_FIELD(builder, slot) \
  (builder).classWideField(#slot, ::engine::DescribedClass<decltype(builder)>::slot)

// In the class's .cpp, at namespace scope: makes the class findable by name
// before any instance exists.
#define CURBSIDE_REGISTER_CLASS(Type) static const ::engine::detail::ClassRegistrar<Type> curbsideRegistrar_##Type{};
