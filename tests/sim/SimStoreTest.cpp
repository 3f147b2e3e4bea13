// The simulator on a store it cannot save to, and on a path that is no store:
// the run goes on with the values in memory and says why on stderr, or it is
// refused by name with nothing moved.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "services/SqlitePreferenceStore.h"
#include "support/RunProgram.h"
#include "support/StoreTestSupport.h"

namespace {

using testing::HasSubstr;

std::string simCommand(const std::string& args) { return std::string(CURBSIDE_SIM_PATH) + " " + args; }

TEST(SimStore, AStoreAnotherProgramHoldsRunsOnInMemoryAndSaysWhy) {
  testsupport::TempDir dir;
  const auto file = dir.path() / "prefs.sqlite3";
  services::SqlitePreferenceStore::open(file)->setInt("Currency", 1200);
  // Another program in the middle of a change holds the write lock for the
  // whole run; every write the run makes waits and then gives up.
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  const auto r = testing_support::runCommand(
      simCommand("run --prefs " + file.string() + " --set Rewards=1 --set Skip=3 --frames 1"));
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);

  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("Progress cannot be saved"));
  EXPECT_THAT(r.err, HasSubstr("locked"));
  const auto report = nlohmann::json::parse(r.out);
  EXPECT_EQ(report["prefs"]["Currency"], 1200) << "what the file holds is read";
  EXPECT_EQ(report["prefs"]["Skip"], 3) << "what the run wrote is kept in memory";
  EXPECT_EQ(services::SqlitePreferenceStore::open(file)->getInt("Skip"), 0) << "and did not reach the file";
}

TEST(SimStore, TheDataFolderGivenAsTheStoreIsRefusedAndLeftAlone) {
  testsupport::TempDir dir;
  const auto data = dir.path() / "curbside";
  services::SqlitePreferenceStore::open(data / "prefs.sqlite3")->setInt("Currency", 1200);
  const auto r = testing_support::runCommand(simCommand("run --prefs " + data.string() + " --frames 1"));
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr(data.string()));
  EXPECT_THAT(r.err, HasSubstr("a folder"));
  EXPECT_THAT(testsupport::namesIn(dir.path()), testing::ElementsAre("curbside"));
  EXPECT_EQ(services::SqlitePreferenceStore::open(data / "prefs.sqlite3")->getInt("Currency"), 1200);
}

}  // namespace
