// scripts/check-layering, which the suite runs on src/: each layer may include
// only the layers below it, and only the engine and the services may name the
// platform's libraries. A small tree of one file per case shows each rule.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/RunProgram.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

const std::string kScript = std::string(CURBSIDE_SOURCE_ASSETS) + "/../scripts/check-layering";

struct IncludeCase {
  const char* layer;
  const char* include;
  bool allowed;
};

class Layering : public testing::TestWithParam<IncludeCase> {
 protected:
  Layering() : root(fs::temp_directory_path() / ("curbside-layering-" + std::to_string(::getpid()))) {
    fs::remove_all(root);
  }
  ~Layering() override { fs::remove_all(root); }
  fs::path root;
};

TEST_P(Layering, AnIncludeIsAllowedOnlyFromAboveOrWithinItsLayer) {
  const IncludeCase& c = GetParam();
  fs::create_directories(root / "src" / c.layer);
  std::ofstream(root / "src" / c.layer / "File.cpp") << "#include " << c.include << "\n";
  const testing_support::ProgramResult r = testing_support::runCommand(kScript + " " + (root / "src").string());
  EXPECT_EQ(r.status, c.allowed ? 0 : 1) << r.out;
  if (!c.allowed) {
    EXPECT_THAT(r.out, HasSubstr(std::string("src/") + c.layer + "/File.cpp:1:"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Layering,
    testing::Values(IncludeCase{"engine", "\"engine/World.h\"", true},
                    IncludeCase{"engine", "\"level/GameManager.h\"", false},
                    IncludeCase{"engine", "\"core/Prefs.h\"", false},
                    IncludeCase{"engine", "<SDL.h>", true},
                    IncludeCase{"platform", "\"services/DataPaths.h\"", false},
                    IncludeCase{"services", "\"platform/PreferenceStore.h\"", true},
                    IncludeCase{"services", "\"scenes/GameScenes.h\"", false},
                    IncludeCase{"services", "<sqlite3.h>", true},
                    IncludeCase{"level", "\"ads/AdsController.h\"", true},
                    IncludeCase{"level", "\"scenes/LevelScene.h\"", false},
                    IncludeCase{"level", "\"services/XdgBrowser.h\"", false},
                    IncludeCase{"level", "<btBulletDynamicsCommon.h>", false},
                    IncludeCase{"presentation", "<SDL2/SDL.h>", false},
                    IncludeCase{"core", "\"sim/Report.h\"", false},
                    IncludeCase{"scenes", "\"level/GameManager.h\"", true},
                    IncludeCase{"scenes", "\"services/AnalyticsLog.h\"", false},
                    IncludeCase{"scenes", "<sqlite3.h>", false},
                    IncludeCase{"sim", "\"services/SqlitePreferenceStore.h\"", true},
                    IncludeCase{"app", "\"sim/SimMain.h\"", true}),
    [](const testing::TestParamInfo<IncludeCase>& caseInfo) {
      std::string name = std::string(caseInfo.param.layer) + "_";
      for (const char* p = caseInfo.param.include; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      return name;
    });

}  // namespace
