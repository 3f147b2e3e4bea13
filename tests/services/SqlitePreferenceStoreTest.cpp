// What the on-disk store adds to the shared rules: writes that outlive the
// program (even a killed one), damaged files moved aside and kept, and rows
// that make no sense refused rather than trusted.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

#include "engine/Log.h"
#include "services/SqlitePreferenceStore.h"
#include "support/StoreTestSupport.h"

namespace {

namespace fs = std::filesystem;
using services::SqlitePreferenceStore;
using testing::AllOf;
using testing::HasSubstr;
using testsupport::capturedErrors;

// 2026-12-23 04:15:02 UTC, the time the moved-aside names below carry.
const auto kMoveTime = std::chrono::system_clock::time_point(std::chrono::seconds(1797999302));
// The stamp is kMoveTime written as UTC date and time, in the layout utcStampNow also builds. The
// two constants have to change together, or the tests look for a name that the store never makes.
constexpr const char* kMovedName = "prefs.sqlite3.corrupt-20261223T041502Z";

using testsupport::namesIn;
using testsupport::readBytes;
using testsupport::runSql;
using testsupport::sideFile;
using testsupport::writeBytes;

// GoogleTest builds a new fixture for each test, so each one gets its own folder. The captured log
// lines are reached through static calls instead, so SetUp clears them; the exact error counts
// below depend on that.
class SqliteStore : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    engine::Log::clearCapture();
  }

  fs::path file() const { return dir_.path() / "prefs.sqlite3"; }
  // Passing a fixed time makes the moved-aside name predictable. Each call opens the file anew, so
  // a test that wants to see what is on disk lets go of the old store and calls this again.
  std::unique_ptr<SqlitePreferenceStore> open() { return SqlitePreferenceStore::open(file(), kMoveTime); }

  testsupport::TempDir dir_;
};

TEST_F(SqliteStore, EveryReturnedWriteSurvivesClosingAndReopening) {
  {
    auto store = open();
    store->setInt("Level", 3);
    store->setInt("Level", 4);
    // The smallest 32-bit int, written as a subtraction because 2147483648 does not fit an int and
    // the minus sign is not part of the literal.
    store->setInt("Currency", -2147483647 - 1);
    store->setFloat("R", 0.1f);
    store->setFloat("Wait", 0.0001f);
    store->setFloat("A", 255.0f);
    store->setString("Time", "2026-12-23 04:15:02");
    store->setString("Reward", "'); DROP TABLE prefs; --");
    // None of these bytes forms valid UTF-8: FF and FE never occur in it, and C3 opens a two-byte
    // sequence that nothing completes. A store that converted or checked the text would change
    // them.
    store->setString("Note", "\xFF\xFE not UTF-8 \xC3");
    store->setFloat("Level", 9.0f);  // refused: Level holds an int
  }
  auto store = open();
  EXPECT_EQ(store->getInt("Level"), 4);
  EXPECT_EQ(store->getInt("Currency"), -2147483647 - 1);
  // Comparing bit patterns leaves no room for rounding. A float widens to a double exactly and
  // narrows back to the same bits, while a short decimal text in between could lose the last ones.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(store->getFloat("R")), std::bit_cast<std::uint32_t>(0.1f));
  EXPECT_EQ(std::bit_cast<std::uint32_t>(store->getFloat("Wait")), std::bit_cast<std::uint32_t>(0.0001f));
  EXPECT_EQ(std::bit_cast<std::uint32_t>(store->getFloat("A")), std::bit_cast<std::uint32_t>(255.0f));
  EXPECT_EQ(store->getString("Time"), "2026-12-23 04:15:02");
  EXPECT_EQ(store->getString("Note"), "\xFF\xFE not UTF-8 \xC3") << "the bytes as given, after reopening";
  EXPECT_EQ(store->getString("Reward"), "'); DROP TABLE prefs; --");
  // The capture is not cleared between the two stores, so this counts the refused setFloat above
  // and would also show any complaint made while reopening.
  EXPECT_EQ(capturedErrors().size(), 1u) << "only the refused write";

  engine::Log::clearCapture();
  // This store has not written Currency itself, so it can only know that the key holds an int from
  // the kind saved in the file.
  store->setString("Currency", "lots");
  EXPECT_THAT(capturedErrors(), testing::ElementsAre(HasSubstr("'Currency'"))) << "kinds are stored too";
  EXPECT_EQ(store->getInt("Currency"), -2147483647 - 1);
  EXPECT_THAT(namesIn(dir_.path()), testing::Not(testing::Contains(HasSubstr("corrupt"))))
      << "a healthy file is never moved aside";
}

