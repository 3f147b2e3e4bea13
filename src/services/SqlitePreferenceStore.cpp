#include "services/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <ctime>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <vector>

#include "engine/Log.h"

namespace services {
namespace fs = std::filesystem;
using platform::PrefKind;
using platform::PrefValue;

namespace {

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

// The kind column's numbers are written into players' files: never renumber.
constexpr std::int64_t kindCode(PrefKind kind) {
  switch (kind) {
    case PrefKind::Int: return 0;
    case PrefKind::Float: return 1;
    case PrefKind::String: return 2;
  }
  return -1;
}

// Files SQLite may keep beside the database; they belong to it and move with it.
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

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

std::string errorText(sqlite3* db, int rc) {
  return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// An empty view may have no data pointer, which SQLite would bind as NULL.
void bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  sqlite3_bind_text64(stmt, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                             SQLITE_UTF8);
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
    if (type == SQLITE_FLOAT && !(std::isfinite(value) && std::fabs(value) > FLT_MAX))
      return static_cast<float>(value);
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

struct Problem {
  std::string reason;
  bool inUse = false;  // another program holds the file: it is likely fine, never move it
};

Problem sqliteProblem(sqlite3* db, int rc) {
  const int primary = rc & 0xff;  // extended codes carry the primary in the low byte
  return Problem{errorText(db, rc), primary == SQLITE_BUSY || primary == SQLITE_LOCKED};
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
    return Problem{"it holds other tables but no prefs table"};
  }
  if (names != std::vector<std::string>{"key", "kind", "value"} || !keyIsPrimary) {
    std::string list;
    for (const auto& name : names) list += (list.empty() ? "" : ", ") + name;
    return Problem{"its prefs table has columns (" + list + ") instead of (key, kind, value) keyed by key"};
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
  if (!in) return Problem{"it cannot be read"};
  std::string header(kHeaderSize, '\0');
  in.read(header.data(), static_cast<std::streamsize>(header.size()));
  header.resize(static_cast<std::size_t>(in.gcount()));
  if (header.empty()) return std::nullopt;  // a new, empty database
  if (!header.starts_with(kMagic.substr(0, std::min(header.size(), kMagic.size()))))
    return Problem{"it is not a SQLite database"};
  if (header.size() < kHeaderSize) return Problem{"it is cut short inside its header"};
  return std::nullopt;
}

// Why an existing file cannot be used as the preferences database, if it
// cannot. Looks through a read-only connection so that SQLite changes nothing
// in a damaged file before it is moved aside.
std::optional<Problem> inspect(const fs::path& file) {
  std::error_code ec;
  fs::file_status status = fs::status(file, ec);
  if (!fs::exists(status)) return std::nullopt;
  if (!fs::is_regular_file(status)) return Problem{"it is not a regular file"};
  if (auto problem = headerProblem(file)) return problem;

  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) return sqliteProblem(db.get(), rc);
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

  Stmt check = prepare(db.get(), "PRAGMA quick_check", rc);
  if (rc != SQLITE_OK) return sqliteProblem(db.get(), rc);
  rc = sqlite3_step(check.get());
  if (rc != SQLITE_ROW) return sqliteProblem(db.get(), rc);
  const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
  if (!verdict || std::string_view(verdict) != "ok")
    return Problem{std::string("it is damaged: ") + (verdict ? verdict : "no integrity verdict")};
  return schemaProblem(db.get());
}

std::string utcStamp(std::chrono::system_clock::time_point when) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
  fs::path out = path;
  out += std::string(suffix);
  return out;
}

bool taken(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

struct MovedAside {
  fs::path file;
  std::vector<std::string> sideFiles;
};

// Renames the file and its side files to the first free
// `<name>.corrupt-<UTC>[.N]`. Renaming never overwrites: a name counts as
// taken if it or any of its side-file names exists.
MovedAside moveAside(const fs::path& file, std::chrono::system_clock::time_point now) {
  const fs::path base = withSuffix(file, ".corrupt-" + utcStamp(now));
  MovedAside moved;
  for (int n = 1;; ++n) {
    moved.file = n == 1 ? base : withSuffix(base, "." + std::to_string(n));
    bool free = !taken(moved.file);
    for (const char* side : kSideFiles) free = free && !taken(withSuffix(moved.file, side));
    if (free) break;
  }
  std::error_code ec;
  fs::rename(file, moved.file, ec);
  if (ec)
    throw std::runtime_error("the preferences file " + file.string() +
                             " cannot be used and could not be moved aside to " + moved.file.string() +
                             ": " + ec.message() + "; move it away by hand to start afresh");
  for (const char* side : kSideFiles) {
    fs::path from = withSuffix(file, side);
    if (!taken(from)) continue;
    // Left behind, a stale log would be replayed into the fresh database.
    fs::rename(from, withSuffix(moved.file, side), ec);
    if (ec)
      throw std::runtime_error("could not move " + from.string() + " aside to " +
                               withSuffix(moved.file, side).string() + ": " + ec.message() +
                               "; move it away by hand to start afresh");
    moved.sideFiles.emplace_back(side);
  }
  return moved;
}

std::string movedAsideMessage(const fs::path& file, const Problem& problem, const MovedAside& moved) {
  std::string sides;
  for (const auto& side : moved.sideFiles) sides += (sides.empty() ? "" : " and ") + side;
  return "the preferences file " + file.string() + " could not be used (" + problem.reason +
         "); it has been moved to " + moved.file.string() +
         (sides.empty() ? "" : " (with its " + sides + " file" + (moved.sideFiles.size() > 1 ? "s" : "") + ")") +
         ". Nothing was deleted: the old preferences are kept in that file. The game goes on with fresh "
         "preferences.";
}

}  // namespace

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::open(const fs::path& file) {
  return open(file, std::chrono::system_clock::now());
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::open(const fs::path& file,
                                                                   std::chrono::system_clock::time_point now) {
  if (fs::path folder = file.parent_path(); !folder.empty()) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
      throw std::runtime_error("cannot create the folder " + folder.string() + " for the preferences file " +
                               file.string() + ": " + ec.message());
  }
  if (std::optional<Problem> problem = inspect(file)) {
    if (problem->inUse)
      throw std::runtime_error("the preferences file " + file.string() + " is in use by another program (" +
                               problem->reason + "); close it and start the game again");
    MovedAside moved = moveAside(file, now);
    engine::Log::error(movedAsideMessage(file, *problem, moved));
  }
  std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(file));
  if (std::string why = store->connect(); !why.empty())
    throw std::runtime_error("cannot open or create the preferences file " + file.string() + ": " + why);
  return store;
}

