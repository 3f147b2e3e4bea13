// Where the game's files go, under each way the XDG variables can be set.
#include "services/DataPaths.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Sets or clears environment variables for one test and puts them back after.
class DataPaths : public testing::Test {
 protected:
  // All three are saved, whichever of them a test goes on to change.
  void SetUp() override {
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      // The value is copied, because a later setenv or unsetenv may overwrite what getenv
      // returned. Unset is kept apart from empty, since the two are put back differently.
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  // Runs after a failed assertion too, so a changed HOME does not reach the next test.
  void TearDown() override {
    for (const auto& [name, value] : saved_) set(name, value);
  }
  static void set(const char* name, const std::optional<std::string>& value) {
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }

  // A variable that a test sets must be in this list, or it is not put back.
  static constexpr const char* kVariables[] = {"XDG_DATA_HOME", "XDG_STATE_HOME", "HOME"};
  // The names are string literals and outlive the fixture, so pointers are enough.
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

struct FolderCase {
  const char* what;
  // Unset, empty and relative are three separate inputs with one result: the folder under HOME.
  std::optional<std::string> xdg;
  std::string expectedData;   // with XDG_DATA_HOME set to `xdg`
  std::string expectedState;  // with XDG_STATE_HOME set to `xdg`
};

TEST_F(DataPaths, FollowTheXdgVariablesAndFallBackToHome) {
  const FolderCase cases[] = {
      {"absolute", "/srv/xdg", "/srv/xdg/curbside", "/srv/xdg/curbside"},
      {"unset", std::nullopt, "/home/player/.local/share/curbside", "/home/player/.local/state/curbside"},
      {"empty", "", "/home/player/.local/share/curbside", "/home/player/.local/state/curbside"},
      {"relative", "rel/xdg", "/home/player/.local/share/curbside", "/home/player/.local/state/curbside"},
  };
  set("HOME", "/home/player");
  // One variable takes the value while the other is unset, then the reverse, so a folder that
  // followed the wrong variable would show.
  for (const FolderCase& c : cases) {
    set("XDG_DATA_HOME", c.xdg);
    set("XDG_STATE_HOME", std::nullopt);
    EXPECT_EQ(services::dataDirectory(), fs::path(c.expectedData)) << c.what;
    EXPECT_EQ(services::defaultPreferencesPath(), fs::path(c.expectedData) / "prefs.sqlite3") << c.what;
    EXPECT_EQ(services::stateDirectory(), fs::path("/home/player/.local/state/curbside")) << c.what;

    set("XDG_STATE_HOME", c.xdg);
    set("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(services::stateDirectory(), fs::path(c.expectedState)) << c.what;
    EXPECT_EQ(services::dataDirectory(), fs::path("/home/player/.local/share/curbside")) << c.what;
  }
}

TEST_F(DataPaths, WithoutHomeUseTheAccountsHomeFolder) {
  set("XDG_DATA_HOME", std::nullopt);
  set("HOME", std::nullopt);
  // The account database finds the home folder by user id, without any environment variable.
  const passwd* account = getpwuid(getuid());
  ASSERT_NE(account, nullptr);
  EXPECT_EQ(services::dataDirectory(), fs::path(account->pw_dir) / ".local/share/curbside");
}

}  // namespace
