#pragma once
// Seeded mutation fuzzing for the game's inputs at the edge: content files
// (text, and JSON whose structure is kept while a value turns hostile) and
// command lines (lists of arguments). Every input is made from its own seed,
// so a failure prints the one number that makes it again.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

using Rng = std::mt19937;
using Json = nlohmann::json;

// The generator of input `index` of a run seeded `seed`: inputs do not depend
// on one another, so any one is made again alone.
inline Rng inputRng(std::uint32_t seed, std::uint32_t index) {
  std::seed_seq seq{seed, index};
  return Rng(seq);
}

inline std::size_t below(Rng& rng, std::size_t n) {
  return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
}

// Values that break a field: out of range, not finite once read, the wrong
// type, empty, or far too long.
inline const std::vector<Json>& hostileValues() {
  static const std::vector<Json> values = [] {
    std::vector<Json> v = {1e308,
                           -1e308,
                           1e39,
                           -1e39,
                           std::uint64_t{18446744073709551615ULL},
                           INT64_MIN,
                           -1,
                           0,
                           -0.0,
                           0.5,
                           1e-320,
                           1000000,
                           "NaN",
                           "Infinity",
                           "-inf",
                           "",
                           "x",
                           "#zzzzzz",
                           "1",
                           true,
                           false,
                           nullptr,
                           Json::array(),
                           Json::object(),
                           Json::array({1, 2}),
                           Json::array({1e308, -1e308, 1}),
                           Json::array({"a", "b", "c"}),
                           Json::object({{"x", 1}})};
    v.emplace_back(std::string(3000, 'a'));
    v.emplace_back(std::string("\xc3\xa9\xe2\x82\xac\xf0\x9f\x9a\x97") + std::string(50, '\x01'));
    return v;
  }();
  return values;
}

// Bytes a mutation inserts: JSON's punctuation, digits, and bytes that are
// not text at all.
inline char someByte(Rng& rng) {
  static constexpr std::string_view kBytes = "{}[]\",:0123456789eE.-+ntfalsue\\/ \n\t\x00\x7f\x80\xbf\xc3\xff";
  return below(rng, 4) == 0 ? static_cast<char>(below(rng, 256)) : kBytes[below(rng, kBytes.size())];
}

// --- Mutations of text -------------------------------------------------------
// Each takes the text and a second input (for a splice) and returns the new text.

inline std::string flipBytes(Rng& rng, std::string text, std::string_view) {
  for (std::size_t n = 1 + below(rng, 4); n > 0 && !text.empty(); --n)
    text[below(rng, text.size())] ^= static_cast<char>(1u << below(rng, 8));
  return text;
}

inline std::string deleteBytes(Rng& rng, std::string text, std::string_view) {
  if (text.empty()) return text;
  const std::size_t at = below(rng, text.size());
  text.erase(at, 1 + below(rng, 32));
  return text;
}

inline std::string insertBytes(Rng& rng, std::string text, std::string_view) {
  const std::size_t at = below(rng, text.size() + 1);
  std::string bytes;
  for (std::size_t n = 1 + below(rng, 16); n > 0; --n) bytes += someByte(rng);
  text.insert(at, bytes);
  return text;
}

inline std::string truncate(Rng& rng, std::string text, std::string_view) {
  text.resize(below(rng, text.size() + 1));
  return text;
}

// The front of one input and the back of another, cut anywhere.
inline std::string splice(Rng& rng, std::string text, std::string_view other) {
  text.resize(below(rng, text.size() + 1));
  text.append(other.substr(below(rng, other.size() + 1)));
  return text;
}

// --- Mutations of JSON: the document keeps its shape, one part of it breaks --

namespace detail {

// Every value of the document, each once, outermost first.
inline void collect(Json& node, std::vector<Json*>& out) {
  out.push_back(&node);
  if (node.is_structured())
    for (Json& child : node) collect(child, out);
}

// Whether lists and objects in the text nest deeper than `most`: such a
// document is left to the byte mutations, since walking it here would take
// the stack the reader under test is being tried on.
inline bool nestedDeeperThan(std::string_view text, int most) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > most) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

// The text parsed, or a discarded value when it is no JSON or nests too deep.
inline Json parsedShallow(const std::string& text) {
  return nestedDeeperThan(text, 64) ? Json(Json::value_t::discarded) : Json::parse(text, nullptr, false);
}

