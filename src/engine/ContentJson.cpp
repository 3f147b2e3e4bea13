#include "engine/ContentJson.h"

#include <array>
#include <fstream>

namespace engine {
namespace {

using Json = nlohmann::json;

// Thrown from inside the parser the moment a list or object opens too deep.
struct TooDeep {};

// How long the parser's own explanation may be in a message.
constexpr std::size_t kParserMessageLength = 160;

// The bytes that may begin a UTF-8 sequence, its length and the range its
// second byte must lie in (which rules out overlong forms, surrogates and
// code points past U+10FFFF); later bytes are 0x80 to 0xBF.
struct Lead {
  unsigned char first, last;
  std::size_t length;
  unsigned char lo, hi;
};
constexpr Lead kLeads[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x80, 0xBF}, {0xED, 0xED, 3, 0x80, 0x9F},
    {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF}, {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

// The length of the UTF-8 sequence that starts at text[i], or 0 when the
// bytes there are not one.
std::size_t sequenceAt(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  if (byte(i) < 0x80) return 1;
  for (const Lead& lead : kLeads) {
    if (byte(i) < lead.first || byte(i) > lead.last) continue;
    if (i + lead.length > text.size() || byte(i + 1) < lead.lo || byte(i + 1) > lead.hi) return 0;
    for (std::size_t k = 2; k < lead.length; ++k)
      if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return lead.length;
  }
  return 0;
}

// The parser's message without its "[json.exception.parse_error.101] " prefix.
std::string_view withoutPrefix(std::string_view what) {
  if (!what.empty() && what.front() == '[')
    if (const std::size_t end = what.find("] "); end != std::string_view::npos) return what.substr(end + 2);
  return what;
}

void quoteInto(const Json& value, std::size_t most, std::string& out) {
  if (value.is_string()) {
    out += '"' + clipForMessage(value.get_ref<const std::string&>(), most) + '"';
    return;
  }
  if (!value.is_structured()) {
    out += value.dump();
    return;
  }
  const bool list = value.is_array();
  const std::size_t limit = out.size() + most;
  out += list ? '[' : '{';
  bool first = true;
  for (auto it = value.begin(); it != value.end(); ++it) {
    if (out.size() >= limit) {
      out += first ? "..." : ",...";
      break;
    }
    if (!first) out += ',';
    first = false;
    if (!list) out += '"' + clipForMessage(it.key(), most) + "\":";
    quoteInto(*it, limit > out.size() ? limit - out.size() : 1, out);
  }
  out += list ? ']' : '}';
}

}  // namespace

std::optional<std::string> readContentFile(const std::filesystem::path& file, const std::string& source,
                                           const ContentFileLimits& limits, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be read";
    return std::nullopt;
  }
  // Read in pieces rather than by the size the disk claims: the file may be
  // no regular file at all, or may grow while it is read.
  std::string text;
  std::array<char, 64 * 1024> piece{};
  while (in.read(piece.data(), piece.size()) || in.gcount() > 0) {
    text.append(piece.data(), static_cast<std::size_t>(in.gcount()));
    if (text.size() > limits.bytes) {
      error = source + ": is larger than " + std::to_string(limits.bytes) + " bytes, the most such a file may be";
      return std::nullopt;
    }
  }
  if (in.bad()) {
    error = file.string() + ": cannot be read";
    return std::nullopt;
  }
  return text;
}

std::optional<Json> parseContentJson(std::string_view text, const ContentFileLimits& limits, std::string& error) {
  const Json::parser_callback_t depthGuard = [&limits](int depth, Json::parse_event_t event, Json&) {
    // `depth` counts the lists and objects around the one that opens.
    if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
        depth + 1 > limits.depth)
      throw TooDeep{};
    return true;
  };
  try {
    return Json::parse(text, depthGuard);
  } catch (const TooDeep&) {
    error = "lists and objects are nested more than " + std::to_string(limits.depth) + " deep";
  } catch (const Json::exception& e) {
    error = "not valid JSON: " + clipForMessage(withoutPrefix(e.what()), kParserMessageLength);
  }
  return std::nullopt;
}

std::string clipForMessage(std::string_view text, std::size_t most) {
  std::string out;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (characters == most) {
      out += "...";
      break;
    }
    const std::size_t length = sequenceAt(text, i);
    const auto b = static_cast<unsigned char>(text[i]);
    if (length == 0)
      out += "\xEF\xBF\xBD";  // U+FFFD, the replacement character
    else if (b < 0x20 || b == 0x7F)
      out += '?';
    else
      out.append(text.substr(i, length));
    i += length == 0 ? 1 : length;
    ++characters;
  }
  return out;
}

std::string quoteValue(const Json& value, std::size_t most) {
  std::string out;
  quoteInto(value, most, out);
  return out;
}

std::size_t characterCount(std::string_view utf8) {
  std::size_t n = 0;
  for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

}  // namespace engine
