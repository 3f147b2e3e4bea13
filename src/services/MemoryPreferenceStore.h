#pragma once
// Preferences kept in memory only: for tests and for simulator runs that must
// leave nothing behind. Same kind and transaction rules as the store on disk;
// it always "saves", since memory is all it promises.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/PreferenceStore.h"

namespace services {

class MemoryPreferenceStore final : public platform::PreferenceStore {
 public:
  // With a catalogue, a catalogued name only takes values of its catalogue kind.
  explicit MemoryPreferenceStore(platform::PrefKindLookup catalogue = nullptr) : catalogue_(catalogue) {}

  std::int32_t getInt(std::string_view key) override;
  void setInt(std::string_view key, std::int32_t value) override;
  float getFloat(std::string_view key) override;
  void setFloat(std::string_view key, float value) override;
  std::string getString(std::string_view key) override;
  void setString(std::string_view key, std::string_view value) override;
  std::optional<platform::PrefValue> stored(std::string_view key) override;
  bool saving() const override { return true; }
  std::string saveProblem() const override { return {}; }

 protected:
  void beginTransaction() override;
  void endTransaction(bool keep) noexcept override;

 private:
  using Values = std::map<std::string, platform::PrefValue, std::less<>>;

  template <typename T>
  T read(std::string_view key, platform::PrefKind kind);
  void write(std::string_view key, platform::PrefValue value);

  platform::PrefKindLookup catalogue_;
  Values values_;
  // While a transaction is open: the values as they were when it began, put
  // back if it is rolled back.
  std::optional<Values> before_;
  int depth_ = 0;
  bool doomed_ = false;  // a nested scope was left by an exception
};

}  // namespace services
