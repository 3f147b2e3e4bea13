// The rules every preference store keeps, checked against each store, so the
// game reads and writes the same whether it runs on disk or in memory.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "services/MemoryPreferenceStore.h"
#include "services/SqlitePreferenceStore.h"
#include "support/StoreTestSupport.h"

namespace {

using testsupport::readAs;
using testsupport::writeValue;
using testsupport::zeroOf;

using platform::PreferenceStore;
using platform::PrefKind;
using platform::PrefValue;
using testing::HasSubstr;

// Each test body runs twice, once on a store in memory and once on one in an SQLite file. A maker
// type tells the fixture how to build its store, and the fixture builds a new one before each test
// and empties the captured log. Values go in and out through helpers that take the kind at run
// time. The captured errors then show whether the store stayed silent or complained about the
// right key.
struct MemoryStoreMaker {
  std::unique_ptr<PreferenceStore> make() { return std::make_unique<services::MemoryPreferenceStore>(); }
};

// The maker owns the folder, so the database file lasts as long as the maker does.
struct SqliteStoreMaker {
  testsupport::TempDir dir;
  std::unique_ptr<PreferenceStore> make() {
    return services::SqlitePreferenceStore::open(dir.path() / "prefs.sqlite3");
  }
};

// Gives the two runs readable names in the test output, in place of gtest's numbers.
struct MakerNames {
  template <typename T>
  static std::string GetName(int) {
    return std::is_same_v<T, MemoryStoreMaker> ? "Memory" : "Sqlite";
  }
};

// Floats compare by bit pattern: 0.1f must come back as exactly 0.1f, and
// -0.0f must not come back as 0.0f.
bool sameBits(const PrefValue& a, const PrefValue& b) {
  // The index is the kind, so an int 0 and a float 0 count as different values.
  if (a.index() != b.index()) return false;
  // The indexes are equal by now, so b holds a float as well and std::get cannot throw.
  if (const auto* fa = std::get_if<float>(&a))
    return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  return a == b;
}

// Used for failure messages. Strings are put in quotes, so that an empty one can be seen.
std::string describe(const PrefValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        // std::to_string does not take a string, so the branch has to be chosen at compile time.
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
          return "string \"" + v + "\"";
        else
          return std::to_string(v);
      },
      value);
}

// None of the samples is zero, so a value that survived can be told from the zero given for a
// wrong kind.
PrefValue sampleOf(PrefKind kind) {
  switch (kind) {
    case PrefKind::Int: return std::int32_t{45};
    case PrefKind::Float: return 0.75f;
    case PrefKind::String: return std::string("car9");
  }
  // Not reached for the three kinds above; it gives the function a result on every path.
  return {};
}

const PrefKind kKinds[] = {PrefKind::Int, PrefKind::Float, PrefKind::String};

template <typename Maker>
class PreferenceStoreBehaviour : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    engine::Log::clearCapture();
    store_ = maker_.make();
  }

  // Declared before the store, so the store is destroyed first, while the maker's folder is still
  // there.
  Maker maker_;
  std::unique_ptr<PreferenceStore> store_;
};

using StoreMakers = testing::Types<MemoryStoreMaker, SqliteStoreMaker>;
// A further store needs a maker in StoreMakers and a name of its own in MakerNames, which calls
// everything but the memory store Sqlite.
TYPED_TEST_SUITE(PreferenceStoreBehaviour, StoreMakers, MakerNames);

TYPED_TEST(PreferenceStoreBehaviour, KeysNeverWrittenReadZeroQuietly) {
  // The fixture is a template, so its members have to be reached through this.
  PreferenceStore& store = *this->store_;
  EXPECT_EQ(store.getInt("Level"), 0);
  // -0.0f equals 0.0f but has its sign bit set, so the bits are compared instead.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(store.getFloat("SVolume")), 0u) << "must be +0.0f";
  EXPECT_EQ(store.getString("Reward"), "");
  // getInt gives 0 both for an absent key and for a stored 0; stored tells the two apart.
  EXPECT_EQ(store.stored("Level"), std::nullopt);
  EXPECT_THAT(testsupport::capturedErrors(), testing::IsEmpty()) << "an absent key is not an error";
}