TEST_F(SqliteStore, CreatesItsFolderAndUsesTheWriteAheadLog) {
  const fs::path nested = dir_.path() / "share" / "curbside" / "prefs.sqlite3";
  {
    auto store = SqlitePreferenceStore::open(nested);
    store->setInt("FirstRun", 1);
    EXPECT_EQ(store->file(), nested);
  }
  ASSERT_TRUE(fs::is_regular_file(nested));
  // A plain SQLite connection looks at the file, so the checks do not rest on the store's own
  // reading code.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(nested.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  // Write-ahead mode is recorded in the database file itself, which is why a new connection still
  // reports it after the store has closed.
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
  // The text pointer compared above belongs to the statement and dies with it, so finalizing comes
  // after the check. sqlite3_close also refuses to close while a statement is open.
  sqlite3_finalize(stmt);
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT kind, value FROM prefs WHERE key = 'FirstRun'", -1, &stmt, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(stmt, 0), 0) << "kind number of an int";
  EXPECT_EQ(sqlite3_column_int(stmt, 1), 1);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

TEST_F(SqliteStore, ThrowsNamingThePathWhenNoDatabaseCanBeMade) {
  // A regular file in the place of a parent folder stops folder creation for every user, root
  // included, so this failure does not depend on permission bits.
  writeBytes(dir_.path() / "blocker", "a file where the folder should be");
  const fs::path impossible = dir_.path() / "blocker" / "curbside" / "prefs.sqlite3";
  try {
    SqlitePreferenceStore::open(impossible);
    FAIL() << "opened a store under a regular file";
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), HasSubstr(impossible.string()));
  }
}

// --- A writer killed mid-stream ---------------------------------------------

// Write number i: most go to a key of their own, every fourth overwrites one
// progress counter, so both new rows and updates are checked.
constexpr int kProgressEvery = 4;
// True for 3, 7, 11 and so on.
bool isProgressWrite(int i) { return i % kProgressEvery == kProgressEvery - 1; }
std::string keyOf(int i) { return "w" + std::to_string(i); }

// The progress test comes first because its key must keep one kind: writes 3, 7 and 11 would
// otherwise be an int, a float and a string, and the store refuses a change of kind. Of the
// others, write 0 stores the int -100000, write 4 a float near 0.4 and write 5 a string with
// quotes in it.
void applyWrite(platform::PreferenceStore& store, int i) {
  if (isProgressWrite(i)) return store.setInt("progress", i);
  switch (i % 3) {
    case 0: return store.setInt(keyOf(i), i * 37 - 100000);
    case 1: return store.setFloat(keyOf(i), static_cast<float>(i) * 0.1f);
    default: return store.setString(keyOf(i), "it's \"" + std::to_string(i) + "\"");
  }
}

