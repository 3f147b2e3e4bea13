// The assets folder is found from any working directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/Assets.h"
#include "engine/Log.h"

namespace {

// Looks for the assets folder from the temporary directory, then with CURBSIDE_ASSETS naming first
// a real folder and then a missing one. WorkingDirectory changes the current directory of the
// whole process, and its destructor puts the old one back even when an ASSERT leaves the test
// early.
struct WorkingDirectory {
  explicit WorkingDirectory(const std::filesystem::path& to) : before(std::filesystem::current_path()) {
    std::filesystem::current_path(to);
  }
  ~WorkingDirectory() { std::filesystem::current_path(before); }
  std::filesystem::path before;
};

TEST(Assets, FoundFromAnotherWorkingDirectoryAndOverriddenByTheEnvironment) {
  engine::Log::setEcho(false);
  WorkingDirectory elsewhere(std::filesystem::temp_directory_path());
  const auto found = engine::findAssetsDirectory();
  ASSERT_TRUE(found);
  EXPECT_TRUE(std::filesystem::exists(*found / "README.md"));

  const std::filesystem::path other = std::filesystem::temp_directory_path() / "curbside-assets-test";
  std::filesystem::create_directories(other);
  ::setenv("CURBSIDE_ASSETS", other.c_str(), 1);
  // The result comes back with links resolved, so the expected path is resolved too, in case the
  // temporary directory is itself a link.
  EXPECT_EQ(engine::findAssetsDirectory(), std::filesystem::weakly_canonical(other));
  ::setenv("CURBSIDE_ASSETS", (other / "missing").c_str(), 1);
  EXPECT_EQ(engine::findAssetsDirectory(), found) << "a setting that names no folder falls through";
  ::unsetenv("CURBSIDE_ASSETS");
  std::filesystem::remove_all(other);
}

}  // namespace
