#pragma once
// Reading a content file (a level, the car catalogue) at the edge, so that a
// file made by hand or spoiled on disk is refused with a short message, never
// a crash: the file is read only up to a size, parsed only down to a depth,
// and a value is quoted in a message only up to a length, as valid UTF-8.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What one kind of content file may hold at most.
struct ContentFileLimits {
  std::uintmax_t bytes = 0;  // the file's size
  int depth = 0;             // lists and objects nested in one another, the outermost counted as 1
};

// The file's text, or nothing with `error` naming the file ("level07.json: ...")
// when it cannot be read or is larger than the limit.
std::optional<std::string> readContentFile(const std::filesystem::path& file, const std::string& source,
                                           const ContentFileLimits& limits, std::string& error);

// The document, or nothing with `error` saying why (without the source's
// name): not JSON, or nested deeper than the limit.
std::optional<nlohmann::json> parseContentJson(std::string_view text, const ContentFileLimits& limits,
                                               std::string& error);

// How long a quoted value may be in a message, in characters.
inline constexpr std::size_t kQuotedLength = 40;

// Text as a message may show it: valid UTF-8 (a byte that is not becomes
// U+FFFD), control characters as '?', and at most `most` characters, "..."
// marking a cut.
std::string clipForMessage(std::string_view text, std::size_t most = kQuotedLength);

// A value as a message quotes it: a string in double quotes, a number as
// written, a list or object cut short, never longer than about `most`.
std::string quoteValue(const nlohmann::json& value, std::size_t most = kQuotedLength);

// Characters (code points) in text that is valid UTF-8, as the parser leaves
// every string.
std::size_t characterCount(std::string_view utf8);

}  // namespace engine