// Recomputes what applyWrite stored, so the formulas in both must stay the same. Not for progress
// writes: number 3 went to \"progress\", and no key \"w3\" exists.
void expectWriteKept(platform::PreferenceStore& store, int i) {
  switch (i % 3) {
    case 0: EXPECT_EQ(store.getInt(keyOf(i)), i * 37 - 100000) << keyOf(i); break;
    case 1:
      EXPECT_EQ(std::bit_cast<std::uint32_t>(store.getFloat(keyOf(i))),
                std::bit_cast<std::uint32_t>(static_cast<float>(i) * 0.1f))
          << keyOf(i);
      break;
    default: EXPECT_EQ(store.getString(keyOf(i)), "it's \"" + std::to_string(i) + "\"") << keyOf(i);
  }
}

// The child: writes until killed, reporting each write once it has returned.
[[noreturn]] void writeUntilKilled(const fs::path& file, int reportFd) {
  try {
    // Opened after the fork, because an SQLite connection must not be carried from one process
    // into another.
    auto store = SqlitePreferenceStore::open(file);
    // The limit only matters if the kill never comes. It also keeps i * 37 inside 32 bits: the
    // largest product is just under 370 million.
    for (std::int32_t i = 0; i < 10'000'000; ++i) {
      applyWrite(*store, i);
      // The number is sent only after applyWrite has returned, so a number in the pipe proves a
      // returned write. At most one write can have returned without its report.
      if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
    }
  } catch (...) {
    // _exit skips the exit handlers and test cleanup that the child inherited from the parent. The
    // codes 2, 3 and 0 tell an exception, a failed report and a finished loop apart in the
    // parent's message.
    _exit(2);
  }
  _exit(0);
}

