#pragma once
// The game's access to its preferences: by typed key only, so that an int key
// cannot be read or written as a float or a string. A wrong-kind call does not
// compile, rather than being refused and logged at run time.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "core/PreferenceKeys.h"
#include "platform/PreferenceStore.h"

namespace core {

// a + b held to the 32-bit range: cash, chances and skips stop at the limit
// instead of wrapping round to a negative count.
constexpr std::int32_t addWithinLimits(std::int32_t a, std::int32_t b) {
  const std::int64_t sum = std::int64_t{a} + b;
  if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(sum);
}

class Prefs {
 public:
  explicit Prefs(platform::PreferenceStore& store) : store_(&store) {}

  std::int32_t get(IntKey key) const;
  void set(IntKey key, std::int32_t value);
  float get(FloatKey key) const;
  void set(FloatKey key, float value);
  std::string get(StringKey key) const;
  void set(StringKey key, std::string_view value);

  // Without these, set(keys::Level, 2.5f) would quietly truncate to 2 and
  // set(keys::SVolume, 1) would quietly widen: the value must already be of
  // the key's kind.
  template <typename T>
  void set(IntKey, T) = delete;
  template <typename T>
  void set(FloatKey, T) = delete;

  // The writes of one operation land together (see PreferenceStore).
  [[nodiscard]] platform::PreferenceStore::Transaction transaction() { return store_->transaction(); }

  platform::PreferenceStore& store() { return *store_; }

 private:
  platform::PreferenceStore* store_;
};

}  // namespace core
