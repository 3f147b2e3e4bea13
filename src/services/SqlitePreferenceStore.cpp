// The SQLite preference store. Sections:
//   [rows]       the table, its statements and what a row may hold
//   [inspection] what an existing file is: healthy, damaged, held, unreadable
//   [opening]    the path checked, the folder made, the file inspected, connected
//   [reading]    this operation's writes, then unsaved values, then the file
//   [writing]    rows into the open operation, committed or kept in memory
#include "services/SqlitePreferenceStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <vector>

#include "engine/Log.h"
#include "services/PreferenceStoreConversion.h"
#include "services/PreferenceStoreFiles.h"

namespace services {
namespace fs = std::filesystem;
using platform::PrefKind;
using platform::PrefValue;

namespace {

// [rows] ----------------------------------------------------------------------

// Another copy of the game briefly holding the file should not fail a write,
// but a stuck one must not freeze the game either.
constexpr int kBusyTimeoutMs = 1000;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";
constexpr const char* kSelect = "SELECT kind, value FROM prefs WHERE key = ?1";
// A row of another kind is left alone: the write changes nothing, which
// sqlite3_changes() then reports as 0.
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value WHERE kind = excluded.kind";
// A catalogued name's row takes the catalogue's kind whatever it held.
constexpr const char* kReplace =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
// IMMEDIATE takes the write lock at once (waiting for another copy of the
// game if need be), so a transaction never fails half-way for want of it.
constexpr const char* kBegin = "BEGIN IMMEDIATE";
constexpr const char* kCommit = "COMMIT";
constexpr const char* kRollback = "ROLLBACK";

// The kind column's numbers are written into players' files: never renumber.
constexpr std::int64_t kindCode(PrefKind kind) {
  switch (kind) {
    case PrefKind::Int: return 0;
    case PrefKind::Float: return 1;
    case PrefKind::String: return 2;
  }
  return -1;
}

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
struct StmtFinalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Leaves a kept statement ready for its next use, whatever path returns.
struct ResetOnExit {
  sqlite3_stmt* stmt;
  ~ResetOnExit() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

std::string errorText(sqlite3* db, int rc) { return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc); }

// An empty view may have no data pointer, which SQLite would bind as NULL.
void bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  sqlite3_bind_text64(stmt, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

Stmt prepare(sqlite3* db, const char* sql, int& rc) {
  sqlite3_stmt* raw = nullptr;
  rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  return Stmt(raw);
}

// The value of a (kind, value) row, or nothing with `fault` saying what is
// wrong with it: rows are only trusted as far as they make sense, since any
// tool can write to the file.
std::optional<PrefValue> decodeRow(sqlite3_stmt* row, std::string& fault) {
  const int type = sqlite3_column_type(row, 1);
  const std::int64_t kind = sqlite3_column_int64(row, 0);
  if (sqlite3_column_type(row, 0) != SQLITE_INTEGER) {
    fault = "a row whose kind is not a number";
  } else if (kind == kindCode(PrefKind::Int)) {
    const std::int64_t value = sqlite3_column_int64(row, 1);
    if (type == SQLITE_INTEGER && value >= std::numeric_limits<std::int32_t>::min() &&
        value <= std::numeric_limits<std::int32_t>::max())
      return static_cast<std::int32_t>(value);
    fault = "an int row whose value is not a 32-bit integer";
  } else if (kind == kindCode(PrefKind::Float)) {
    const double value = sqlite3_column_double(row, 1);
    if (type == SQLITE_FLOAT && !(std::isfinite(value) && std::fabs(value) > FLT_MAX)) return static_cast<float>(value);
    fault = "a float row whose value is not a 32-bit float";
  } else if (kind == kindCode(PrefKind::String)) {
    if (type == SQLITE_TEXT) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
      return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 1)));
    }
    fault = "a string row whose value is not text";
  } else {
    fault = "a row of unknown kind " + std::to_string(kind);
  }
  return std::nullopt;
}

// [inspection] ----------------------------------------------------------------

// What an existing file turned out to be, when it cannot simply be used.
struct Problem {
  enum class Kind {
    Damaged,     // not a database, failing its integrity check, or not ours: moved aside
    InUse,       // another program holds it: it is likely fine, never move it
    Unreadable,  // the system refuses it (permissions, space, input/output): left in place
  };
  Kind kind = Kind::Damaged;
  std::string reason;
};

