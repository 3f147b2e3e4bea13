// The human-like driver: its reaction delay, its unsteady hands and that one
// seed always drives the same way. Played on level 1, the shortest lot, and
// in pieces, not on every level (curbside-levels table plays those).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/vehicle/Autopilot.h"
#include "level/HumanDriver.h"
#include "level/LevelBuilder.h"
#include "level/LevelFile.h"
#include "level/ReactionDelay.h"
#include "level/ReferenceRoute.h"
#include "level/RouteDriver.h"
#include "level/SteeringWobble.h"
#include "scenes/CarFleet.h"
#include "support/WorldFixture.h"

namespace {

using engine::Vec3;
using engine::vehicle::Autopilot;
using engine::vehicle::DriveInput;
using engine::vehicle::VehicleController;

constexpr double kFrame = engine::World::kHeadlessStep;
constexpr int kDelayFrames = 15;  // 0.25 s of headless frames

// --- The delay alone ---------------------------------------------------------

struct DelayCase {
  const char* what;
  std::vector<double> steps;  // frame steps, s
};

class ReactionDelaySteps : public testing::TestWithParam<DelayCase> {};

// The driver asks for full throttle from 1 s on; the car must get it from
// 1.25 s on, and nothing at all before the first input is that old.
TEST_P(ReactionDelaySteps, HandsOnAStepAQuarterOfASecondLate) {
  level::ReactionDelay delay(0.25);
  double now = 0;
  std::size_t i = 0;
  std::optional<double> firstFull;
  while (now < 2.0) {
    DriveInput asked;
    if (now >= 1.0 - 1e-9) asked.throttle = 1;
    const DriveInput got = delay.pass(now, asked);
    if (now < 0.25 - 1e-9) {
      EXPECT_EQ(got.throttle, 0) << "at " << now << " s, before anything is that old";
    }
    if (got.throttle == 1 && !firstFull) firstFull = now;
    now += GetParam().steps[i++ % GetParam().steps.size()];
  }
  ASSERT_TRUE(firstFull) << "the step never came through";
  // The first frame at or after 1.25 s, whatever the frames' lengths.
  EXPECT_GE(*firstFull, 1.25 - 1e-6);
  const double longest = *std::max_element(GetParam().steps.begin(), GetParam().steps.end());
  EXPECT_LT(*firstFull, 1.25 + longest);
}

INSTANTIATE_TEST_SUITE_P(Frames, ReactionDelaySteps,
                         testing::Values(DelayCase{"sixtieths", {1.0 / 60}}, DelayCase{"uneven", {0.01, 0.033, 0.021}},
                                         DelayCase{"slow", {0.1}}),
                         [](const testing::TestParamInfo<DelayCase>& caseInfo) { return caseInfo.param.what; });

TEST(ReactionDelay, AtAFrameRateBeyondItsCapacityItShortensTheDelayInsteadOfGrowing) {
  level::ReactionDelay delay(0.25);
  const double step = 0.25 / (level::ReactionDelay::kCapacity * 2);  // twice as many frames as it holds
  DriveInput asked;
  asked.steer = 1;
  double now = 0;
  DriveInput got;
  for (std::size_t i = 0; i <= level::ReactionDelay::kCapacity; ++i, now += step) got = delay.pass(now, asked);
  EXPECT_EQ(got.steer, 1) << "the oldest input held is handed on once the buffer is full";
}

// --- The unsteady hands ------------------------------------------------------

std::vector<float> wobbleOver(std::uint32_t seed, const level::WobbleShape& shape, int frames) {
  level::SteeringWobble wobble(seed, shape);
  std::vector<float> out;
  out.reserve(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) out.push_back(wobble.advance(static_cast<float>(kFrame)));
  return out;
}

TEST(SteeringWobble, StaysWithinItsBoundAndWandersAboutAsFarAsItsSpreadForEverySeed) {
  const level::WobbleShape shape;  // the player's
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    const std::vector<float> w = wobbleOver(seed, shape, 60 * 60);  // a minute
    double sumSquares = 0;
    for (float v : w) {
      ASSERT_LE(std::fabs(v), shape.bound) << "seed " << seed;
      sumSquares += static_cast<double>(v) * v;
    }
    const double spread = std::sqrt(sumSquares / static_cast<double>(w.size()));
    EXPECT_GT(spread, shape.spread * 0.4) << "seed " << seed << ": the hands hardly move";
    EXPECT_LT(spread, shape.spread * 1.6) << "seed " << seed;
  }
}