// Collects one whole number, since read may deliver fewer bytes than asked for. Returns false at
// the end of the pipe or on an error, and then a partly read number must not be used.
bool readReport(int fd, std::int32_t& number) {
  auto* bytes = reinterpret_cast<char*>(&number);
  std::size_t got = 0;
  while (got < sizeof number) {
    const ssize_t n = read(fd, bytes + got, sizeof number - got);
    // Zero means end of file, which a pipe gives only when it is empty and every copy of its write
    // end is closed.
    if (n == 0) return false;
    // A signal interrupted the call before any data arrived, so nothing is lost by trying again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

TEST_F(SqliteStore, AKilledWriterLosesNoReturnedWrite) {
  constexpr std::size_t kReportsBeforeKill = 300;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    writeUntilKilled(file(), fds[1]);
  }
  // The parent has to drop its own copy of the write end. With it open, the draining loop after
  // the kill would never see the end of the pipe and would wait forever.
  close(fds[1]);

  std::vector<std::int32_t> reported;
  std::int32_t number = 0;
  while (reported.size() < kReportsBeforeKill && readReport(fds[0], number)) reported.push_back(number);
  // SIGKILL cannot be caught, so no destructor runs in the child and the database is left exactly
  // as it stood, without an orderly close.
  kill(child, SIGKILL);
  // Reports already in the pipe are writes that returned before the kill.
  while (readReport(fds[0], number)) reported.push_back(number);
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child that ended by itself would have closed its store normally or failed early, and the
  // checks below would then prove nothing about a kill.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the writer ended by itself (status " << status << ") instead of being killed mid-stream";
  ASSERT_GE(reported.size(), kReportsBeforeKill);

  auto store = open();
  // Reports arrive in rising order, so the last progress number met in the loop is the highest one
  // reported.
  std::int32_t lastProgress = -1;
  for (std::int32_t i : reported) {
    if (isProgressWrite(i))
      lastProgress = i;
    else
      expectWriteKept(*store, i);
  }
  // The write after the last report may or may not have landed; no other.
  const std::int32_t next = reported.back() + 1;
  // If the last report is 302, write 303 is a progress write that may have landed unreported, so
  // both 299 and 303 are right. If the next write is not a progress write, both choices are the
  // same number.
  EXPECT_THAT(store->getInt("progress"), testing::AnyOf(lastProgress, isProgressWrite(next) ? next : lastProgress));
  EXPECT_THAT(capturedErrors(), testing::IsEmpty());
}

// --- Files that cannot be used ----------------------------------------------

// A database with rows in it, closed, as a starting point for damage.
void makeHealthyDatabase(const fs::path& file) {
  // The values alone fill 80,000 bytes, nearly 20 pages of 4096, so the cuts and the overwritten
  // page below fall inside the file. The store closes on return, which brings the write-ahead
  // log's content into the main file.
  auto store = SqlitePreferenceStore::open(file);
  for (int i = 0; i < 400; ++i)
    store->setString("filler" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
}

// The new size is worked out from the old one by a plain function, so only lambdas without
// captures fit. The assertion checks that the file really shrinks; when it fails, it leaves this
// helper but not the test that called it.
void truncateTo(const fs::path& file, std::uintmax_t (*newSize)(std::uintmax_t size)) {
  makeHealthyDatabase(file);
  const std::uintmax_t size = fs::file_size(file);
  ASSERT_GT(size, newSize(size));
  fs::resize_file(file, newSize(size));
}

// Gives the same 3000 bytes on each call, so a test can compare a moved file with a new call. The
// XOR with 0 to 7 scrambles the phrase, so the readable word \"noise\" does not appear in the
// result.
std::string garbage() {
  std::string bytes;
  for (int i = 0; i < 3000; ++i) bytes += static_cast<char>("not a database, just noise\n"[i % 27] ^ (i & 7));
  return bytes;
}

struct DamageCase {
  const char* name;
  void (*damage)(const fs::path& file);
};

const DamageCase kDamageCases[] = {
    {"garbage", [](const fs::path& file) { writeBytes(file, garbage()); }},
    {"garbage_with_wal_and_shm",
     [](const fs::path& file) {
       writeBytes(file, garbage());
       // The readable prefix is what the test later searches for in the fresh side files, because
       // garbage() itself holds no plain \"noise\".
       writeBytes(sideFile(file, "-wal"), "log noise " + garbage());
       writeBytes(sideFile(file, "-shm"), "index noise " + garbage());
     }},
    {"cut_inside_the_header",
     [](const fs::path& file) { truncateTo(file, [](std::uintmax_t) -> std::uintmax_t { return 60; }); }},
    {"cut_after_the_first_page",
     [](const fs::path& file) { truncateTo(file, [](std::uintmax_t) -> std::uintmax_t { return 4096; }); }},
    {"cut_in_half", [](const fs::path& file) { truncateTo(file, [](std::uintmax_t size) { return size / 2; }); }},
    {"a_page_overwritten",
     [](const fs::path& file) {
       makeHealthyDatabase(file);
       // The first page (schema) stays sound; a page of rows is noise.
       std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
       // Byte 20480, the start of the sixth page. Opening with both in and out keeps the existing
       // content; out alone would empty the file first.
       out.seekp(4096 * 5);
       out << garbage();
     }},
    {"other_tables_only",
     [](const fs::path& file) { runSql(file, "CREATE TABLE scores (id INTEGER, points INTEGER)"); }},
    {"prefs_table_of_another_layout",
     [](const fs::path& file) { runSql(file, "CREATE TABLE prefs (name TEXT, number INTEGER)"); }},
    {"prefs_table_without_its_primary_key",
     [](const fs::path& file) { runSql(file, "CREATE TABLE prefs (key TEXT, kind INTEGER, value)"); }},
};

// GoogleTest finds this by the argument's type and prints the case name instead of the raw bytes
// of the struct.
void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class DamagedFile : public SqliteStore, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFile, IsMovedAsideKeptAndReplacedByAFreshStore) {
  GetParam().damage(file());
  // A failed assertion inside a damage helper returns only from the helper, so the test has to
  // stop here itself.
  ASSERT_FALSE(HasFailure());
  // Taken before open(), which moves the files. Only files that exist are entered, so a case
  // without side files does not ask for any afterwards.
  std::map<std::string, std::string> before;  // suffix -> bytes
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const fs::path path = sideFile(file(), suffix);
    if (fs::exists(path)) before[suffix] = readBytes(path);
  }
  engine::Log::clearCapture();

  auto store = open();

  const fs::path moved = dir_.path() / kMovedName;
  const auto errors = capturedErrors();
  ASSERT_EQ(errors.size(), 1u) << "one error line";
  EXPECT_THAT(errors[0], HasSubstr(moved.string()));
  EXPECT_THAT(errors[0], HasSubstr(file().string()));
  EXPECT_THAT(errors[0], HasSubstr("kept"));
  for (const auto& [suffix, bytes] : before) {
    const fs::path kept = sideFile(moved, suffix.c_str());
    ASSERT_TRUE(fs::exists(kept)) << kept;
    // A plain comparison inside EXPECT_TRUE keeps a failure from printing thousands of unreadable
    // bytes.
    EXPECT_TRUE(readBytes(kept) == bytes) << kept << " does not hold the old bytes";
    if (!suffix.empty()) {
      EXPECT_THAT(readBytes(sideFile(file(), suffix.c_str())), testing::Not(HasSubstr("noise")))
          << "the fresh database must not pick up the old " << suffix;
    }
  }

  EXPECT_EQ(store->getInt("Level"), 0) << "the fresh store starts empty";
  EXPECT_EQ(store->getString("filler1"), "");
  store->setInt("Level", 2);
  // The store is closed first, so the 2 read next comes from the new file and not from this
  // object.
  store.reset();
  EXPECT_EQ(open()->getInt("Level"), 2);
  EXPECT_EQ(capturedErrors().size(), 1u) << "the fresh file is healthy";
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFile, testing::ValuesIn(kDamageCases),
                         [](const testing::TestParamInfo<DamageCase>& caseInfo) { return caseInfo.param.name; });