TYPED_TEST(PreferenceStoreBehaviour, ValuesComeBackExactly) {
  // The numbers include both ends of each range, both zeros, the smallest denormal and the
  // infinities. The string with a nul inside is given its length, 10, since it would otherwise
  // stop after three characters.
  const std::vector<PrefValue> values = {
      std::int32_t{0},
      std::int32_t{1},
      std::int32_t{-1},
      std::int32_t{45},
      std::numeric_limits<std::int32_t>::min(),
      std::numeric_limits<std::int32_t>::max(),
      0.0f,
      -0.0f,
      0.1f,
      0.0001f,
      255.0f,
      1.0f / 3.0f,
      std::numeric_limits<float>::denorm_min(),
      std::numeric_limits<float>::max(),
      -std::numeric_limits<float>::max(),
      std::numeric_limits<float>::infinity(),
      -std::numeric_limits<float>::infinity(),
      std::string(),
      std::string("plain"),
      std::string("it's"),
      std::string("say \"hi\""),
      std::string("'); DROP TABLE prefs; --"),
      std::string("?1 :key %s %n \\"),
      std::string("line\nbreak\ttab"),
      std::string("\xC3\xA9\xE6\xBC\xA2\xF0\x9F\x9A\x97"),
      std::string("nul\0inside", 10),
      std::string(10000, 'x'),
      // Not UTF-8 at all, kept as the bytes given: a stray continuation byte,
      // a cut sequence, an overlong slash, a lone surrogate, bytes never used.
      std::string("\x80"),
      std::string("car\xC3"),
      std::string("\xC0\xAF"),
      std::string("\xED\xA0\x80"),
      std::string("\xFF\xFE skip"),
  };
  PreferenceStore& store = *this->store_;
  // All written first, then all read: a write must not disturb another key.
  for (std::size_t i = 0; i < values.size(); ++i) writeValue(store, "value" + std::to_string(i), values[i]);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::string key = "value" + std::to_string(i);
    // Each value is read by the kind it was written as; any other kind would give zero and log an
    // error.
    const PrefKind kind = platform::prefKindOf(values[i]);
    EXPECT_TRUE(sameBits(readAs(store, key, kind), values[i])) << describe(values[i]);
    // stored is not told a kind, so this also checks that the store kept the right one.
    ASSERT_TRUE(store.stored(key).has_value()) << describe(values[i]);
    EXPECT_TRUE(sameBits(*store.stored(key), values[i])) << describe(values[i]);
  }
  EXPECT_THAT(testsupport::capturedErrors(), testing::IsEmpty());
}

TYPED_TEST(PreferenceStoreBehaviour, AnEmptyViewIsAnEmptyString) {
  // A default string_view has no characters behind it at all; it must still
  // be stored as "", as a key and as a value.
  PreferenceStore& store = *this->store_;
  store.setString("Reward", std::string_view());
  store.setInt(std::string_view(), 12);
  // getString would give the same for a missing key, so stored is asked whether the empty string
  // is really there.
  EXPECT_EQ(store.stored("Reward"), PrefValue(std::string()));
  EXPECT_EQ(store.getInt(""), 12);
  EXPECT_THAT(testsupport::capturedErrors(), testing::IsEmpty());
}