// The cause of a SQLite error in words, with the system's own when it gave one
// (a permission refused, a read-only file system, a file grown past its
// limit). `systemError` is the errno seen right after the failing call, for
// the paths where SQLite keeps none of its own.
std::string causeOf(sqlite3* db, int rc, int systemError = 0) {
  std::string cause = errorText(db, rc);
  if (db) {
    const int primary = rc & 0xff;
    int error = sqlite3_system_errno(db);
    if (error == 0) error = systemError;
    if (error != 0 && (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR))
      cause += std::string(": ") + std::strerror(error);
  }
  return cause;
}

// A write statement's step, with the errno of the system call that failed in
// it: a commit whose write to the log fails leaves sqlite3_system_errno() at
// 0, and "disk I/O error" alone does not tell the player why. errno is cleared
// first, so an older failure is never taken for this one's.
struct Stepped {
  int rc;
  int systemError;
};
Stepped stepWrite(sqlite3_stmt* statement) {
  errno = 0;
  const int rc = sqlite3_step(statement);
  return {rc, rc == SQLITE_DONE ? 0 : errno};
}

Problem sqliteProblem(sqlite3* db, int rc) {
  const int primary = rc & 0xff;  // extended codes carry the primary in the low byte
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return Problem{Problem::Kind::InUse, errorText(db, rc)};
  if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) return Problem{Problem::Kind::Damaged, errorText(db, rc)};
  return Problem{Problem::Kind::Unreadable, causeOf(db, rc)};
}

// What is wrong with the layout of a database that passed its integrity check.
std::optional<Problem> schemaProblem(sqlite3* db) {
  int rc = SQLITE_OK;
  Stmt columns = prepare(db, "PRAGMA table_info(prefs)", rc);
  if (rc != SQLITE_OK) return sqliteProblem(db, rc);
  std::vector<std::string> names;
  bool keyIsPrimary = false;
  while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 1));
    names.emplace_back(name ? name : "");
    if (names.back() == "key") keyIsPrimary = sqlite3_column_int(columns.get(), 5) == 1;
  }
  if (rc != SQLITE_DONE) return sqliteProblem(db, rc);

  if (names.empty()) {
    Stmt count = prepare(db, "SELECT count(*) FROM sqlite_schema", rc);
    if (rc != SQLITE_OK) return sqliteProblem(db, rc);
    rc = sqlite3_step(count.get());
    if (rc != SQLITE_ROW) return sqliteProblem(db, rc);
    if (sqlite3_column_int64(count.get(), 0) == 0) return std::nullopt;  // empty: ours to set up
    return Problem{Problem::Kind::Damaged, "it holds other tables but no prefs table"};
  }
  if (names != std::vector<std::string>{"key", "kind", "value"} || !keyIsPrimary) {
    std::string list;
    for (const auto& name : names) list += (list.empty() ? "" : ", ") + name;
    return Problem{Problem::Kind::Damaged,
                   "its prefs table has columns (" + list + ") instead of (key, kind, value) keyed by key"};
  }
  return std::nullopt;
}

// SQLite's own look at a file also rebuilds the index in its -shm file, so a
// file that is plainly no database is recognised by its first bytes alone and
// moved aside exactly as it was found.
std::optional<Problem> headerProblem(const fs::path& file) {
  constexpr std::string_view kMagic("SQLite format 3\0", 16);
  constexpr std::size_t kHeaderSize = 100;
  std::ifstream in(file, std::ios::binary);
  if (!in) return Problem{Problem::Kind::Unreadable, std::string("it cannot be read: ") + std::strerror(errno)};
  std::string header(kHeaderSize, '\0');
  in.read(header.data(), static_cast<std::streamsize>(header.size()));
  header.resize(static_cast<std::size_t>(in.gcount()));
  if (header.empty()) return std::nullopt;  // a new, empty database
  if (!header.starts_with(kMagic.substr(0, std::min(header.size(), kMagic.size()))))
    return Problem{Problem::Kind::Damaged, "it is not a SQLite database"};
  if (header.size() < kHeaderSize) return Problem{Problem::Kind::Damaged, "it is cut short inside its header"};
  return std::nullopt;
}