// The programs open their log before the store, so that a store moved aside
// is said in the log file and not only on a terminal nobody watches.
TEST_F(SqliteStore, ItsMessagesGoToTheLogFileOpenedBeforeIt) {
  const fs::path logFile = dir_.path() / "state" / "curbside.log";
  ASSERT_TRUE(engine::Log::openFile(logFile));
  writeBytes(file(), garbage());
  open();
  // Closed before reading, so that the whole message is in the file.
  engine::Log::closeFile();
  EXPECT_THAT(readBytes(logFile), AllOf(HasSubstr("error: "), HasSubstr(kMovedName)));
}

// Every open() here uses the same kMoveTime, so the names are bound to clash. The rounds share one
// folder and build on each other: the plain name goes first, then .2, then .3.
TEST_F(SqliteStore, AMovedAsideNameAlreadyTakenGetsANumber) {
  const fs::path first = dir_.path() / kMovedName;
  struct Case {
    const char* alreadyThere;
    const char* expected;
  } cases[] = {
      {"", ".2"},        // the plain name holds an earlier damaged file
      {".2-wal", ".3"},  // a stray side file also takes a name
  };
  writeBytes(file(), garbage());
  open();  // takes the plain name
  for (const Case& c : cases) {
    if (*c.alreadyThere) writeBytes(sideFile(first, c.alreadyThere), "stray");
    // The prefix tells the newly moved file from the first one, whose bytes are checked again at
    // the end.
    writeBytes(file(), "second " + garbage());
    engine::Log::clearCapture();
    open();
    const fs::path expected = sideFile(first, c.expected);
    EXPECT_EQ(readBytes(expected), "second " + garbage()) << expected;
    EXPECT_THAT(capturedErrors(), testing::ElementsAre(HasSubstr(expected.string())));
  }
  EXPECT_EQ(readBytes(first), garbage()) << "an earlier damaged file is never overwritten";
  EXPECT_EQ(readBytes(sideFile(first, ".2-wal")), "stray");
}

std::string utcStampNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

