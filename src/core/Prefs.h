#pragma once
// The game's access to its preferences: by typed key only, so that an int key
// cannot be read or written as a float or a string. A wrong-kind call does not
// compile, rather than being refused and logged at run time.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/PreferenceKeys.h"
#include "platform/PreferenceStore.h"

namespace core {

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

  platform::PreferenceStore& store() { return *store_; }

 private:
  platform::PreferenceStore* store_;
};

}  // namespace core