TEST(SteeringWobble, ASeedWanderTheSameWayEveryTimeAndAnotherSeedOtherwise) {
  const level::WobbleShape shape;
  EXPECT_EQ(wobbleOver(3, shape, 600), wobbleOver(3, shape, 600));
  EXPECT_NE(wobbleOver(3, shape, 600), wobbleOver(4, shape, 600));
}

TEST(SteeringWobble, ANarrowBoundHoldsAWideSpread) {
  const level::WobbleShape wild{.spread = 1.0f, .bound = 0.05f, .seconds = 0.1f};
  for (float v : wobbleOver(9, wild, 600)) ASSERT_LE(std::fabs(v), 0.05f);
}

// --- At the wheel of a car, on level 1 ----------------------------------------

// On the car after the drivers: what reached the car each frame.
struct InputLog : engine::Behaviour {
  engine::Ref<VehicleController> car;
  std::vector<DriveInput> sent;
  void onUpdate() override { sent.push_back(car.get()->codeInput()); }
};

struct Drive {
  std::vector<Vec3> positions;  // the car's, frame by frame
  float topSpeed = 0;
  bool finished = false;
};

// Each run in a world of its own, as the level table plays each run: level 1
// as the game builds it and car 0 on its start point, turned `yaw` degrees.
class HumanDriverOnALevel : public testing_support::WorldFixture {
 protected:
  HumanDriverOnALevel() {
    std::string error;
    file = level::loadLevelFile(engine::assetPath("levels/" + level::levelFileName(1)), 1, error);
    if (!file) ADD_FAILURE() << error;
  }

  void inOwnWorld(float yaw, const std::function<void(engine::World&, VehicleController&)>& run) {
    host::GameHost own(host::HostOptions{.scenes = {}});
    engine::World& w = own.world();
    VehicleController* car = nullptr;
    w.addScene("Level", [&](engine::World& sceneWorld) {
      level::buildLevel(sceneWorld, *file, nullptr);
      car = &scenes::buildFleetCar(sceneWorld, nullptr, 0);
      car->transform().setPosition(file->start.position);
      car->transform().setEuler(file->start.rotation + Vec3(0, yaw, 0));
    });
    w.loadSceneNow(0);
    run(w, *car);
  }

  // The whole route, as a player with `seed`.
  Drive play(std::uint32_t seed) {
    Drive d;
    inOwnWorld(0, [&](engine::World& w, VehicleController& car) {
      level::HumanDriver& player = level::driveAsPlayer(car.object(), car, level::autopilotRoute(file->route), seed);
      for (int i = 0; i < 60 * 60 && !player.finished(); ++i) {
        w.frame(kFrame);
        d.positions.push_back(car.transform().position());
        d.topSpeed = std::max(d.topSpeed, std::fabs(car.forwardSpeed()));
      }
      d.finished = player.finished();
    });
    return d;
  }

  std::optional<level::LevelFile> file;
};

TEST_F(HumanDriverOnALevel, TheSameSeedDrivesTheSameWayFrameForFrameAndAnotherSeedOtherwise) {
  ASSERT_TRUE(file);
  const Drive first = play(7);
  ASSERT_TRUE(first.finished) << "a player should finish the practice lot";
  const Drive again = play(7);
  ASSERT_EQ(first.positions.size(), again.positions.size()) << "the same seed took a different number of frames";
  for (std::size_t i = 0; i < first.positions.size(); ++i)
    ASSERT_EQ(first.positions[i], again.positions[i]) << "frame " << i + 1;

  const Drive other = play(8);
  EXPECT_GT(glm::length(first.positions.back() - other.positions.back()), 1e-4f)
      << "another seed should come to rest elsewhere, if only a little";

  // A player's pace: up to its own cap on the lot's long straight (the autopilot's is 2.5 m/s).
  const level::PlayerStyle style;
  EXPECT_GT(first.topSpeed, style.cruiseSpeed * 0.85f);
  EXPECT_LT(first.topSpeed, style.cruiseSpeed * 1.15f) << "a late foot overshoots its pace a little, no more";
}

