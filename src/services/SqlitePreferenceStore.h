#pragma once
// The player's preferences in a SQLite file (one table: key, kind, value).
//
// Every write is its own committed transaction in write-ahead-log mode with
// full syncing, so a write that has returned survives a crash or a power cut.
// A file that cannot be used (not a database, damaged, another layout) is
// never deleted: it is renamed beside itself to
// `<name>.corrupt-<UTC time>` (its -wal, -shm and -journal files too, as
// `<that name>-wal` and so on, so SQLite can still open the pair) and the game
// goes on with a fresh file.
#include <chrono>
#include <filesystem>
#include <memory>

#include "platform/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace services {

class SqlitePreferenceStore final : public platform::PreferenceStore {
 public:
  // Opens `file`, creating it and its folder if needed. Throws
  // std::runtime_error, naming the path and the reason, when no usable
  // database can be had there at all.
  static std::unique_ptr<SqlitePreferenceStore> open(const std::filesystem::path& file);
  // The same, with the time that names a file moved aside.
  static std::unique_ptr<SqlitePreferenceStore> open(const std::filesystem::path& file,
                                                     std::chrono::system_clock::time_point now);

  ~SqlitePreferenceStore() override;
  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  std::int32_t getInt(std::string_view key) override;
  void setInt(std::string_view key, std::int32_t value) override;
  float getFloat(std::string_view key) override;
  void setFloat(std::string_view key, float value) override;
  std::string getString(std::string_view key) override;
  void setString(std::string_view key, std::string_view value) override;
  std::optional<platform::PrefValue> stored(std::string_view key) override;

  const std::filesystem::path& file() const { return file_; }

 private:
  explicit SqlitePreferenceStore(std::filesystem::path file);
  // Empty on success, else why the database could not be set up.
  std::string connect();
  // The row for `key`, or nothing when there is none or it is unreadable
  // (logged).
  std::optional<platform::PrefValue> load(std::string_view key);
  template <typename T>
  T read(std::string_view key, platform::PrefKind kind);
  void write(std::string_view key, const platform::PrefValue& value);
  std::string storedKindName(std::string_view key);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace services