SqlitePreferenceStore::SqlitePreferenceStore(fs::path file) : file_(std::move(file)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
  sqlite3_finalize(select_);
  sqlite3_finalize(upsert_);
  sqlite3_close_v2(db_);
}

std::string SqlitePreferenceStore::connect() {
  int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return errorText(db_, rc);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);

  // The write-ahead log plus a sync at each commit is what makes a returned
  // write survive a power cut.
  Stmt mode = prepare(db_, "PRAGMA journal_mode=WAL", rc);
  if (rc != SQLITE_OK) return errorText(db_, rc);
  rc = sqlite3_step(mode.get());
  if (rc != SQLITE_ROW) return errorText(db_, rc);
  const auto* modeName = reinterpret_cast<const char*>(sqlite3_column_text(mode.get(), 0));
  if (!modeName || std::string_view(modeName) != "wal")
    engine::Log::warning("the preferences file " + file_.string() + " runs without a write-ahead log (" +
                         (modeName ? modeName : "?") + " mode); each write is still synced");
  mode.reset();

  for (const char* sql : {"PRAGMA synchronous=FULL", kCreateTable}) {
    rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return errorText(db_, rc);
  }
  rc = sqlite3_prepare_v3(db_, kSelect, -1, SQLITE_PREPARE_PERSISTENT, &select_, nullptr);
  if (rc != SQLITE_OK) return errorText(db_, rc);
  rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
  if (rc != SQLITE_OK) return errorText(db_, rc);
  return {};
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
  engine::Log::error("preference '" + std::string(key) + "' in " + file_.string() + " is unreadable (" + fault +
                     "); reading it gives the zero value");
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
  std::optional<PrefValue> value = load(key);
  if (!value) return T{};
  if (const T* typed = std::get_if<T>(&*value)) return *typed;
  engine::Log::error(platform::wrongKindReadMessage(key, platform::prefKindName(platform::prefKindOf(*value)), kind));
  return T{};
}

void SqlitePreferenceStore::write(std::string_view key, const PrefValue& value) {
  const PrefKind kind = platform::prefKindOf(value);
  {
    ResetOnExit reset{upsert_};
    bindText(upsert_, 1, key);
    sqlite3_bind_int64(upsert_, 2, kindCode(kind));
    if (const auto* i = std::get_if<std::int32_t>(&value)) sqlite3_bind_int64(upsert_, 3, *i);
    if (const auto* f = std::get_if<float>(&value)) sqlite3_bind_double(upsert_, 3, *f);
    if (const auto* s = std::get_if<std::string>(&value)) bindText(upsert_, 3, *s);
    if (const int rc = sqlite3_step(upsert_); rc != SQLITE_DONE) {
      engine::Log::error("could not save preference '" + std::string(key) + "' in " + file_.string() + ": " +
                         errorText(db_, rc) + "; that value is not saved");
      return;
    }
  }
  if (sqlite3_changes(db_) == 0)
    engine::Log::error(platform::wrongKindWriteMessage(key, storedKindName(key), kind));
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

std::string SqlitePreferenceStore::getString(std::string_view key) {
  return read<std::string>(key, PrefKind::String);
}

void SqlitePreferenceStore::setString(std::string_view key, std::string_view value) {
  write(key, std::string(value));
}

std::optional<PrefValue> SqlitePreferenceStore::stored(std::string_view key) { return load(key); }

}  // namespace services