// The front ends' route driver, given a seed, puts a player at the wheel of
// the level the run loads; without one, the plain autopilot.
TEST_F(HumanDriverOnALevel, TheRouteDriverWithASeedDrivesAsAPlayerAndWithoutOneAsTheAutopilot) {
  ASSERT_TRUE(file);
  for (const bool asPlayer : {true, false}) {
    SCOPED_TRACE(asPlayer ? "with a seed" : "without");
    level::RouteDriver driver = asPlayer ? level::RouteDriver(4) : level::RouteDriver();
    inOwnWorld(0, [&](engine::World& w, VehicleController& car) {
      const engine::AddedSystem added(w, driver, engine::SystemSlot::RouteDriver);
      for (int i = 0; i < 60; ++i) w.frame(kFrame);
      const auto* player = w.findFirst<level::HumanDriver>();
      ASSERT_EQ(player != nullptr, asPlayer);
      if (player) {
        EXPECT_EQ(player->seed(), 4u);
      }
      ASSERT_NE(w.findFirst<Autopilot>(), nullptr);
      EXPECT_GT(car.transform().position().z, file->start.position.z + 0.1f) << "the car should be on its way";
    });
  }
}

// The car stands turned 30° off the route, so the autopilot's first ask is a
// hard turn and a pull away: a step from nothing. The plain autopilot puts it
// on the car at once; the player the same input, 15 frames (0.25 s) later,
// having held still until then.
TEST_F(HumanDriverOnALevel, ASteerAndPullAwayReachesTheCarAQuarterOfASecondLate) {
  ASSERT_TRUE(file);
  const level::PlayerStyle steady{.wobble = {.spread = 0, .bound = 0}};

  DriveInput firstAsk;
  inOwnWorld(30, [&](engine::World& w, VehicleController& car) {
    auto& pilot = car.object().addComponent<Autopilot>();
    pilot.cruiseSpeed = steady.cruiseSpeed;
    pilot.reverseSpeed = steady.reverseSpeed;
    pilot.drive(car, level::autopilotRoute(file->route));
    auto& log = car.object().addComponent<InputLog>();
    log.car = car.refAs(&car);
    w.frame(kFrame);  // start-up and the first ask
    ASSERT_EQ(log.sent.size(), 1u);
    firstAsk = log.sent.back();
  });
  ASSERT_GT(firstAsk.throttle, 0.0f);
  ASSERT_GT(std::fabs(firstAsk.steer), 0.5f) << "the fixture should make the first ask a hard turn";

  inOwnWorld(30, [&](engine::World& w, VehicleController& car) {
    const Vec3 start = car.transform().position();
    level::driveAsPlayer(car.object(), car, level::autopilotRoute(file->route), 1, steady);
    auto& log = car.object().addComponent<InputLog>();
    log.car = car.refAs(&car);
    for (int i = 0; i <= kDelayFrames; ++i) w.frame(kFrame);
    ASSERT_EQ(log.sent.size(), static_cast<std::size_t>(kDelayFrames + 1));
    for (int i = 0; i < kDelayFrames; ++i) {
      EXPECT_EQ(log.sent[static_cast<std::size_t>(i)].throttle, 0.0f) << "frame " << i + 1 << " of the delay";
      EXPECT_EQ(log.sent[static_cast<std::size_t>(i)].steer, 0.0f) << "frame " << i + 1 << " of the delay";
    }
    EXPECT_LT(glm::length(car.transform().position() - start), 0.01f) << "the car moved before the player reacted";
    EXPECT_EQ(log.sent.back().throttle, firstAsk.throttle);
    EXPECT_EQ(log.sent.back().steer, firstAsk.steer);
  });
}

}  // namespace