TEST_F(SqliteStore, TheMovedAsideNameCarriesTheCurrentUtcTime) {
  writeBytes(file(), garbage());
  // The stamps before and after enclose the time that the store takes by itself, as no time is
  // passed to open. They count whole seconds, so equal stamps are allowed.
  const std::string before = utcStampNow();
  SqlitePreferenceStore::open(file());
  const std::string after = utcStampNow();
  const std::string prefix = "prefs.sqlite3.corrupt-";
  std::vector<std::string> moved;
  for (const auto& name : namesIn(dir_.path()))
    if (name.starts_with(prefix)) moved.push_back(name.substr(prefix.size()));
  ASSERT_EQ(moved.size(), 1u) << testing::PrintToString(namesIn(dir_.path()));
  // Stamps of one layout order like the times they stand for.
  EXPECT_EQ(moved[0].size(), before.size()) << moved[0];
  EXPECT_GE(moved[0], before);
  EXPECT_LE(moved[0], after);
}

// --- Rows another program wrote ---------------------------------------------

struct BadRowCase {
  const char* name;
  const char* kind;   // SQL literal
  const char* value;  // SQL literal
  // Chooses the getter the test calls. It is given apart from the kind literal because an unknown
  // kind has no getter of its own.
  platform::PrefKind readAs;
};

// Kinds 0, 1 and 2 are int, float and string. 4294967296 is 2 to the power of 32, whose low 32
// bits are all zero, so a careless cut would also give 0; only the error shows that the row was
// refused. 1e300 is far above the largest float, about 3.4e38.
const BadRowCase kBadRows[] = {
    {"unknown_kind", "7", "1", platform::PrefKind::Int},
    {"kind_not_a_number", "'int'", "1", platform::PrefKind::Int},
    {"int_holding_text", "0", "'twelve'", platform::PrefKind::Int},
    {"int_beyond_32_bits", "0", "4294967296", platform::PrefKind::Int},
    {"float_holding_text", "1", "'0.5'", platform::PrefKind::Float},
    {"float_beyond_float_range", "1", "1e300", platform::PrefKind::Float},
    {"float_holding_null", "1", "NULL", platform::PrefKind::Float},
    {"string_holding_a_number", "2", "5", platform::PrefKind::String},
};

void PrintTo(const BadRowCase& c, std::ostream* out) { *out << c.name; }

class BadRow : public SqliteStore, public testing::WithParamInterface<BadRowCase> {};

TEST_P(BadRow, ReadsAsZeroWithAnErrorNamingTheKey) {
  auto store = open();
  // The store is opened first because it creates the table that this insert needs. The row then
  // arrives through another connection while the store is open. The literals are pasted in
  // unquoted, so NULL stays a null and 'twelve' a text.
  runSql(file(), std::string("INSERT INTO prefs (key, kind, value) VALUES ('Odd', ") + GetParam().kind + ", " +
                     GetParam().value + ")");
  switch (GetParam().readAs) {
    case platform::PrefKind::Int: EXPECT_EQ(store->getInt("Odd"), 0); break;
    case platform::PrefKind::Float: EXPECT_EQ(store->getFloat("Odd"), 0.0f); break;
    case platform::PrefKind::String: EXPECT_EQ(store->getString("Odd"), ""); break;
  }
  // Tells a refused row from a real zero, which the getters cannot do. It is also the second look
  // at the key, and the log must still hold one line.
  EXPECT_EQ(store->stored("Odd"), std::nullopt);
  EXPECT_THAT(capturedErrors(), testing::ElementsAre(HasSubstr("'Odd'"))) << "one line, however often it is read";
}

INSTANTIATE_TEST_SUITE_P(Cases, BadRow, testing::ValuesIn(kBadRows),
                         [](const testing::TestParamInfo<BadRowCase>& caseInfo) { return caseInfo.param.name; });