// Why an existing regular file cannot simply be used as the preferences
// database, if it cannot. Looks through a read-only connection so that SQLite
// changes nothing in a damaged file before it is moved aside.
std::optional<Problem> inspect(const fs::path& file, const char* vfs) {
  std::error_code ec;
  if (!fs::exists(fs::status(file, ec))) return std::nullopt;
  if (auto problem = headerProblem(file)) return problem;

  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, vfs);
  Db db(raw);
  if (rc != SQLITE_OK) return sqliteProblem(db.get(), rc);
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

  Stmt check = prepare(db.get(), "PRAGMA quick_check", rc);
  if (rc != SQLITE_OK) return sqliteProblem(db.get(), rc);
  rc = sqlite3_step(check.get());
  if (rc != SQLITE_ROW) return sqliteProblem(db.get(), rc);
  const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
  if (!verdict || std::string_view(verdict) != "ok")
    return Problem{Problem::Kind::Damaged,
                   std::string("it is damaged: ") + (verdict ? verdict : "no integrity verdict")};
  return schemaProblem(db.get());
}

// A file name as a SQLite URI path, for the immutable read-only fallback.
std::string uriOf(const fs::path& file) {
  std::string uri = "file:";
  for (const char c : fs::absolute(file).string()) {
    if (c == '%' || c == '?' || c == '#') {
      constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
      uri += kHex[static_cast<unsigned char>(c) & 0xF];
    } else {
      uri += c;
    }
  }
  return uri + "?immutable=1";
}

}  // namespace

// [opening] -------------------------------------------------------------------

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::open(const fs::path& file,
                                                                   std::chrono::system_clock::time_point now) {
  SqliteStoreOptions options;
  options.now = now;
  return open(file, options);
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::open(const fs::path& file,
                                                                   const SqliteStoreOptions& options) {
  // Only a regular file that is a damaged store is ever moved: anything else
  // at the path (the data folder itself, a FIFO) is the player's, not ours.
  if (std::optional<std::string> what = notAFile(file))
    throw std::runtime_error("the preferences path " + file.string() + " is " + *what +
                             ", not a preferences file; nothing was changed there. Give the path of a file, or move "
                             "that away");
  std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(file, options));
  const fs::path folder = file.parent_path();
  if (!folder.empty()) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // No folder, no store at all: that is a path to correct, not a store to
    // run without.
    if (ec)
      throw std::runtime_error("cannot create the folder " + folder.string() + " for the preferences file " +
                               file.string() + ": " + ec.message());
  }

  FolderLock lock(folder);
  std::string unreadable;
  if (std::optional<Problem> problem = inspect(file, options.vfs)) {
    switch (problem->kind) {
      case Problem::Kind::InUse:
        throw std::runtime_error("the preferences file " + file.string() + " is in use by another program (" +
                                 problem->reason + "); close it and start the game again");
      case Problem::Kind::Damaged: {
        if (fs::is_symlink(fs::symlink_status(file)))
          throw std::runtime_error("the preferences file " + file.string() +
                                   " is a link to a file that cannot be used (" + problem->reason +
                                   "); the link and its file were left alone: move them away by hand");
        MovedAside moved = moveAside(file, options.now);
        engine::Log::error(movedAsideMessage(file, problem->reason, moved));
        break;
      }
      case Problem::Kind::Unreadable: unreadable = problem->reason; break;
    }
  }
  if (std::string why = store->connect(); !why.empty()) {
    store->closeDatabase();
    store->connectForReading(unreadable.empty() ? why : unreadable);
  }
  return store;
}

SqlitePreferenceStore::SqlitePreferenceStore(fs::path file, const SqliteStoreOptions& options)
    : file_(std::move(file)), options_(options) {}

SqlitePreferenceStore::~SqlitePreferenceStore() { closeDatabase(); }

