// The level scene as the game builds it: the chosen level from its file (the
// others only their places), made real by start-up with the chosen car, the
// camera behind the car, the heads-up display filled; and a missing or bad
// file, or a stored choice that names nothing, refused before a broken level
// starts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/Assets.h"
#include "engine/vehicle/ChaseCamera.h"
#include "level/GameManager.h"
#include "level/LevelFile.h"
#include "presentation/UIAnimatorGame.h"
#include "scenes/CarFleet.h"
#include "scenes/LevelScene.h"
#include "support/WorldFixture.h"

namespace {

using level::GameManager;
using testing::HasSubstr;

class LevelScene : public testing_support::WorldFixture {
 protected:
  void start(int level, int car, const std::filesystem::path& folder = engine::assetPath("levels")) {
    core::Prefs(prefs).set(core::keys::Level, level);
    core::Prefs(prefs).set(core::keys::PlayerCar, car);
    build([folder](engine::World& w) { scenes::buildLevelSceneFrom(w, folder); });
  }
  GameManager& manager() { return *world.findFirst<GameManager>(); }

  host::GameSystems& runtime = gameHost.addGameSystems();
};

// A folder holding only the given levels' files, copied from the game's.
class LevelFolder {
 public:
  explicit LevelFolder(std::initializer_list<int> levels) {
    for (int n : levels)
      std::filesystem::copy_file(engine::assetPath("levels") / level::levelFileName(n), path / level::levelFileName(n));
  }
  ~LevelFolder() { std::filesystem::remove_all(path); }
  void write(int level, const std::string& text) const { std::ofstream(path / level::levelFileName(level)) << text; }

