// scripts/check-layering, which the build and the suite run on src/: each
// layer may include only the layers below it, only the engine and the
// services may name the platform's libraries, and only the engine reads its
// own engine/internal/ headers, where every engine header that names one of
// those libraries lives. A small tree of one file per case shows each rule.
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
  const char* file;  // under src/
  const char* include;
  bool allowed;
  const char* says = "";  // a refusal's reason, in part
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
  const fs::path file = root / "src" / c.file;
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "#include " << c.include << "\n";
  const testing_support::ProgramResult r = testing_support::runCommand(kScript + " " + (root / "src").string());
  EXPECT_EQ(r.status, c.allowed ? 0 : 1) << r.out;
  if (!c.allowed) {
    EXPECT_THAT(r.out, HasSubstr(std::string("src/") + c.file + ":1:"));
    EXPECT_THAT(r.out, HasSubstr(c.says));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Layering,
    testing::Values(IncludeCase{"engine/File.cpp", "\"engine/World.h\"", true},
                    IncludeCase{"engine/File.cpp", "\"level/GameManager.h\"", false, "may include only engine"},
                    IncludeCase{"engine/File.cpp", "\"core/Prefs.h\"", false},
                    IncludeCase{"engine/File.cpp", "\"host/GameHost.h\"", false},
                    IncludeCase{"engine/File.cpp", "<SDL.h>", true},
                    IncludeCase{"platform/File.cpp", "\"services/DataPaths.h\"", false},
                    IncludeCase{"services/File.cpp", "\"platform/PreferenceStore.h\"", true},
                    IncludeCase{"services/File.cpp", "\"scenes/GameScenes.h\"", false},
                    IncludeCase{"services/File.cpp", "<sqlite3.h>", true},
                    IncludeCase{"level/File.cpp", "\"ads/AdsController.h\"", true},
                    IncludeCase{"level/File.cpp", "\"scenes/LevelScene.h\"", false},
                    IncludeCase{"level/File.cpp", "\"services/XdgBrowser.h\"", false},
                    IncludeCase{"level/File.cpp", "\"host/GameHost.h\"", false},
                    IncludeCase{"level/File.cpp", "<btBulletDynamicsCommon.h>", false,
                                "may include a platform library"},
                    IncludeCase{"presentation/File.cpp", "<SDL2/SDL.h>", false},
                    IncludeCase{"core/File.cpp", "\"sim/Report.h\"", false},
                    IncludeCase{"scenes/File.cpp", "\"level/GameManager.h\"", true},
                    IncludeCase{"scenes/File.cpp", "\"services/AnalyticsLog.h\"", false},
                    IncludeCase{"scenes/File.cpp", "\"host/GameHost.h\"", false},
                    IncludeCase{"scenes/File.cpp", "<sqlite3.h>", false},
                    // The host owns the scenes and the services, and is owned by the front ends.
                    IncludeCase{"host/File.cpp", "\"scenes/GameScenes.h\"", true},
                    IncludeCase{"host/File.cpp", "\"services/SqlitePreferenceStore.h\"", true},
                    IncludeCase{"host/File.cpp", "\"level/GameManager.h\"", true},
                    IncludeCase{"host/File.h", "\"sim/SimMain.h\"", false, "src/host may include only host scenes"},
                    IncludeCase{"host/File.cpp", "<sqlite3.h>", false, "may include a platform library"},
                    IncludeCase{"sim/File.cpp", "\"services/SqlitePreferenceStore.h\"", true},
                    IncludeCase{"sim/File.cpp", "\"host/GameHost.h\"", true},
                    IncludeCase{"app/File.cpp", "\"sim/SimMain.h\"", true},
                    // The engine's headers that name its libraries are its own.
                    IncludeCase{"engine/physics/File.cpp", "\"engine/internal/physics/BulletConvert.h\"", true},
                    IncludeCase{"engine/internal/render/File.h", "<epoxy/gl.h>", true},
                    IncludeCase{"engine/render/File.h", "<epoxy/gl.h>", false, "belongs in src/engine/internal/"},
                    IncludeCase{"engine/window/File.h", "<SDL.h>", false, "belongs in src/engine/internal/"},
                    IncludeCase{"engine/window/File.cpp", "<SDL.h>", true},
                    IncludeCase{"level/File.cpp", "\"engine/internal/physics/BulletConvert.h\"", false,
                                "engine/internal/ is the engine's own"},
                    IncludeCase{"scenes/File.h", "\"engine/internal/window/InputMapping.h\"", false,
                                "engine/internal/ is the engine's own"},
                    IncludeCase{"sim/File.cpp", "\"engine/internal/render/GlShader.h\"", false,
                                "engine/internal/ is the engine's own"}),
    [](const testing::TestParamInfo<IncludeCase>& caseInfo) {
      std::string name;
      for (const char* part : {caseInfo.param.file, "_", caseInfo.param.include})
        for (const char* p = part; *p; ++p)
          if (std::isalnum(static_cast<unsigned char>(*p)) || *p == '_') name += *p;
      return name;
    });

// A layer still to be written (no folder yet, or an empty one) is no error,
// and the rules still hold for the folders that are there.
TEST(LayeringTree, AMissingOrEmptyLayerIsNoErrorAndTheOthersAreStillChecked) {
  const fs::path root = fs::temp_directory_path() / ("curbside-layering-tree-" + std::to_string(::getpid()));
  fs::remove_all(root);
  const auto check = [&root] { return testing_support::runCommand(kScript + " " + (root / "src").string()); };
  fs::create_directories(root / "src" / "engine");
  std::ofstream(root / "src" / "engine" / "World.cpp") << "#include \"engine/World.h\"\n";
  EXPECT_EQ(check().status, 0) << check().out;
  fs::create_directories(root / "src" / "host");
  EXPECT_EQ(check().status, 0) << check().out;
  std::ofstream(root / "src" / "engine" / "Bad.cpp") << "#include \"host/GameHost.h\"\n";
  const testing_support::ProgramResult r = check();
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.out, HasSubstr("src/engine/Bad.cpp:1:"));
  fs::remove_all(root);
}

}  // namespace
