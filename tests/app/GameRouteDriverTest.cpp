// The route driver the window game builds from its command line: with
// --as-player the human-like driver takes the level's car, seeded as asked;
// without it, the plain autopilot. Played headless on level 1 for a few
// frames (the drive itself is tested in tests/level/HumanDriverTest.cpp).
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/GameCommandLine.h"
#include "app/GameRouteDriver.h"
#include "engine/Assets.h"
#include "engine/vehicle/Autopilot.h"
#include "level/HumanDriver.h"
#include "level/LevelBuilder.h"
#include "level/LevelFile.h"
#include "scenes/CarFleet.h"
#include "support/WorldFixture.h"

namespace {

class GameRouteDriverOnALevel : public testing_support::WorldFixture {};

TEST_F(GameRouteDriverOnALevel, AsPlayerPutsTheSeededHumanLikeDriverAtTheWheel) {
  std::string error;
  const std::optional<level::LevelFile> file =
      level::loadLevelFile(engine::assetPath("levels/" + level::levelFileName(1)), 1, error);
  ASSERT_TRUE(file) << error;
  build([&](engine::World& w) {
    level::buildLevel(w, *file, nullptr);
    engine::vehicle::VehicleController& car = scenes::buildFleetCar(w, nullptr, 0);
    car.transform().setPosition(file->start.position);
    car.transform().setEuler(file->start.rotation);
  });

  const struct {
    std::vector<const char*> args;
    std::optional<std::uint32_t> playerSeed;  // nullopt: the plain autopilot
  } cases[] = {
      {{"curbside", "--autopilot"}, std::nullopt},
      {{"curbside", "--autopilot", "--as-player"}, 1},
      {{"curbside", "--autopilot", "--as-player", "--driver-seed", "42"}, 42},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    int status = -1;
    const std::optional<app::GameOptions> options =
        app::readGameCommandLine(static_cast<int>(c.args.size()), c.args.data(), status);
    ASSERT_TRUE(options);
    world.loadSceneNow(0);  // afresh: the driver takes each scene load's car once
    level::RouteDriver driver = app::routeDriverFor(*options);
    const engine::AddedSystem added(world, driver, engine::SystemSlot::RouteDriver);
    ASSERT_TRUE(runUntil([&] { return world.findFirst<engine::vehicle::Autopilot>() != nullptr; }, 30))
        << "nothing drove the route";
    const auto* player = world.findFirst<level::HumanDriver>();
    ASSERT_EQ(player != nullptr, c.playerSeed.has_value());
    if (player) {
      EXPECT_EQ(player->seed(), *c.playerSeed);
    }
  }
}

}  // namespace