void SqlitePreferenceStore::closeDatabase() {
  for (sqlite3_stmt** statement : {&select_, &upsert_, &replace_, &begin_, &commit_, &rollback_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  sqlite3_close_v2(db_);
  db_ = nullptr;
  writable_ = false;
}

std::string SqlitePreferenceStore::connect() {
  int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, options_.vfs);
  if (rc != SQLITE_OK) return causeOf(db_, rc);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);

  // The write-ahead log plus a sync at each commit is what makes a returned
  // write survive a power cut.
  Stmt mode = prepare(db_, "PRAGMA journal_mode=WAL", rc);
  if (rc != SQLITE_OK) return causeOf(db_, rc);
  rc = sqlite3_step(mode.get());
  if (rc != SQLITE_ROW) return causeOf(db_, rc);
  const auto* modeName = reinterpret_cast<const char*>(sqlite3_column_text(mode.get(), 0));
  const bool readOnly = sqlite3_db_readonly(db_, "main") == 1;
  if (!readOnly && (!modeName || std::string_view(modeName) != "wal"))
    engine::Log::warning("the preferences file " + file_.string() + " runs without a write-ahead log (" +
                         (modeName ? modeName : "?") + " mode); each write is still synced");
  mode.reset();

  for (const char* sql : {"PRAGMA synchronous=FULL", kCreateTable}) {
    rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return causeOf(db_, rc);
  }
  const std::pair<const char*, sqlite3_stmt**> statements[] = {
      {kSelect, &select_}, {kUpsert, &upsert_}, {kReplace, &replace_},
      {kBegin, &begin_},   {kCommit, &commit_}, {kRollback, &rollback_},
  };
  for (const auto& [sql, statement] : statements) {
    rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
    if (rc != SQLITE_OK) return causeOf(db_, rc);
  }
  writable_ = !readOnly;
  if (readOnly) {
    // SQLite opened it for reading because the system refused writing: say why.
    std::string cause = sqlite3_errstr(SQLITE_READONLY);
    if (::access(file_.c_str(), W_OK) != 0) cause += std::string(": ") + std::strerror(errno);
    cannotSave("the file " + file_.string() + " cannot be written (" + cause + ")");
  }
  return {};
}

// Tried in turn: an ordinary read-only connection; then, when no write-ahead
// log is waiting to be replayed, one that takes the file as unchanging (all a
// read-only folder allows, as SQLite cannot make the log's index there); then
// nothing at all, the game starting from the zero values with its file left
// untouched.
void SqlitePreferenceStore::connectForReading(const std::string& whyNotWritable) {
  // SQLite's error names the file it last tried (often its -shm); the system
  // says more plainly when it is the folder or the file that refuses.
  const fs::path folder = file_.parent_path().empty() ? fs::path(".") : file_.parent_path();
  if (::access(folder.c_str(), W_OK) != 0)
    cannotSave("the folder " + folder.string() + " cannot be written (" + std::strerror(errno) + ")");
  else if (::access(file_.c_str(), F_OK) == 0 && ::access(file_.c_str(), W_OK) != 0)
    cannotSave("the file " + file_.string() + " cannot be written (" + std::strerror(errno) + ")");
  else
    cannotSave("the file " + file_.string() + " cannot be written (" + whyNotWritable + ")");
  std::error_code ec;
  const bool logWaiting = fs::exists(fs::path(file_.string() + "-wal"), ec);
  const std::pair<std::string, int> ways[] = {
      {file_.string(), SQLITE_OPEN_READONLY},
      {uriOf(file_), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI},
  };
  for (const auto& [name, flags] : ways) {
    if ((flags & SQLITE_OPEN_URI) && logWaiting) break;
    if (!fs::exists(file_, ec)) break;
    int rc = sqlite3_open_v2(name.c_str(), &db_, flags, options_.vfs);
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(db_, kBusyTimeoutMs);
      rc = sqlite3_prepare_v3(db_, kSelect, -1, SQLITE_PREPARE_PERSISTENT, &select_, nullptr);
    }
    // A first read proves the connection can see the rows.
    if (rc == SQLITE_OK) {
      bindText(select_, 1, "");
      rc = sqlite3_step(select_);
      sqlite3_reset(select_);
      sqlite3_clear_bindings(select_);
      if (rc == SQLITE_ROW || rc == SQLITE_DONE) return;
    }
    closeDatabase();
  }
  engine::Log::warning("the preferences in " + file_.string() +
                       " cannot be read either; the game starts from the first values and leaves the file as it is");
}

void SqlitePreferenceStore::cannotSave(const std::string& cause) {
  if (!problem_.empty()) return;  // said once, until saving works again
  problem_ = "Progress cannot be saved: " + cause + ". The game goes on with the values in memory.";
  engine::Log::error(problem_);
}

// [reading] -------------------------------------------------------------------

std::optional<PrefKind> SqlitePreferenceStore::catalogueKind(std::string_view key) const {
  return options_.catalogue ? options_.catalogue(key) : std::nullopt;
}

std::optional<PrefValue> SqlitePreferenceStore::current(std::string_view key) {
  if (auto found = pending_.find(key); found != pending_.end()) return found->second;
  if (auto found = unsaved_.find(key); found != unsaved_.end()) return found->second;
  if (!select_) return std::nullopt;
  return load(key);
}

