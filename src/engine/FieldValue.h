#pragma once
// A registered field's value, as the report and the scene builders see it:
// a number, a flag, a text, an object or component reference, or a list.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {

struct FieldValue;
using FieldList = std::vector<FieldValue>;

struct FieldValue {
  using Variant =
      std::variant<std::monostate, std::int32_t, float, bool, std::string, ObjectRef, ComponentRef, FieldList>;
  Variant value;

  FieldValue() = default;
  // The constraint keeps FieldValue itself out, so copies still reach the copy constructor.
  template <class T>
  // NOLINTNEXTLINE(bugprone-forwarding-reference-overload)
  requires std::is_constructible_v<Variant, T&&> FieldValue(T&& v) : value(std::forward<T>(v)) {}
};

// Conversions between a field's C++ type and a FieldValue. A setter returns
// false when the value is of another kind than the field.
inline FieldValue toFieldValue(std::int32_t v) { return FieldValue(v); }
inline FieldValue toFieldValue(float v) { return FieldValue(v); }
inline FieldValue toFieldValue(bool v) { return FieldValue(v); }
inline FieldValue toFieldValue(const std::string& v) { return FieldValue(v); }
inline FieldValue toFieldValue(const ObjectRef& v) { return FieldValue(v); }
// Object first: it may be incomplete here, and asking whether an incomplete
// class derives from another is undefined (clang refuses to compile it).
template <class T>
requires(!std::is_same_v<T, Object>) && std::is_base_of_v<Component, T> FieldValue toFieldValue(const Ref<T>& v) {
  return FieldValue(ComponentRef(v));
}
template <class T>
FieldValue toFieldValue(const std::vector<T>& list) {
  FieldList out;
  out.reserve(list.size());
  for (const T& item : list) out.push_back(toFieldValue(item));
  return FieldValue(std::move(out));
}

template <class T>
bool fromFieldValue(const FieldValue& in, T& out) {
  if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> || std::is_same_v<T, bool> ||
                std::is_same_v<T, std::string> || std::is_same_v<T, ObjectRef>) {
    if (const T* v = std::get_if<T>(&in.value)) {
      out = *v;
      return true;
    }
    if constexpr (std::is_same_v<T, float>) {  // a whole number is a fine float
      if (const auto* i = std::get_if<std::int32_t>(&in.value)) {
        out = static_cast<float>(*i);
        return true;
      }
    }
    return false;
  } else if constexpr (requires {
                         typename T::value_type;
                         out.push_back(std::declval<typename T::value_type>());
                       }) {
    const auto* list = std::get_if<FieldList>(&in.value);
    if (!list) return false;
    T result;
    for (const FieldValue& item : *list) {
      typename T::value_type v{};
      if (!fromFieldValue(item, v)) return false;
      result.push_back(std::move(v));
    }
    out = std::move(result);
    return true;
  } else {  // Ref<SomeComponent>
    const auto* ref = std::get_if<ComponentRef>(&in.value);
    if (!ref) return false;
    if (!ref->unchecked()) {
      out = T();
      return true;
    }
    using Target = std::remove_pointer_t<decltype(out.unchecked())>;
    auto* typed = dynamic_cast<Target*>(ref->unchecked());
    if (!typed) return false;
    out = T(ref->world(), ref->owner(), typed);
    return true;
  }
}

}  // namespace engine
