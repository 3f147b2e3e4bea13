// A catalogued name whose row holds another kind (an older build's float
// Currency, a tool's text): read as the catalogue's kind where the value
// converts exactly, else as absent with one log line; the next write replaces
// the row, so a won level's cash is never refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/PreferenceKeys.h"
#include "engine/Log.h"
#include "services/MemoryPreferenceStore.h"
#include "services/SqlitePreferenceStore.h"
#include "support/StoreTestSupport.h"

namespace {

using testsupport::readAs;
using testsupport::writeValue;
using testsupport::zeroOf;

namespace fs = std::filesystem;
using platform::PrefKind;
using platform::PrefValue;
using services::SqlitePreferenceStore;
using testing::ElementsAre;
using testing::HasSubstr;
using testsupport::capturedErrors;

// Each case plants one row by raw SQL in a fresh store file, reopens the store with the catalogue,
// and compares the typed read and stored() with the expected value. It then writes a value of the
// catalogue's kind and reopens once more, to show that the file itself was changed. The log
// capture is shared by all these steps, so where it is cleared decides which step an error line is
// charged to.
struct RowCase {
  const char* name;
  const char* key;                 // catalogued: Currency int, SVolume float, Reward string
  int kind;                        // the kind column: 0 int, 1 float, 2 string
  const char* value;               // SQL literal
  std::optional<PrefValue> reads;  // nothing: absent
};

// The numbers sit on the edges of exact conversion: 2147483648 is one past the largest 32-bit int,
// and 16777217 is 2^24 + 1, which a float would round to 16777216. In int_row_holding_text the
// kind column and the value itself disagree.
const RowCase kRows[] = {
    {"float_cash_whole", "Currency", 1, "1500.0", std::int32_t{1500}},
    {"float_cash_negative_whole", "Currency", 1, "-2147483648.0", std::int32_t{-2147483647 - 1}},
    {"float_cash_with_a_fraction", "Currency", 1, "1500.5", std::nullopt},
    {"float_cash_beyond_32_bits", "Currency", 1, "2147483648.0", std::nullopt},
    {"text_cash_a_number", "Currency", 2, "'1500'", std::int32_t{1500}},
    {"text_cash_not_only_a_number", "Currency", 2, "'1500 coins'", std::nullopt},
    {"text_cash_beyond_32_bits", "Currency", 2, "'99999999999'", std::nullopt},
    {"int_row_holding_text", "Currency", 0, "'twelve'", std::nullopt},
    {"int_volume_exact", "SVolume", 0, "1", 1.0f},
    {"int_volume_no_float_holds", "SVolume", 0, "16777217", std::nullopt},
    {"text_volume_a_number", "SVolume", 2, "'0.5'", 0.5f},
    {"text_volume_not_a_number", "SVolume", 2, "'loud'", std::nullopt},
    {"int_token", "Reward", 0, "7", std::string("7")},
    {"float_token", "Reward", 1, "2.5", std::string("2.5")},
};

void PrintTo(const RowCase& c, std::ostream* out) { *out << c.name; }

// The result is dereferenced unchecked, so each key in kRows must be catalogued.
PrefKind catalogued(const RowCase& c) { return *core::catalogueKind(c.key); }

// A value of the key's kind that no case stores, to write over the row.
PrefValue freshOf(PrefKind kind) {
  // If this matched the planted value, the check after the last reopen would pass even with the
  // write lost.
  switch (kind) {
    case PrefKind::Int: return std::int32_t{2600};
    case PrefKind::Float: return 0.25f;
    case PrefKind::String: return std::string("double");
  }
  return {};
}

class WrongKindRow : public testing::TestWithParam<RowCase> {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    // Lines left by an earlier test in the same process would otherwise count in the exact matches
    // below.
    engine::Log::clearCapture();
  }
  fs::path file() const { return dir_.path() / "prefs.sqlite3"; }
  std::unique_ptr<SqlitePreferenceStore> open() {
    return SqlitePreferenceStore::open(file(), {.catalogue = core::catalogueKind});
  }

  // Outlives the stores local to a test body, so they close before the folder is removed.
  testsupport::TempDir dir_;
};

TEST_P(WrongKindRow, ReadsAsTheCatalogueKindOrAbsentAndTheNextWriteReplacesIt) {
  const RowCase& c = GetParam();
  const PrefKind kind = catalogued(c);
  // Opening and closing once creates the file and its prefs table, which the INSERT needs.
  open().reset();
  testsupport::runSql(file(), std::string("INSERT INTO prefs (key, kind, value) VALUES ('") + c.key + "', " +
                                  std::to_string(c.kind) + ", " + c.value + ")");
  auto store = open();

  // The second pass shows that repeated reads give the same answer and still log only one line.
  for (int read = 0; read < 2; ++read) {
    EXPECT_EQ(readAs(*store, c.key, kind), c.reads.value_or(zeroOf(kind))) << "read " << read;
    EXPECT_EQ(store->stored(c.key), c.reads);
  }
  if (c.reads)
    EXPECT_THAT(capturedErrors(), testing::IsEmpty()) << "a value that converts exactly is simply read";
  else
    EXPECT_THAT(capturedErrors(), ElementsAre(HasSubstr(std::string("'") + c.key + "'"))) << "one line";

  // Drops the line an absent case has just logged, which would fail the next check.
  engine::Log::clearCapture();
  writeValue(*store, c.key, freshOf(kind));
  EXPECT_THAT(capturedErrors(), testing::IsEmpty()) << "a write never fails because of what the file held";
  // Closed first, so the value below must come from the file.
  store.reset();
  EXPECT_EQ(open()->stored(c.key), freshOf(kind));
  EXPECT_THAT(capturedErrors(), testing::IsEmpty()) << "the row now holds the catalogue's kind";
}

INSTANTIATE_TEST_SUITE_P(Cases, WrongKindRow, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<RowCase>& caseInfo) { return caseInfo.param.name; });

// Runs without a parameter, so GetParam() must not be called here.
TEST_F(WrongKindRow, AWriteOfAnotherKindThanTheCataloguesIsRefusedByEitherStore) {
  services::MemoryPreferenceStore memory(core::catalogueKind);
  auto disk = open();
  for (platform::PreferenceStore* store :
       {static_cast<platform::PreferenceStore*>(&memory), static_cast<platform::PreferenceStore*>(disk.get())}) {
    engine::Log::clearCapture();
    store->setInt("Currency", 1200);
    store->setFloat("Currency", 1.5f);
    // SVolume has no row yet, so the refusal can only come from the catalogue, not from a stored
    // kind.
    store->setString("SVolume", "loud");  // before any write of its own kind, too
    EXPECT_THAT(capturedErrors(), ElementsAre(HasSubstr("'Currency'"), HasSubstr("'SVolume'")));
    // The refused float left the earlier 1200 in place.
    EXPECT_EQ(store->getInt("Currency"), 1200);
    EXPECT_EQ(store->stored("SVolume"), std::nullopt);
  }
}

}  // namespace