std::optional<PrefValue> SqlitePreferenceStore::load(std::string_view key) {
  ResetOnExit reset{select_};
  bindText(select_, 1, key);
  int rc = sqlite3_step(select_);
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) {
    engine::Log::error("could not read preference '" + std::string(key) + "' from " + file_.string() + ": " +
                       errorText(db_, rc) + "; reading it gives the zero value");
    return std::nullopt;
  }
  std::string fault;
  if (std::optional<PrefValue> value = decodeRow(select_, fault)) return value;
  if (reportedRows_.insert(std::string(key)).second)  // once a row: it reads the same each time
    engine::Log::error("preference '" + std::string(key) + "' in " + file_.string() + " is unreadable (" + fault +
                       "); reading it gives the zero value");
  return std::nullopt;
}

std::optional<PrefValue> SqlitePreferenceStore::asCatalogueKind(std::string_view key, const PrefValue& value,
                                                                PrefKind kind) {
  if (std::optional<PrefValue> converted = convertExactly(value, kind)) return converted;
  if (reportedRows_.insert(std::string(key)).second)
    engine::Log::error("preference '" + std::string(key) + "' in " + file_.string() + " holds the " +
                       std::string(platform::prefKindName(platform::prefKindOf(value))) + " " + describeValue(value) +
                       ", which is no " + std::string(platform::prefKindName(kind)) +
                       "; it reads as absent until the game next writes it");
  return std::nullopt;
}

std::string SqlitePreferenceStore::storedKindName(std::string_view key) {
  ResetOnExit reset{select_};
  bindText(select_, 1, key);
  if (sqlite3_step(select_) == SQLITE_ROW && sqlite3_column_type(select_, 0) == SQLITE_INTEGER) {
    const std::int64_t kind = sqlite3_column_int64(select_, 0);
    for (PrefKind known : {PrefKind::Int, PrefKind::Float, PrefKind::String})
      if (kind == kindCode(known)) return std::string(platform::prefKindName(known));
  }
  return "value of unknown kind";
}

template <typename T>
T SqlitePreferenceStore::read(std::string_view key, PrefKind kind) {
  std::optional<PrefValue> value = current(key);
  if (!value) return T{};
  if (const T* typed = std::get_if<T>(&*value)) return *typed;
  if (catalogueKind(key) == kind) {
    std::optional<PrefValue> converted = asCatalogueKind(key, *value, kind);
    return converted ? std::get<T>(*converted) : T{};
  }
  engine::Log::error(platform::wrongKindReadMessage(key, platform::prefKindName(platform::prefKindOf(*value)), kind));
  return T{};
}

std::optional<PrefValue> SqlitePreferenceStore::stored(std::string_view key) {
  std::optional<PrefValue> value = current(key);
  const std::optional<PrefKind> kind = catalogueKind(key);
  if (value && kind && platform::prefKindOf(*value) != *kind) return asCatalogueKind(key, *value, *kind);
  return value;
}

// [writing] -------------------------------------------------------------------

bool SqlitePreferenceStore::runStatement(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  return rc == SQLITE_DONE;
}

void SqlitePreferenceStore::failDisk(int rc, int systemError, std::string_view key) {
  if (diskFailed_) return;
  diskFailed_ = true;
  const std::string cause = causeOf(db_, rc, systemError);
  diskFailure_ = key.empty() ? "saving to " + file_.string() + " failed (" + cause + ")"
                             : "saving '" + std::string(key) + "' to " + file_.string() + " failed (" + cause + ")";
}

bool SqlitePreferenceStore::putRow(std::string_view key, const PrefValue& value) {
  if (!writable_ || diskFailed_) return true;
  if (!began_) {
    if (const Stepped step = stepWrite(begin_); step.rc != SQLITE_DONE) {
      sqlite3_reset(begin_);
      failDisk(step.rc, step.systemError, key);
      return true;
    }
    sqlite3_reset(begin_);
    began_ = true;
  }
  const bool catalogued = catalogueKind(key).has_value();
  sqlite3_stmt* statement = catalogued ? replace_ : upsert_;
  {
    ResetOnExit reset{statement};
    bindText(statement, 1, key);
    sqlite3_bind_int64(statement, 2, kindCode(platform::prefKindOf(value)));
    if (const auto* i = std::get_if<std::int32_t>(&value)) sqlite3_bind_int64(statement, 3, *i);
    if (const auto* f = std::get_if<float>(&value)) sqlite3_bind_double(statement, 3, *f);
    if (const auto* s = std::get_if<std::string>(&value)) bindText(statement, 3, *s);
    if (const Stepped step = stepWrite(statement); step.rc != SQLITE_DONE) {
      failDisk(step.rc, step.systemError, key);
      return true;
    }
  }
  if (!catalogued && sqlite3_changes(db_) == 0) {
    engine::Log::error(platform::wrongKindWriteMessage(key, storedKindName(key), platform::prefKindOf(value)));
    return false;
  }
  if (hook_) hook_(StoreStep::RowWritten, key);
  return true;
}