  const std::filesystem::path path = [] {
    auto p = std::filesystem::temp_directory_path() / ("curbside-levels-" + std::to_string(::getpid()) + "-" +
                                                       testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(p);
    return p;
  }();
};

class EveryStart : public LevelScene, public testing::WithParamInterface<int> {};

// Levels 1 to 10 start with every car, each later level with the longest car
// (the route tests drive every level with every car). The scene is loaded
// again for each car, as a restart does.
TEST_P(EveryStart, PutsTheCarOnTheStartPointWithTheCameraBehindIt) {
  const int levelNumber = GetParam();
  const int cars = static_cast<int>(scenes::fleetCars().size());
  std::vector<int> carsToStart;
  for (int car = levelNumber <= 10 ? 0 : cars - 1; car < cars; ++car) carsToStart.push_back(car);
  for (std::size_t i = 0; i < carsToStart.size(); ++i) {
    const int carIndex = carsToStart[i];
    SCOPED_TRACE("car " + std::to_string(carIndex));
    if (i == 0) {
      start(levelNumber, carIndex);
    } else {
      core::Prefs(prefs).set(core::keys::PlayerCar, carIndex);
      world.loadSceneNow(0);
    }
    step(2);
    GameManager& gm = manager();
    engine::Object& car = *gm.playerCars[carIndex].get();
    const engine::Object& startPoint = *gm.level_startPoints[levelNumber - 1].get();
    EXPECT_TRUE(car.activeInHierarchy());
    EXPECT_EQ(car.name(), scenes::fleetCars()[carIndex].name) << "cars in garage order";
    EXPECT_LT(glm::distance(car.transform().position(), startPoint.transform().position()), 0.05f);
    EXPECT_GT(glm::dot(car.transform().forward(), startPoint.transform().forward()), 0.999f);
    for (int n = 1; n <= level::kLevelCount; ++n)
      EXPECT_EQ(gm.levels[n - 1]->activeInHierarchy(), n == levelNumber) << "level " << n;

    const engine::Object& camera = *world.findWithTag("MainCamera");
    EXPECT_EQ(camera.getComponent<engine::vehicle::ChaseCamera>()->target(), &car);
    const engine::Vec3 fromCar = camera.transform().position() - car.transform().position();
    // Behind the car (a wall close behind the start draws the camera in).
    EXPECT_LT(glm::dot(fromCar, car.transform().forward()), -1.5f) << "behind the car";
    EXPECT_GT(fromCar.y, 1.0f) << "above it";
    EXPECT_GT(glm::dot(camera.transform().forward(), -glm::normalize(fromCar)), 0.9f) << "looking at it";
  }
}
INSTANTIATE_TEST_SUITE_P(, EveryStart, testing::ValuesIn(level::existingLevels(engine::assetPath("levels"))),
                         [](const auto& caseInfo) { return "Level" + std::to_string(caseInfo.param); });

TEST_F(LevelScene, HoldsEveryLevelAndFillsTheHeadsUpDisplay) {
  core::Prefs(prefs).set(core::keys::Currency, 1250);
  core::Prefs(prefs).set(core::keys::Skip, 2);
  start(1, 0);
  step();
  GameManager& gm = manager();
  EXPECT_EQ(gm.levels.size(), 45u);
  EXPECT_EQ(gm.level_startPoints.size(), 45u);
  EXPECT_EQ(gm.playerCars.size(), scenes::fleetCars().size());
  EXPECT_EQ(gm.levels[6]->name(), "Level07");
  EXPECT_EQ(gm.levelIndicator->text, "1");
  EXPECT_EQ(gm.chanceIndicator->text, "1");
  EXPECT_EQ(gm.skipIndicator->text, "2");
  EXPECT_EQ(gm.upperBandCurrency->text, "1250");
  ASSERT_NE(presentation::UIAnimatorGame::Instance.get(), nullptr);
  EXPECT_TRUE(presentation::UIAnimatorGame::Instance->infoPanel->object().activeSelf()) << "level 1's welcome";
}

// Only the level played is read and built: the others are their places in
// the lists, an empty object with its start point, and their files are never
// opened (here, they are not even there).
TEST_F(LevelScene, OnlyThePlayedLevelIsReadAndBuilt) {
  LevelFolder folder({3});
  start(3, 0, folder.path);
  step();
  GameManager& gm = manager();
  EXPECT_TRUE(gm.levels[2]->activeSelf());
  EXPECT_GT(gm.levels[2]->children().size(), 1u) << "level 3 is built";
  for (int n = 1; n <= level::kLevelCount; ++n) {
    if (n == 3) continue;
    EXPECT_EQ(gm.levels[n - 1]->children().size(), 1u) << "level " << n << " is only its start point";
    EXPECT_EQ(gm.levels[n - 1]->name(), level::levelObjectName(n));
  }
  EXPECT_THAT(logTexts(engine::LogLevel::Error), testing::Not(testing::Contains(HasSubstr(".json"))));
  int bays = 0, chains = 0;
  for (const engine::Object* o : world.objects()) {
    bays += o->name() == "ParkingZone";
    chains += o->name() == "CheckPoints";
  }
  EXPECT_EQ(bays, 1);
  EXPECT_EQ(chains, 1);
}

// Files that once crashed the loader (and so the whole scene) or the
// simulator's report: the level is refused with a short error naming its
// file, as valid UTF-8 as the report needs.
class BadLevelFiles : public LevelScene, public testing::WithParamInterface<int> {};

TEST_P(BadLevelFiles, AreRefusedWithAShortErrorNamingTheFile) {
  const int n = GetParam();
  LevelFolder folder({1});
  const std::string texts[] = {
      "{\"level\": 2, \"name\": " + std::string(20000, '[') + std::string(20000, ']') + "}",
      "{\"level\": 3, \"name\": \"" + std::string(2000000, 'x') + "\"}",
      "{\"level\": 4, \"name\": \"Yard \xff\xfe\"}",
  };
  folder.write(n, texts[n - 2]);
  EXPECT_THROW(start(n, 0, folder.path), scenes::ContentError);
  const std::string file = level::levelFileName(n);
  std::vector<std::string> lines;
  for (const std::string& line : logTexts(engine::LogLevel::Error))
    if (line.find(file) != std::string::npos) lines.push_back(line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_LE(lines[0].size(), 300u);
  EXPECT_NO_THROW(static_cast<void>(nlohmann::json(lines[0]).dump())) << "valid UTF-8, as the report needs";
}
INSTANTIATE_TEST_SUITE_P(, BadLevelFiles, testing::Values(2, 3, 4),
                         [](const auto& caseInfo) { return "Level" + std::to_string(caseInfo.param); });

struct Refusal {
  const char* name;
  int level, car;
  const char* says;
};
class Refusals : public LevelScene, public testing::WithParamInterface<Refusal> {};

TEST_P(Refusals, StopTheStartWithAReason) {
  LevelFolder folder({1});
  folder.write(3, R"({"level": 3, "name": "Broken", "kind": "parking"})");
  const Refusal r = GetParam();
  try {
    start(r.level, r.car, folder.path);
    FAIL() << "the scene was built";
  } catch (const scenes::ContentError& e) {
    EXPECT_THAT(e.what(), HasSubstr(r.says));
  }
}
INSTANTIATE_TEST_SUITE_P(, Refusals,
                         testing::Values(Refusal{"MissingFile", 2, 0, "level 2 cannot start: "},
                                         Refusal{"MissingFileNamed", 2, 0, "level02.json: cannot be read"},
                                         Refusal{"BadFile", 3, 0, "level03.json: "},
                                         Refusal{"LevelNeverStored", 0, 0, "Level holds 0, but the levels are 1 to 45"},
                                         Refusal{"LevelTooHigh", 46, 0, "Level holds 46"},
                                         Refusal{"CarTooHigh", 1, 8,
                                                 "PlayerCar holds 8, but the garage's cars are 0 to 7"},
                                         Refusal{"CarNegative", 1, -1, "PlayerCar holds -1"}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace
