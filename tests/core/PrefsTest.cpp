// Typed access: each key reaches the store under its own name and kind, and a
// value of another kind does not compile.
#include "core/Prefs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "services/MemoryPreferenceStore.h"

namespace {

using core::FloatKey;
using core::IntKey;
using core::Prefs;
using core::StringKey;
namespace keys = core::keys;

// Settles at compile time which value types Prefs::set accepts for each kind of key, then checks
// at run time that values pass between Prefs and its store unchanged. The concept turns the
// question whether a call compiles into a bool, so refusals can be asserted as well as
// acceptances, and a breach stops the build before a test runs. The run-time tests write on one
// side and look on the other, and the last one covers addWithinLimits, which needs no store.
template <typename Key, typename Value>
concept Settable = requires(Prefs& prefs, Key key, Value value) {
  prefs.set(key, value);
};

static_assert(Settable<IntKey, std::int32_t>);
static_assert(!Settable<IntKey, float>, "2.5f would be truncated into an int key");
static_assert(!Settable<IntKey, double>);
// A bool turns into an int without any narrowing, so a check for narrowing alone would let it
// through.
static_assert(!Settable<IntKey, bool>);
static_assert(!Settable<IntKey, std::int64_t>, "would be narrowed");
static_assert(!Settable<IntKey, const char*>);
static_assert(Settable<FloatKey, float>);
// An int converts to float silently and can lose digits, as 16777217 does, so the refusal has to
// go by type.
static_assert(!Settable<FloatKey, std::int32_t>);
static_assert(!Settable<FloatKey, double>);
static_assert(!Settable<FloatKey, std::string>);
static_assert(Settable<StringKey, const char*>);
static_assert(Settable<StringKey, std::string>);
static_assert(Settable<StringKey, std::string_view>);
static_assert(!Settable<StringKey, std::int32_t>);
static_assert(!Settable<StringKey, float>);
// Asking through a const Prefs also proves that reading needs no write access to it.
static_assert(std::is_same_v<decltype(std::declval<const Prefs&>().get(keys::Level)), std::int32_t>);
static_assert(std::is_same_v<decltype(std::declval<const Prefs&>().get(keys::SVolume)), float>);
static_assert(std::is_same_v<decltype(std::declval<const Prefs&>().get(keys::Reward)), std::string>);
static_assert(!std::is_convertible_v<FloatKey, IntKey> && !std::is_convertible_v<IntKey, StringKey>);

TEST(Prefs, WritesLandUnderTheKeysNameAndKind) {
  services::MemoryPreferenceStore store;
  Prefs prefs(store);
  prefs.set(keys::Level, 12);
  prefs.set(keys::SVolume, 0.25f);
  prefs.set(keys::Reward, "car9");
  prefs.set(keys::Rewards, 1);
  EXPECT_EQ(store.stored("Level"), platform::PrefValue(std::int32_t{12}));
  EXPECT_EQ(store.stored("SVolume"), platform::PrefValue(0.25f));
  EXPECT_EQ(store.stored("Reward"), platform::PrefValue(std::string("car9")));
  EXPECT_EQ(store.stored("Rewards"), platform::PrefValue(std::int32_t{1}));
  // Prefs works on the caller's store and not on a copy, which is why the writes above can be seen
  // in it.
  EXPECT_EQ(&prefs.store(), &store);
}

TEST(Prefs, ReadsWhatTheStoreHolds) {
  services::MemoryPreferenceStore store;
  store.setInt("Currency", 1499);
  store.setFloat("Wait", 30.0f);
  store.setString("Time", "2026-12-23T04:15:02Z");
  const Prefs prefs(store);
  EXPECT_EQ(prefs.get(keys::Currency), 1499);
  EXPECT_EQ(prefs.get(keys::Wait), 30.0f);
  EXPECT_EQ(prefs.get(keys::Time), "2026-12-23T04:15:02Z");
  // Skip was never written, and an absent int reads as 0.
  EXPECT_EQ(prefs.get(keys::Skip), 0);
}

TEST(Prefs, CountsAddUpToTheLimitAndStopThere) {
  constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t least = std::numeric_limits<std::int32_t>::min();
  // 2147483000 + 999 would be 2147483999, which is 352 past the highest value, so the sum stops at
  // 2147483647. Numbers of opposite sign cannot overflow, so most + least is plainly -1.
  const struct {
    std::int32_t a, b, sum;
  } cases[] = {
      {1200, 700, 1900},  {-5, 3, -2},        {most - 1, 1, most},    {2'147'483'000, 999, most}, {most, 1, most},
      {most, most, most}, {least, -1, least}, {least + 1, -1, least}, {most, least, -1},          {0, least, least},
  };
  for (const auto& c : cases) EXPECT_EQ(core::addWithinLimits(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

}  // namespace
