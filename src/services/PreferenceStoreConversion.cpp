/*
 * Converts a preference value between int, float and text, giving nothing when the result would
 * not be exact. convertExactly() branches first on the kind held and then on the kind wanted, and
 * shares numberText() with describeValue().
 */
#include "services/PreferenceStoreConversion.h"

#include <charconv>
#include <cmath>
#include <type_traits>

namespace services {
using platform::PrefKind;
using platform::PrefValue;

namespace {

// The shortest decimal text of a number, which reads back to the same number.
template <typename T>
std::string numberText(T value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

}  // namespace

std::optional<PrefValue> convertExactly(const PrefValue& value, PrefKind kind) {
  if (platform::prefKindOf(value) == kind) return value;
  if (const auto* i = std::get_if<std::int32_t>(&value)) {
    if (kind == PrefKind::String) return numberText(*i);
    const float f = static_cast<float>(*i);
    // Compared as doubles, which hold every int32 and every float exactly: 16777216 passes, while
    // 16777217 becomes 16777216 as a float and is refused.
    if (static_cast<double>(f) == static_cast<double>(*i)) return f;
    return std::nullopt;
  }
  if (const auto* f = std::get_if<float>(&value)) {
    if (kind == PrefKind::String) return numberText(*f);
    const double d = *f;
    // The range is tested before the cast, since casting an out-of-range float to an int is
    // undefined. The upper bound is excluded because 2147483648 is one past the largest int32.
    if (std::isfinite(d) && std::trunc(d) == d && d >= -2147483648.0 && d < 2147483648.0)
      return static_cast<std::int32_t>(d);
    return std::nullopt;
  }
  const std::string& text = std::get<std::string>(value);
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (kind == PrefKind::Int) {
    std::int32_t i = 0;
    const auto result = std::from_chars(first, last, i);
    // The whole text must be used up: "12" gives 12, "12x" stops at the x, and " 12" or "+12"
    // fails at its first character.
    if (result.ec == std::errc() && result.ptr == last && !text.empty()) return i;
  } else {
    float f = 0;
    const auto result = std::from_chars(first, last, f);
    if (result.ec == std::errc() && result.ptr == last && !text.empty() && std::isfinite(f)) return f;
  }
  return std::nullopt;
}

std::string describeValue(const PrefValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
          return "\"" + v + "\"";
        else
          return numberText(v);
      },
      value);
}

}  // namespace services
