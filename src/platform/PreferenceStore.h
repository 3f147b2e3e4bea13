#pragma once
// The player's saved settings and progress: 32-bit ints, 32-bit floats and
// strings, each under a case-sensitive name.
//
// The rules every store keeps, so that the game behaves the same on disk and
// in memory:
//  - a name never written reads 0, 0.0f or "";
//  - a name holds one kind: the game's catalogue kind when the store was
//    given a catalogue (PrefKindLookup) and the name is in it, else the kind
//    of its first write. Reading it as another kind logs an error and gives
//    the zero value of the kind asked for; writing it with another kind logs
//    an error and keeps what was stored, because that value may be hard-won
//    progress;
//  - a catalogued name that the file holds with another kind (written by an
//    older build or a tool) reads as the catalogue's kind where the value
//    converts exactly, else as absent with one log line; the next write of the
//    right kind replaces it. A write never fails because of what the file held;
//  - a float that is not a number is refused the same way (it would poison
//    volumes and colours on every later launch);
//  - once a write returns it is kept, even if the machine loses power; when
//    the store cannot save (a read-only file or folder, a full disk), it says
//    so once with the real cause, reports it through saving() and
//    saveProblem(), and the game plays on with the values in memory;
//  - the writes of one operation (a skip, a completion, a purchase, a reward)
//    land together or not at all: hold a Transaction for the operation.
// One thread uses a store.
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

enum class PrefKind { Int, Float, String };

// The alternatives are in PrefKind order, so index() is the kind.
using PrefValue = std::variant<std::int32_t, float, std::string>;

inline PrefKind prefKindOf(const PrefValue& value) { return static_cast<PrefKind>(value.index()); }

constexpr std::string_view prefKindName(PrefKind kind) {
  switch (kind) {
    case PrefKind::Int: return "int";
    case PrefKind::Float: return "float";
    case PrefKind::String: return "string";
  }
  return "unknown";
}

// The error lines every store logs when a kind rule refuses something, so that
// the game reads the same whichever store it runs on.
inline std::string wrongKindReadMessage(std::string_view key, std::string_view storedKind, PrefKind asked) {
  return "preference '" + std::string(key) + "' holds a " + std::string(storedKind) + ", not a " +
         std::string(prefKindName(asked)) + "; reading it gives the zero value";
}

inline std::string wrongKindWriteMessage(std::string_view key, std::string_view storedKind, PrefKind written) {
  return "preference '" + std::string(key) + "' holds a " + std::string(storedKind) + "; the " +
         std::string(prefKindName(written)) + " write was refused and the stored value kept";
}

inline std::string notANumberMessage(std::string_view key) {
  return "preference '" + std::string(key) + "': a float that is not a number was refused and the stored value kept";
}

inline std::string rolledBackMessage() {
  return "an operation on the preferences was interrupted by an error; none of its writes were kept";
}

// The kind the game's catalogue gives a name, or nothing for a name it does
// not know. Stores take it from the front end, since the catalogue lives in
// the game's logic (core::catalogueKind).
using PrefKindLookup = std::optional<PrefKind> (*)(std::string_view key);

class PreferenceStore {
 public:
  class Transaction;

  virtual ~PreferenceStore() = default;

  // Groups the writes of one operation: they are all kept, or none is.
  //
  //   auto operation = store.transaction();   // or core::Prefs::transaction()
  //   store.setInt("Skip", skips - 1);
  //   store.setInt("Level", level + 1);
  //   // both land when `operation` goes out of scope
  //
  // Reads inside the scope see its writes. Scopes nest: an inner one joins
  // the outermost, and everything lands when the outermost ends. A scope left
  // by an exception rolls the whole operation back, outer scopes included
  // (even if the exception is caught between them), and that is logged. On
  // disk the operation is one SQLite transaction; a kill before it ends leaves
  // the store as it was before the operation began.
  [[nodiscard]] Transaction transaction();

  virtual std::int32_t getInt(std::string_view key) = 0;
  virtual void setInt(std::string_view key, std::int32_t value) = 0;
  virtual float getFloat(std::string_view key) = 0;
  virtual void setFloat(std::string_view key, float value) = 0;
  virtual std::string getString(std::string_view key) = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;

  // What a name holds, or nothing if it was never written (or what is stored
  // cannot be read, which is logged). For the simulator's report and tools
  // only; the game never tests for presence.
  virtual std::optional<PrefValue> stored(std::string_view key) = 0;

  // False while writes cannot reach lasting storage (they are kept in memory
  // and saved as soon as a later write can be). Cheap enough for every frame.
  virtual bool saving() const = 0;
  // Why not, in words for the player and the log; empty while saving().
  virtual std::string saveProblem() const = 0;

 protected:
  // The Transaction's two ends. endTransaction never throws: it runs in a
  // destructor, possibly while an exception unwinds.
  virtual void beginTransaction() = 0;
  virtual void endTransaction(bool keep) noexcept = 0;
  // For a store that wraps another and hands its operations on.
  static void beginTransactionOf(PreferenceStore& inner) { inner.beginTransaction(); }
  static void endTransactionOf(PreferenceStore& inner, bool keep) noexcept { inner.endTransaction(keep); }
};

class PreferenceStore::Transaction {
 public:
  explicit Transaction(PreferenceStore& store) : store_(store), exceptionsBefore_(std::uncaught_exceptions()) {
    store_.beginTransaction();
  }
  ~Transaction() { store_.endTransaction(std::uncaught_exceptions() <= exceptionsBefore_); }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

 private:
  PreferenceStore& store_;
  int exceptionsBefore_;
};

inline PreferenceStore::Transaction PreferenceStore::transaction() { return Transaction(*this); }

}  // namespace platform