void SqlitePreferenceStore::write(std::string_view key, const PrefValue& value) {
  const PrefKind kind = platform::prefKindOf(value);
  if (const std::optional<PrefKind> catalogued = catalogueKind(key)) {
    if (*catalogued != kind) {
      engine::Log::error(platform::wrongKindWriteMessage(key, platform::prefKindName(*catalogued), kind));
      return;
    }
  } else {
    // The file's row is checked by the write itself; values held in memory here.
    const Values* layers[] = {&pending_, &unsaved_};
    for (const Values* layer : layers) {
      if (auto found = layer->find(key); found != layer->end()) {
        if (platform::prefKindOf(found->second) != kind) {
          engine::Log::error(
              platform::wrongKindWriteMessage(key, platform::prefKindName(platform::prefKindOf(found->second)), kind));
          return;
        }
        break;
      }
    }
  }
  Transaction operation(*this);  // a write on its own is an operation of one write
  if (putRow(key, value)) pending_.insert_or_assign(std::string(key), value);
}

void SqlitePreferenceStore::beginTransaction() {
  if (depth_++ > 0) return;
  doomed_ = false;
  began_ = false;
  diskFailed_ = false;
  diskFailure_.clear();
  pending_.clear();
}

void SqlitePreferenceStore::endTransaction(bool keep) noexcept {
  if (!keep) doomed_ = true;
  if (--depth_ > 0) return;
  try {
    if (doomed_) {
      if (began_) runStatement(rollback_);
      began_ = false;
      pending_.clear();
      engine::Log::error(platform::rolledBackMessage());
      return;
    }
    if (began_ && !diskFailed_) {
      // What earlier operations could not save goes along with this one.
      for (const auto& [key, value] : unsaved_)
        if (!pending_.contains(key) && !diskFailed_) putRow(key, value);
      if (!diskFailed_) {
        if (const Stepped step = stepWrite(commit_); step.rc != SQLITE_DONE) failDisk(step.rc, step.systemError, {});
        sqlite3_reset(commit_);
      }
    }
    const bool saved = began_ && !diskFailed_;
    if (began_ && !saved && !sqlite3_get_autocommit(db_)) runStatement(rollback_);
    began_ = false;
    if (saved) {
      unsaved_.clear();
      pending_.clear();
      if (!problem_.empty()) {
        problem_.clear();
        engine::Log::info("the preferences are saved again in " + file_.string());
      }
      if (hook_) hook_(StoreStep::Committed, {});
      return;
    }
    for (auto& [key, value] : pending_) unsaved_.insert_or_assign(key, std::move(value));
    pending_.clear();
    if (diskFailed_) cannotSave(diskFailure_);
  } catch (const std::exception& e) {
    // Only memory can run out here; the values stay as they were.
    engine::Log::error(std::string("the preferences could not finish an operation: ") + e.what());
  }
}

std::int32_t SqlitePreferenceStore::getInt(std::string_view key) { return read<std::int32_t>(key, PrefKind::Int); }

void SqlitePreferenceStore::setInt(std::string_view key, std::int32_t value) { write(key, value); }

float SqlitePreferenceStore::getFloat(std::string_view key) { return read<float>(key, PrefKind::Float); }

void SqlitePreferenceStore::setFloat(std::string_view key, float value) {
  // SQLite would store a NaN as NULL; refuse it here as the memory store does.
  if (std::isnan(value)) {
    engine::Log::error(platform::notANumberMessage(key));
    return;
  }
  write(key, value);
}

std::string SqlitePreferenceStore::getString(std::string_view key) { return read<std::string>(key, PrefKind::String); }

void SqlitePreferenceStore::setString(std::string_view key, std::string_view value) { write(key, std::string(value)); }

}  // namespace services
