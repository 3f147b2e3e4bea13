#pragma once
// The player's saved settings and progress: 32-bit ints, 32-bit floats and
// strings, each under a case-sensitive name.
//
// The rules every store keeps, so that the game behaves the same on disk and
// in memory:
//  - a name never written reads 0, 0.0f or "";
//  - a name holds one kind, fixed by its first write; reading it as another
//    kind logs an error and gives the zero value of the kind asked for;
//  - writing it with another kind logs an error and keeps what was stored,
//    because that value may be hard-won progress;
//  - a float that is not a number is refused the same way (it would poison
//    volumes and colours on every later launch);
//  - once a write returns it is kept, even if the machine loses power.
// One thread uses a store.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

enum class PrefKind { Int, Float, String };

// The alternatives are in PrefKind order, so index() is the kind.
using PrefValue = std::variant<std::int32_t, float, std::string>;

inline PrefKind prefKindOf(const PrefValue& value) { return static_cast<PrefKind>(value.index()); }

constexpr std::string_view prefKindName(PrefKind kind) {
  switch (kind) {
    case PrefKind::Int: return "int";
    case PrefKind::Float: return "float";
    case PrefKind::String: return "string";
  }
  return "unknown";
}

// The error lines every store logs when a kind rule refuses something, so that
// the game reads the same whichever store it runs on.
inline std::string wrongKindReadMessage(std::string_view key, std::string_view storedKind,
                                        PrefKind asked) {
  return "preference '" + std::string(key) + "' holds a " + std::string(storedKind) + ", not a " +
         std::string(prefKindName(asked)) + "; reading it gives the zero value";
}

inline std::string wrongKindWriteMessage(std::string_view key, std::string_view storedKind,
                                         PrefKind written) {
  return "preference '" + std::string(key) + "' holds a " + std::string(storedKind) + "; the " +
         std::string(prefKindName(written)) + " write was refused and the stored value kept";
}

inline std::string notANumberMessage(std::string_view key) {
  return "preference '" + std::string(key) +
         "': a float that is not a number was refused and the stored value kept";
}

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  virtual std::int32_t getInt(std::string_view key) = 0;
  virtual void setInt(std::string_view key, std::int32_t value) = 0;
  virtual float getFloat(std::string_view key) = 0;
  virtual void setFloat(std::string_view key, float value) = 0;
  virtual std::string getString(std::string_view key) = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;

  // What a name holds, or nothing if it was never written (or what is stored
  // cannot be read, which is logged). For the simulator's report and tools
  // only; the game never tests for presence.
  virtual std::optional<PrefValue> stored(std::string_view key) = 0;
};

}  // namespace platform