// Written back as text; a string the mutation made that is no UTF-8 is
// repaired, as a file's bytes are spoiled by the byte mutations instead.
inline std::string written(const Json& doc) { return doc.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Applies `change` to one value of the parsed text, or mutates the bytes
// instead when the text is no JSON (a mutation stacked on another).
inline std::string onDocument(Rng& rng, std::string text, const std::function<void(Rng&, Json&)>& change) {
  Json doc = parsedShallow(text);
  if (doc.is_discarded()) return flipBytes(rng, std::move(text), {});
  change(rng, doc);
  return written(doc);
}

inline Json& someValue(Rng& rng, Json& doc) {
  std::vector<Json*> all;
  collect(doc, all);
  return *all[below(rng, all.size())];
}

// Stands in for a value while the document is written out, then becomes text
// that no value can hold (nesting far deeper than any file has).
constexpr std::string_view kDeepMarker = "\"@@deep@@\"";

}  // namespace detail

inline std::string replaceValue(Rng& rng, std::string text, std::string_view) {
  return detail::onDocument(rng, std::move(text), [](Rng& r, Json& doc) {
    const std::vector<Json>& values = hostileValues();
    detail::someValue(r, doc) = values[below(r, values.size())];
  });
}

// A required field gone: a key dropped from one object.
inline std::string dropKey(Rng& rng, std::string text, std::string_view) {
  return detail::onDocument(rng, std::move(text), [](Rng& r, Json& doc) {
    std::vector<Json*> all;
    detail::collect(doc, all);
    std::vector<Json*> objects;
    for (Json* j : all)
      if (j->is_object() && !j->empty()) objects.push_back(j);
    if (objects.empty()) return;
    Json& o = *objects[below(r, objects.size())];
    auto it = o.begin();
    std::advance(it, static_cast<std::ptrdiff_t>(below(r, o.size())));
    o.erase(it);
  });
}

// A list or object entry given a name the schema does not know, or a field
// renamed.
inline std::string renameKey(Rng& rng, std::string text, std::string_view) {
  return detail::onDocument(rng, std::move(text), [](Rng& r, Json& doc) {
    Json& v = detail::someValue(r, doc);
    if (!v.is_object()) return;
    static const char* const kNames[] = {"positon", "", "\xff\xfe", "level\x01", "x"};
    std::string name = below(r, 3) == 0 ? std::string(3000, 'k') : kNames[below(r, std::size(kNames))];
    if (!v.empty()) {
      auto it = v.begin();
      std::advance(it, static_cast<std::ptrdiff_t>(below(r, v.size())));
      Json moved = *it;
      v.erase(it);
      v[name] = std::move(moved);
    } else {
      v[name] = 1;
    }
  });
}

// One value nested hundreds or thousands of lists deep.
inline std::string deepNesting(Rng& rng, std::string text, std::string_view) {
  Json doc = detail::parsedShallow(text);
  if (doc.is_discarded()) return insertBytes(rng, std::move(text), {});
  detail::someValue(rng, doc) = std::string(detail::kDeepMarker.substr(1, detail::kDeepMarker.size() - 2));
  std::string out = detail::written(doc);
  const std::size_t depth = below(rng, 2) == 0 ? 10 + below(rng, 200) : 1000 + below(rng, 4000);
  const bool objects = below(rng, 2) == 0;
  std::string deep;
  for (std::size_t i = 0; i < depth; ++i) deep += objects ? "{\"a\":" : "[";
  deep += "0";
  for (std::size_t i = 0; i < depth; ++i) deep += objects ? '}' : ']';
  const std::size_t at = out.find(detail::kDeepMarker);
  if (at != std::string::npos) out.replace(at, detail::kDeepMarker.size(), deep);
  return out;
}

// A key written twice in one object, the second time with a hostile value:
// which one the reader keeps, the file must still load or be refused.
inline std::string duplicateKey(Rng& rng, std::string text, std::string_view) {
  std::vector<std::size_t> keys;  // where each `"name":` begins
  for (std::size_t at = text.find("\":"); at != std::string::npos; at = text.find("\":", at + 1)) {
    const std::size_t open = text.rfind('"', at == 0 ? 0 : at - 1);
    if (open != std::string::npos) keys.push_back(open);
  }
  if (keys.empty()) return insertBytes(rng, std::move(text), {});
  const std::size_t open = keys[below(rng, keys.size())];
  const std::size_t close = text.find("\":", open + 1);
  const std::vector<Json>& values = hostileValues();
  const std::string copy = text.substr(open, close + 2 - open) + values[below(rng, values.size())].dump() + ",";
  text.insert(open, copy);
  return text;
}

struct TextMutation {
  const char* name;
  std::string (*apply)(Rng&, std::string, std::string_view);
};