TEST_F(SqliteStore, ARowOfUnknownKindIsNotOverwritten) {
  auto store = open();
  runSql(file(), "INSERT INTO prefs (key, kind, value) VALUES ('Future', 9, x'0102')");
  store->setInt("Future", 1);
  store->setString("Future", "x");
  // Each refused write gets its own line, unlike repeated reads of a bad row.
  EXPECT_THAT(capturedErrors(), testing::ElementsAre(HasSubstr("'Future'"), HasSubstr("'Future'")));
  store.reset();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  // hex() turns the blob into text, so the two bytes 01 and 02 can be compared as \"0102\".
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT kind, hex(value) FROM prefs WHERE key = 'Future'", -1, &stmt, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(stmt, 0), 9);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)), "0102");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

// --- Another program holding the file ----------------------------------------

// Holds the write lock on the file until destroyed, as a second copy of the
// game or a database tool in the middle of a change would.
class WriteLockHolder {
 public:
  // With `readersToo`, the holder keeps the whole file to itself, so that
  // even reading it has to wait.
  explicit WriteLockHolder(const fs::path& file, bool readersToo = false) {
    sqlite3_open(file.c_str(), &db_);
    // Has to come before the transaction takes its locks. In write-ahead mode BEGIN EXCLUSIVE
    // alone still lets others read; the exclusive locking mode shuts them out too.
    if (readersToo) sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    ok_ = sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~WriteLockHolder() {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
  }
  // The constructor cannot use a fatal assertion, so it keeps the result, and each test asserts it
  // before relying on the lock.
  bool ok() const { return ok_; }

 private:
  sqlite3* db_ = nullptr;
  bool ok_ = false;
};

TEST_F(SqliteStore, AWriteTheFileRefusesIsKeptInMemoryAndSavedWithTheNextThatLands) {
  auto store = open();
  store->setInt("Currency", 100);
  {
    WriteLockHolder lock(file());
    ASSERT_TRUE(lock.ok());
    store->setInt("Currency", 900);
    EXPECT_THAT(capturedErrors(), testing::ElementsAre(AllOf(HasSubstr("'Currency'"), HasSubstr("locked"))));
    EXPECT_FALSE(store->saving());
    EXPECT_THAT(store->saveProblem(), HasSubstr("cannot be saved"));
    EXPECT_EQ(store->getInt("Currency"), 900) << "the game plays on with the value it won";
  }
  // The lock is gone, but the first store has not written since, so a second store still reads the
  // old 100 from disk.
  EXPECT_EQ(SqlitePreferenceStore::open(file())->getInt("Currency"), 100) << "not on disk yet";
  // Writes another key on purpose: the waiting 900 has to be saved along with it, without Currency
  // being set again.
  store->setInt("Level", 4);
  EXPECT_TRUE(store->saving()) << "writes work again once the lock is gone";
  store.reset();
  store = open();
  EXPECT_EQ(store->getInt("Currency"), 900) << "saved along with the next write";
  EXPECT_EQ(store->getInt("Level"), 4);
}

TEST_F(SqliteStore, AFileAnotherProgramHoldsIsNotMovedAside) {
  // The temporary store closes at the end of this statement, so it does not stand in the way of
  // the exclusive lock below.
  open()->setInt("Currency", 100);
  {
    WriteLockHolder lock(file(), true);
    ASSERT_TRUE(lock.ok());
    try {
      open();
      // Unlike FAIL, this does not leave the test, so the checks after the block still run.
      ADD_FAILURE() << "opened a file another program holds";
    } catch (const std::runtime_error& error) {
      EXPECT_THAT(error.what(), HasSubstr(file().string()));
      EXPECT_THAT(error.what(), HasSubstr("in use"));
    }
  }
  EXPECT_THAT(namesIn(dir_.path()), testing::Not(testing::Contains(HasSubstr("corrupt"))));
  EXPECT_EQ(open()->getInt("Currency"), 100);
}

}  // namespace
