#pragma once
// Preferences kept in memory only: for tests and for simulator runs that must
// leave nothing behind. Same kind rules as the store on disk.
#include <functional>
#include <map>
#include <string>

#include "platform/PreferenceStore.h"

namespace services {

class MemoryPreferenceStore final : public platform::PreferenceStore {
 public:
  std::int32_t getInt(std::string_view key) override;
  void setInt(std::string_view key, std::int32_t value) override;
  float getFloat(std::string_view key) override;
  void setFloat(std::string_view key, float value) override;
  std::string getString(std::string_view key) override;
  void setString(std::string_view key, std::string_view value) override;
  std::optional<platform::PrefValue> stored(std::string_view key) override;

 private:
  template <typename T>
  T read(std::string_view key, platform::PrefKind kind);
  void write(std::string_view key, platform::PrefValue value);

  std::map<std::string, platform::PrefValue, std::less<>> values_;
};

}  // namespace services
