/*
 * Checks a store file after its writer has died, against the lines the writer printed and a model
 * of what the writes should have left. checkStore() first reads the lines, then opens the store,
 * which lets SQLite recover the file, and only then runs the integrity check and compares the
 * values. Replay supplies the expected lines and states, starting from the model the last check
 * left. Problems are gathered as text in Findings, and the model moves forward only when the
 * number the store holds fits what was printed.
 */
#include "soak/StoreCheck.h"

#include <sqlite3.h>

#include <charconv>
#include <exception>

#include "core/PreferenceKeys.h"

namespace soak {
namespace {

namespace fs = std::filesystem;

// The number after the line's first word, or -1.
std::int32_t numberIn(const std::string& line) {
  const std::size_t start = line.find(' ');
  if (start == std::string::npos) return -1;
  std::int32_t n = -1;
  const char* first = line.data() + start + 1;
  const auto [end, error] = std::from_chars(first, line.data() + line.size(), n);
  // The number must end at a space or at the end of the line: "write 12 reward" gives 12, while
  // "write 12x" and a number too large for 32 bits give -1.
  if (error != std::errc() || (end != line.data() + line.size() && *end != ' ')) return -1;
  return n;
}

// Files the store moved aside as damaged sit beside it as <name>.corrupt-...
std::vector<std::string> movedAside(const fs::path& file) {
  std::vector<std::string> names;
  const std::string prefix = file.filename().string() + ".corrupt-";
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(file.parent_path(), ec))
    if (entry.path().filename().string().starts_with(prefix)) names.push_back(entry.path().filename().string());
  return names;
}

// The model's states from `start` on, worked out as far as asked.
class Replay {
 public:
  // states_[0] is the state after write first_, so states_[i] belongs to write first_ + i.
  explicit Replay(const SoakModel& start) : first_(start.last), states_{start.state} {}
  // The state after write n, for n at or after the start.
  const SoakState& after(std::int32_t n) {
    // Starting from write 40 with one state held, asking for 42 works out 41 and then 42; later
    // calls reuse them.
    while (first_ + static_cast<std::int32_t>(states_.size()) - 1 < n) {
      const std::int32_t next = first_ + static_cast<std::int32_t>(states_.size());
      states_.push_back(applied(states_.back(), writesOf(next, states_.back())));
    }
    // The reference lasts only until a later call adds a state, since the vector may then move its
    // elements.
    return states_[static_cast<std::size_t>(n - first_)];
  }
  // Needs n to be past the start, because the state before it must be one the replay holds.
  std::string expectedLine(std::int32_t n) { return lineOf(n, writesOf(n, after(n - 1))); }

 private:
  std::int32_t first_;
  std::vector<SoakState> states_;
};

// Reads the printed lines against the model; returns the last write printed
// as saved.
std::int32_t readLines(const std::vector<std::string>& lines, Replay& replay, std::int32_t start, Unsaved unsaved,
                       Findings& found) {
  std::int32_t expected = start + 1, lastSaved = start;
  for (const std::string& line : lines) {
    const std::int32_t n = numberIn(line);
    const bool saved = line.starts_with("write ");
    if (n < 0 || (!saved && !line.starts_with("unsaved "))) {
      found.faults.push_back("the writer printed a line that is no write: '" + line + "'");
      continue;
    }
    if (n != expected)
      found.faults.push_back("the writer printed write " + std::to_string(n) + " where write " +
                             std::to_string(expected) + " came next: '" + line + "'");
    expected = n + 1;
    if (!saved) {
      // Position 8 is where the number starts after "unsaved ", so the next space ends it and the
      // reason follows: "unsaved 21 disk is full" gives "disk is full". Only the first reason is
      // kept.
      if (found.unsaved++ == 0) found.unsavedProblem = line.substr(line.find(' ', 8) + 1);
      if (unsaved == Unsaved::IsAFault) found.faults.push_back("write " + std::to_string(n) + " did not save: " + line);
      continue;
    }
    ++found.saved;
    lastSaved = n;
    // The test on n comes first because the replay has no state from before the start.
    if (n > start && line != replay.expectedLine(n))
      found.faults.push_back("the writer printed '" + line + "' where the model wrote '" + replay.expectedLine(n) +
                             "'");
  }
  return lastSaved;
}

// Each key whose stored value is not what write `n` left.
void compareState(const SoakState& stored, const SoakState& expected, std::int32_t n, Findings& found) {
  std::string wrong;
  for (const auto& [key, value] : expected)
    if (stored.at(key) != value)
      wrong += " " + key + " holds " + describe(stored.at(key)) + " where it left " + describe(value) + ";";
  if (wrong.empty()) return;
  // However many keys differ, this is one write lost and one fault that lists them all.
  ++found.lost;
  found.faults.push_back("the store holds write " + std::to_string(n) + " but not whole:" + wrong);
}

}  // namespace