TYPED_TEST(PreferenceStoreBehaviour, UnusualKeysAreKeptApart) {
  // Wildcards and quotes would merge or break keys if keys reached SQL as text.
  const std::vector<std::string> keys = {"",        " ",        "with space",
                                         "quote'",  "double\"", "%",
                                         "_",       "Car%",     "x'); DROP TABLE prefs; --",
                                         "\xC3\xBC"};
  PreferenceStore& store = *this->store_;
  // Taken as a pattern, Car% would match this key too, so its value must come through the writes
  // below unchanged.
  store.setInt("Car6", -7);
  // Each key gets its own number, from 100 for the empty key through 107 for Car% to 109 for the
  // last, so two keys treated as one would lose a value.
  for (std::size_t i = 0; i < keys.size(); ++i) store.setInt(keys[i], static_cast<std::int32_t>(i + 100));
  for (std::size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(store.getInt(keys[i]), static_cast<std::int32_t>(i + 100)) << "key '" << keys[i] << "'";
  EXPECT_EQ(store.getInt("Car6"), -7);
  EXPECT_THAT(testsupport::capturedErrors(), testing::IsEmpty());
}

TYPED_TEST(PreferenceStoreBehaviour, KeysAreCaseSensitive) {
  // Each pair is written with two different kinds, so keys that were wrongly
  // treated as one would show up as a kind error.
  const std::pair<std::string, std::string> pairs[] = {
      {"Car6", "car6"}, {"Reward", "Rewards"}, {"gMusic", "GMusic"}, {"Level", "level"}, {"Time", "Time "}};
  PreferenceStore& store = *this->store_;
  for (const auto& [a, b] : pairs) {
    store.setString(a, "first " + a);
    // Asked before b is written: a store that ignored case would already find the string of Car6
    // under car6.
    EXPECT_EQ(store.stored(b), std::nullopt) << b;
    store.setInt(b, 1);
  }
  for (const auto& [a, b] : pairs) {
    EXPECT_EQ(store.getString(a), "first " + a);
    EXPECT_EQ(store.getInt(b), 1) << b;
  }
  EXPECT_THAT(testsupport::capturedErrors(), testing::IsEmpty());
}

TYPED_TEST(PreferenceStoreBehaviour, OverwritingKeepsTheLatestValue) {
  PreferenceStore& store = *this->store_;
  // Only the last of each run may remain: -20, 0.0f and skip. The ints go up and then down, so a
  // store that kept the first or the largest would fail.
  for (std::int32_t cash : {500, 1499, 0, -20}) store.setInt("Currency", cash);
  for (float volume : {1.0f, 0.25f, 0.0f}) store.setFloat("SVolume", volume);
  for (const char* token : {"car9", "", "skip"}) store.setString("Reward", token);
  EXPECT_EQ(store.getInt("Currency"), -20);
  EXPECT_EQ(store.getFloat("SVolume"), 0.0f);
  EXPECT_EQ(store.getString("Reward"), "skip");
  EXPECT_THAT(testsupport::capturedErrors(), testing::IsEmpty());
}

TYPED_TEST(PreferenceStoreBehaviour, ReadingAnotherKindLogsAndGivesZero) {
  PreferenceStore& store = *this->store_;
  for (PrefKind held : kKinds) {
    for (PrefKind asked : kKinds) {
      // Three kinds give nine pairs, and the six whose kinds differ are tried.
      if (held == asked) continue;
      // Each pair has a key of its own, so no kind left by an earlier pair stands in its way.
      const std::string key =
          "held-" + std::string(platform::prefKindName(held)) + "-asked-" + std::string(platform::prefKindName(asked));
      writeValue(store, key, sampleOf(held));
      // Emptied after the write, so the one error expected below comes from the read.
      engine::Log::clearCapture();

      EXPECT_TRUE(sameBits(readAs(store, key, asked), zeroOf(asked))) << key;
      EXPECT_THAT(testsupport::capturedErrors(), testing::ElementsAre(HasSubstr("'" + key + "'"))) << key;
      // The refused read must not convert or remove the value, so it is read once more by its own
      // kind.
      EXPECT_TRUE(sameBits(readAs(store, key, held), sampleOf(held))) << key << ": the value itself is intact";
    }
  }
}

TYPED_TEST(PreferenceStoreBehaviour, WritingAnotherKindLogsAndKeepsTheStoredValue) {
  PreferenceStore& store = *this->store_;
  for (PrefKind held : kKinds) {
    for (PrefKind written : kKinds) {
      if (held == written) continue;
      const std::string key = "held-" + std::string(platform::prefKindName(held)) + "-written-" +
                              std::string(platform::prefKindName(written));
      writeValue(store, key, sampleOf(held));
      engine::Log::clearCapture();

      // The first value settles the kind of a key; a later write of another kind is turned away,
      // not converted.
      writeValue(store, key, sampleOf(written));
      EXPECT_THAT(testsupport::capturedErrors(), testing::ElementsAre(HasSubstr("'" + key + "'"))) << key;
      ASSERT_TRUE(store.stored(key).has_value()) << key;
      EXPECT_TRUE(sameBits(*store.stored(key), sampleOf(held))) << key << " lost its value";
    }
  }
}

TYPED_TEST(PreferenceStoreBehaviour, AnOperationsWritesAreSeenInsideItAndLandTogether) {
  PreferenceStore& store = *this->store_;
  store.setInt("Skip", 2);
  {
    // The operation lasts as long as this variable, so the braces decide which writes belong to
    // it.
    auto operation = store.transaction();
    store.setInt("Skip", 1);
    {
      auto inner = store.transaction();  // an operation that calls another joins it
      store.setInt("Level", 13);
    }
    // The inner scope has ended but the outer one has not, and both writes can already be read.
    EXPECT_EQ(store.getInt("Skip"), 1);
    EXPECT_EQ(store.getInt("Level"), 13);
  }
  EXPECT_EQ(store.getInt("Skip"), 1);
  EXPECT_EQ(store.getInt("Level"), 13);
  EXPECT_THAT(testsupport::capturedErrors(), testing::IsEmpty());
}

TYPED_TEST(PreferenceStoreBehaviour, AnOperationLeftByAnExceptionKeepsNoneOfItsWrites) {
  // Where the exception is caught: outside every scope, or between the inner
  // scope and the outer one, which then ends normally.
  for (const bool caughtInside : {false, true}) {
    SCOPED_TRACE(caughtInside ? "caught between the scopes" : "caught outside");
    PreferenceStore& store = *this->store_;
    // Set anew in each round, because both rounds use the same store.
    store.setInt("Skip", 2);
    store.setInt("Level", 12);
    engine::Log::clearCapture();
    try {
      auto operation = store.transaction();
      store.setInt("Skip", 1);
      try {
        auto inner = store.transaction();
        store.setInt("Level", 13);
        throw std::runtime_error("the operation broke off");
      } catch (const std::runtime_error&) {
        // In the first round the exception goes on through the outer scope as well. In the second
        // it stops here, and the outer scope runs to its normal end.
        if (!caughtInside) throw;
      }
      // Reached only in the second round, and dropped with the rest: once an inner scope has
      // failed the whole operation is lost, including writes made afterwards.
      store.setInt("LevelPassed", 12);
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(store.getInt("Skip"), 2);
    EXPECT_EQ(store.getInt("Level"), 12);
    EXPECT_EQ(store.stored("LevelPassed"), std::nullopt);
    // One error for the whole operation, although the exception may pass through two scopes.
    EXPECT_THAT(testsupport::capturedErrors(), testing::ElementsAre(HasSubstr("none of its writes")));
  }
}

TYPED_TEST(PreferenceStoreBehaviour, NotANumberIsRefusedAndTheStoredValueKept) {
  PreferenceStore& store = *this->store_;
  store.setFloat("GVolume", 0.5f);
  // SQLite turns a NaN into NULL, and a NaN does not even equal itself, so it could not come back
  // as the value written.
  store.setFloat("GVolume", std::numeric_limits<float>::quiet_NaN());
  // The refusal must also leave a key without a value absent, not create it with zero.
  store.setFloat("FXVolume", std::nanf(""));
  EXPECT_THAT(testsupport::capturedErrors(), testing::ElementsAre(HasSubstr("'GVolume'"), HasSubstr("'FXVolume'")));
  EXPECT_EQ(store.getFloat("GVolume"), 0.5f);
  EXPECT_EQ(store.stored("FXVolume"), std::nullopt);
}

}  // namespace
