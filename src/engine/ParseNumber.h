#pragma once
// Reads a whole string as a number: "12" and "-0.5" yes; "", "12x", " 3" and
// numbers out of the type's range no. For text from the outside (command
// lines, bindings), where a partial read would hide a mistake.
#include <charconv>
#include <string_view>

namespace engine {

template <class T>
bool parseWholeNumber(std::string_view s, T& out) {
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace engine