inline constexpr TextMutation kTextMutations[] = {
    {"flip bytes", flipBytes},
    {"delete bytes", deleteBytes},
    {"insert bytes", insertBytes},
    {"truncate", truncate},
    {"splice", splice},
    {"replace a value", replaceValue},
    {"drop a key", dropKey},
    {"rename a key", renameKey},
    {"nest deep", deepNesting},
    {"duplicate a key", duplicateKey},
};

// One input: a seed text (`seeds[from]`) changed by one to three mutations,
// each named in `applied` for the failure message.
inline std::string mutateText(Rng& rng, const std::vector<std::string>& seeds, std::size_t& from,
                              std::string& applied) {
  from = below(rng, seeds.size());
  std::string text = seeds[from];
  applied.clear();
  for (std::size_t n = 1 + below(rng, 3); n > 0; --n) {
    const TextMutation& m = kTextMutations[below(rng, std::size(kTextMutations))];
    text = m.apply(rng, std::move(text), seeds[below(rng, seeds.size())]);
    applied += (applied.empty() ? "" : ", ") + std::string(m.name);
  }
  return text;
}

// --- Mutations of a command line ----------------------------------------------
// On the arguments after the program's name; `junk` is the caller's table of
// arguments that must be refused (unknown names, values out of range).

using Args = std::vector<std::string>;

inline void dropArgument(Rng& rng, Args& args, const Args&) {
  if (!args.empty()) args.erase(args.begin() + static_cast<std::ptrdiff_t>(below(rng, args.size())));
}

inline void duplicateArgument(Rng& rng, Args& args, const Args&) {
  if (args.empty()) return;
  const std::size_t at = below(rng, args.size());
  const std::size_t n = std::min<std::size_t>(2, args.size() - at);  // an option with its value
  const Args copy(args.begin() + static_cast<std::ptrdiff_t>(at), args.begin() + static_cast<std::ptrdiff_t>(at + n));
  args.insert(args.begin() + static_cast<std::ptrdiff_t>(below(rng, args.size() + 1)), copy.begin(), copy.end());
}

inline void swapArguments(Rng& rng, Args& args, const Args&) {
  if (args.size() >= 2) std::swap(args[below(rng, args.size())], args[below(rng, args.size())]);
}

inline void replaceArgument(Rng& rng, Args& args, const Args& junk) {
  if (!args.empty() && !junk.empty()) args[below(rng, args.size())] = junk[below(rng, junk.size())];
}

inline void insertArgument(Rng& rng, Args& args, const Args& junk) {
  if (!junk.empty())
    args.insert(args.begin() + static_cast<std::ptrdiff_t>(below(rng, args.size() + 1)), junk[below(rng, junk.size())]);
}

// One argument's text changed by a byte mutation.
inline void mangleArgument(Rng& rng, Args& args, const Args&) {
  if (args.empty()) return;
  std::string& a = args[below(rng, args.size())];
  static constexpr TextMutation kOnText[] = {{"flip", flipBytes},
                                             {"delete", deleteBytes},
                                             {"insert", insertBytes},
                                             {"truncate", truncate}};
  a = kOnText[below(rng, std::size(kOnText))].apply(rng, a, {});
  a.erase(std::remove(a.begin(), a.end(), '\0'), a.end());  // an argv string ends at its first NUL
}

struct ArgsMutation {
  const char* name;
  void (*apply)(Rng&, Args&, const Args&);
};

inline constexpr ArgsMutation kArgsMutations[] = {
    {"drop", dropArgument},       {"duplicate", duplicateArgument}, {"swap", swapArguments},
    {"replace", replaceArgument}, {"insert", insertArgument},       {"mangle", mangleArgument},
};

inline Args mutateArgs(Rng& rng, const std::vector<Args>& valid, const Args& junk, std::string& applied) {
  Args args = valid[below(rng, valid.size())];
  applied.clear();
  for (std::size_t n = 1 + below(rng, 3); n > 0; --n) {
    const ArgsMutation& m = kArgsMutations[below(rng, std::size(kArgsMutations))];
    m.apply(rng, args, junk);
    applied += (applied.empty() ? "" : ", ") + std::string(m.name);
  }
  return args;
}

// --- Reporting ---------------------------------------------------------------

// Text as a C string literal would write it, cut to `most` bytes, so that a
// failing input can be read and pasted back.
inline std::string escaped(std::string_view text, std::size_t most = 4000) {
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < most; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\\' || c == '"') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  if (text.size() > most) out += "...(" + std::to_string(text.size()) + " bytes)";
  return out;
}

inline std::string escaped(const Args& args) {
  std::string out;
  for (const std::string& a : args) out += (out.empty() ? "\"" : " \"") + escaped(a, 400) + "\"";
  return out;
}

}  // namespace fuzz
