#pragma once
// The player's preferences in a SQLite file (one table: key, kind, value).
//
// Writes are committed in write-ahead-log mode with full syncing, so a write
// that has returned survives a crash or a power cut. The writes of one
// operation (a PreferenceStore::Transaction) are one SQLite transaction.
//
// What the file may turn out to be, and what is done:
//  - absent: it is created, with its folder;
//  - a folder, a FIFO, a socket, a device, or a link to anything but a
//    regular file: refused, naming it (open throws); nothing is moved;
//  - damaged (not a SQLite database, or failing its integrity check, or a
//    database of another layout): never deleted: renamed beside itself to
//    `<name>.corrupt-<UTC time>` (its -wal, -shm and -journal files too, as
//    `<that name>-wal` and so on, so SQLite can still open the pair) and the
//    game goes on with a fresh file;
//  - healthy but not writable (a read-only file or folder, a full disk, an
//    error of the system): left where it is; what can be read is read, the
//    cause is said once (the log, and saveProblem() for the screen), and the
//    game plays on with the values in memory, saved when a later write can be.
// Copies of the game opening the same file at once wait for each other.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "platform/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace services {

struct SqliteStoreOptions {
  // The game's catalogue of kinds (core::catalogueKind); without one, a
  // name's kind is that of its first write.
  platform::PrefKindLookup catalogue = nullptr;
  // Names a file moved aside.
  std::chrono::system_clock::time_point now = std::chrono::system_clock::now();
  // The SQLite VFS to use; nullptr is the system's. Tests pass faultyStoreVfs().
  const char* vfs = nullptr;
};

// Where in an operation the store is, for the test hook.
enum class StoreStep {
  RowWritten,  // a row of the open transaction has been written, not yet committed
  Committed,   // the operation's transaction has been committed
};

class SqlitePreferenceStore final : public platform::PreferenceStore {
 public:
  // Opens `file`, creating it and its folder if needed. Throws
  // std::runtime_error, naming the path and the reason, when the path is not
  // a file or its folder cannot be made.
  static std::unique_ptr<SqlitePreferenceStore> open(const std::filesystem::path& file,
                                                     const SqliteStoreOptions& options = {});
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
  bool saving() const override { return problem_.empty(); }
  std::string saveProblem() const override { return problem_; }

  const std::filesystem::path& file() const { return file_; }

  // A test seam: called at each step of an operation, which is where a test
  // kills the process to show that an operation lands whole or not at all.
  void setStepHook(std::function<void(StoreStep, std::string_view key)> hook) { hook_ = std::move(hook); }

 protected:
  void beginTransaction() override;
  void endTransaction(bool keep) noexcept override;

 private:
  using Values = std::map<std::string, platform::PrefValue, std::less<>>;

  SqlitePreferenceStore(std::filesystem::path file, const SqliteStoreOptions& options);
  // Empty on success, else why the database could not be set up for writing.
  std::string connect();
  // After connect() failed: whatever can still be read, read-only.
  void connectForReading(const std::string& whyNotWritable);
  void closeDatabase();
  std::optional<platform::PrefKind> catalogueKind(std::string_view key) const;
  // The value the game sees: this operation's writes, then those not yet
  // saved, then the file.
  std::optional<platform::PrefValue> current(std::string_view key);
  // The row for `key`, or nothing when there is none or it is unreadable
  // (logged).
  std::optional<platform::PrefValue> load(std::string_view key);
  // `value` (of the key's stored kind) as the catalogue's kind, or nothing
  // with one log line per key when it does not convert exactly.
  std::optional<platform::PrefValue> asCatalogueKind(std::string_view key, const platform::PrefValue& value,
                                                     platform::PrefKind kind);
  template <typename T>
  T read(std::string_view key, platform::PrefKind kind);
  void write(std::string_view key, const platform::PrefValue& value);
  // Writes one row into the open transaction; false when the write was
  // refused because the row holds another kind (logged).
  bool putRow(std::string_view key, const platform::PrefValue& value);
  // `systemError`: the errno of the failed step (see stepWrite()).
  void failDisk(int rc, int systemError, std::string_view key);
  void cannotSave(const std::string& cause);
  std::string storedKindName(std::string_view key);
  bool runStatement(sqlite3_stmt* statement);

  std::filesystem::path file_;
  SqliteStoreOptions options_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;   // keeps a row of another kind (names outside the catalogue)
  sqlite3_stmt* replace_ = nullptr;  // replaces whatever the row held (catalogued names)
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  bool writable_ = false;

  // The open operation: its depth of scopes, its writes, and how it goes.
  int depth_ = 0;
  bool doomed_ = false;      // a scope was left by an exception
  bool began_ = false;       // the SQLite transaction is open
  bool diskFailed_ = false;  // a write or the commit failed: the operation stays in memory
  std::string diskFailure_;  // why, for the player
  Values pending_;

  Values unsaved_;  // values the game holds that the file does not yet
  std::string problem_;
  std::set<std::string, std::less<>> reportedRows_;  // rows already said not to convert
  std::function<void(StoreStep, std::string_view)> hook_;
};

}  // namespace services