std::string integrityOf(const fs::path& file) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::string verdict;
  sqlite3_stmt* check = nullptr;
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
  // Entered only if both the open and the prepare succeeded. Each row is one message; a sound file
  // gives the single row "ok".
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(check);
    if (rc != SQLITE_ROW) break;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    verdict += (verdict.empty() ? "" : "; ") + std::string(text ? text : "?");
  }
  // Anything but SQLITE_DONE means the check did not run to its end, so the rows gathered so far
  // are replaced by the reason. The message is read here because it belongs to the connection
  // closed below.
  if (rc != SQLITE_DONE)
    verdict =
        std::string("cannot check it: ") + sqlite3_errstr(rc) + (db ? std::string(": ") + sqlite3_errmsg(db) : "");
  // The statement goes first, since sqlite3_close() refuses a connection that still has one.
  // Finalizing a null statement does nothing.
  sqlite3_finalize(check);
  sqlite3_close(db);
  return verdict;
}

// The model must describe the store as it was before the run that printed these lines, as the line
// numbers and states are counted on from it.
Findings checkStore(const fs::path& file, const std::vector<std::string>& lines, SoakModel& model, Unsaved unsaved,
                    const std::function<void(services::SqlitePreferenceStore&)>& whileOpen) {
  Findings found;
  Replay replay(model);
  const std::int32_t printed = readLines(lines, replay, model.last, unsaved, found);

  if (std::error_code ec; !fs::exists(file, ec)) {
    // Killed before its first write: nothing to hold yet, nothing owed.
    if (printed > model.last) found.faults.push_back("the store " + file.string() + " is gone");
    found.stored = model.last;
    return found;
  }
  std::unique_ptr<services::SqlitePreferenceStore> store;
  try {
    services::SqliteStoreOptions options;
    options.catalogue = core::catalogueKind;
    store = services::SqlitePreferenceStore::open(file, options);
  } catch (const std::exception& e) {
    found.faults.push_back(std::string("the store does not open: ") + e.what());
    return found;
  }
  for (const std::string& name : movedAside(file))
    found.faults.push_back("the store was moved aside as damaged, to " + name);
  // Once the game's store has opened it (and SQLite has recovered what the
  // kill left), as any later reader would see it.
  if (const std::string integrity = integrityOf(file); integrity != "ok")
    found.faults.push_back("the integrity check of " + file.string() + " says: " + integrity);

  const core::Prefs prefs(*store);
  const SoakState stored = readState(prefs);
  found.stored = lastWrite(stored);
  if (found.stored < printed) {
    // Counts only writes of this run. With the model at 10 and 14 printed, a store at 12 has lost
    // 2, and a store at 8 counts as 4, not 6.
    found.lost += printed - std::max(found.stored, model.last);
    found.faults.push_back("the writer printed write " + std::to_string(printed) + " but the store holds only write " +
                           std::to_string(found.stored));
  } else if (found.stored > printed + 1) {
    // Only the write the kill caught between its commit and its line may be unprinted.
    found.faults.push_back("the store holds write " + std::to_string(found.stored) +
                           " but the writer printed only up to " + std::to_string(printed));
  }
  // With 14 printed, a store at 15 is accepted, as the kill may have come before the line. Outside
  // this range the model stays where it was, and below model.last the replay has no state to
  // compare with.
  if (found.stored >= model.last && found.stored <= printed + 1) {
    compareState(stored, replay.after(found.stored), found.stored, found);
    model.state = replay.after(found.stored);
    model.last = found.stored;
  }
  // Runs last, with the model already brought up to date, so a caller can make write model.last +
  // 1 on the open store. What it writes is in neither the findings nor the model.
  if (whileOpen) whileOpen(*store);
  return found;
}

}  // namespace soak
