// The autopilot on a flat ground box: it drives to the end of a route and
// stands there, turns the right way both forwards and backing, stops fully
// before it changes direction, drives the same way every run, and refuses a
// route it cannot follow.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/ClassInfo.h"
#include "engine/World.h"
#include "engine/input/InputState.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/vehicle/Autopilot.h"
#include "engine/vehicle/CarBody.h"

namespace {

using engine::Vec3;
using engine::vehicle::Autopilot;
using engine::vehicle::RouteWaypoint;
using engine::vehicle::VehicleController;
using testing::HasSubstr;

// A car of the default tuning at the origin facing +Z, on a ground box big
// enough for every route here, with an autopilot on it (or on an object of its
// own). Each track is a world of its own, so that two of them can be compared.
struct Track {
  // Members are built in this order and destroyed in reverse, and physics takes the world by
  // reference, so the world has to stay the first member.
  engine::World world;
  engine::physics::PhysicsWorld physics{world};
  engine::InputState input;
  // Both are set while the scene is built, and neither is owned here: they point at components of
  // objects in the world.
  VehicleController* car = nullptr;
  Autopilot* pilot = nullptr;

  // With pilotApart the autopilot gets an object of its own, so a test can switch it off and leave
  // the car's object active.
  explicit Track(bool pilotApart = false) {
    world.provide<engine::physics::PhysicsWorld>(&physics);
    world.provide<engine::InputState>(&input);
    world.addSystem(physics, engine::SystemSlot::Physics);
    world.addScene("Track", [this, pilotApart](engine::World& w) {
      engine::Object& ground = w.createObject("Ground");
      // The box is 1 m high, so a centre at -0.5 puts its top face at y = 0, the height the routes
      // are driven at. It reaches 100 m each way from the origin.
      ground.transform().setPosition({0, -0.5f, 0});
      ground.addComponent<engine::physics::Collider>().setBox({200, 1, 200});
      engine::Object& body = w.createObject("Car");
      car = &engine::vehicle::makeCarBody(body, engine::vehicle::CarTuning{});
      pilot = &(pilotApart ? w.createObject("Pilot") : body).addComponent<Autopilot>();
    });
    // The builder above runs inside this call, so car and pilot are set by the time the
    // constructor returns.
    world.loadSceneNow(0);
  }
  // The body of the destructor runs before the members go, so the world drops the system while
  // physics still exists.
  ~Track() { world.removeSystem(physics); }

  // Frames until the autopilot has finished (true) or the time is up (false);
  // `eachFrame` looks on after every frame.
  bool runUntilFinished(double seconds, const std::function<void()>& eachFrame = {}) {
    // The cast rounds down, so a run may be up to one step shorter than the time asked for.
    const int frames = static_cast<int>(seconds / engine::World::kHeadlessStep);
    for (int i = 0; i < frames; ++i) {
      world.frame(engine::World::kHeadlessStep);
      // Called before the finished check, so the frame in which the drive ends is looked at too.
      // The default argument is an empty function, which tests as false and is skipped.
      if (eachFrame) eachFrame();
      if (pilot->finished()) return true;
    }
    return false;
  }

  Vec3 position() const { return car->transform().position(); }
  // In degrees: 0 faces +Z, and a positive angle turns towards +X, which is to the right.
  float yaw() const { return car->transform().euler().y; }
  // Leaves out the height, so how the car sits on its suspension does not count as a miss.
  float groundDistanceTo(float x, float z) const { return std::hypot(position().x - x, position().z - z); }
};

struct EndCase {
  const char* what;
  std::vector<RouteWaypoint> route;
  // The way the car's nose points, not the way it travels; on a leg driven backwards the two are
  // opposite.
  float endYaw;  // degrees
};

class AutopilotEnds : public testing::TestWithParam<EndCase> {};

TEST_P(AutopilotEnds, DrivesToTheEndOfTheRouteAndStandsThereWithEveryInputReleased) {
  const EndCase& c = GetParam();
  Track track;
  track.pilot->drive(*track.car, c.route);
  // A waypoint's reverse flag tells how the leg that ends there is driven, so the last one decides
  // the direction of arrival.
  const bool backing = c.route.back().reverse;
  float fastest = 0;
  // forwardSpeed() is negative when backing, so the absolute value lets one maximum serve both
  // directions. The 30 s are simulated time, not time on the clock.
  ASSERT_TRUE(track.runUntilFinished(30, [&] { fastest = std::max(fastest, std::fabs(track.car->forwardSpeed())); }))
      << "not finished after 30 s; " << track.pilot->distanceToStop() << " m to go";

  const RouteWaypoint& end = c.route.back();
  EXPECT_LT(track.groundDistanceTo(end.x, end.z), 0.1f) << "at " << track.position().x << ", " << track.position().z;
  EXPECT_NEAR(track.yaw(), c.endYaw, 3.0f);
  // Each route in this suite is driven in one direction throughout, so a single speed limit
  // applies to all of it. The 0.15 allows for a little overshoot of the speed controller.
  EXPECT_LT(fastest, (backing ? track.pilot->reverseSpeed : track.pilot->cruiseSpeed) + 0.15f) << "a parking pace";
  // No route here changes direction, so the stop at the end is the only one; passing a corner must
  // not count.
  EXPECT_EQ(track.pilot->stopsMade(), 1);

  for (int i = 0; i < 2; ++i) track.world.frame(engine::World::kHeadlessStep);  // a physics step with nothing asked
  EXPECT_LT(std::fabs(track.car->forwardSpeed()), 0.05f);
  EXPECT_TRUE(track.car->parkLocked()) << "inputs released, so the park lock holds the car";
  const engine::vehicle::DriveInput& in = track.car->appliedInput();
  EXPECT_EQ(in.throttle, 0);
  EXPECT_EQ(in.steer, 0);
  EXPECT_EQ(in.brake, 0);
  const Vec3 parked = track.position();
  track.runUntilFinished(2);
  EXPECT_LT(glm::length((track.position() - parked) * Vec3(1, 0, 1)), 0.01f) << "it stays where it stopped";
}

// The expected angle is atan2(dx, dz) of the last leg, turned round if it is backed. RightTurn
// ends with (0, 8) to (8, 16), so atan2(8, 8) = 45. BackingRound travels (6, -6) at the end, so
// its nose points along (-6, 6), and atan2(-6, 6) = -45.
INSTANTIATE_TEST_SUITE_P(Routes, AutopilotEnds,
                         testing::Values(EndCase{"StraightAhead", {{0, 0, false}, {0, 15, false}}, 0},
                                         EndCase{"RightTurn", {{0, 0, false}, {0, 8, false}, {8, 16, false}}, 45},
                                         EndCase{"LeftTurn", {{0, 0, false}, {0, 8, false}, {-8, 16, false}}, -45},
                                         EndCase{"StraightBack", {{0, 0, false}, {0, -8, true}}, 0},
                                         EndCase{"BackingRound", {{0, 0, false}, {0, -6, true}, {6, -12, true}}, -45}),
                         [](const testing::TestParamInfo<EndCase>& caseInfo) {
                           // GoogleTest makes this part of the test's name, so each `what` must be
                           // unique within the suite and hold no spaces.
                           return std::string(caseInfo.param.what);
                         });

// Forwards past a point, then backing round into a spot on the left, as into
// a bay reached by driving past it.
const std::vector<RouteWaypoint> kPastAndBack = {
    {0, 0, false}, {0, 10, false}, {0, 14, false}, {-2, 8, true}, {-7, 2, true}};

TEST(Autopilot, DrivesPastThenStopsFullyBeforeBackingRound) {
  Track track;
  track.pilot->drive(*track.car, kPastAndBack);
  // speedAtSwitch starts absurdly high so that a car which never reverses fails the check on it
  // below.
  float fastestForward = 0, fastestBack = 0, speedAtSwitch = 1e9f;
  bool wasReversing = false;
  float rolledBackEarly = 0, rolledOnLate = 0;
  ASSERT_TRUE(track.runUntilFinished(60, [&] {
    const float v = track.car->forwardSpeed();
    // Has to come before wasReversing is updated: only then is the speed taken once, on the first
    // frame that reports reversing.
    if (track.pilot->reversing() && !wasReversing) speedAtSwitch = v;
    // Once set it stays set, so every later frame counts as after the change, whatever reversing()
    // says at the end of the drive.
    wasReversing = wasReversing || track.pilot->reversing();
    if (!wasReversing) {
      fastestForward = std::max(fastestForward, v);
      // Keeps the lowest speed before the change; it starts at 0, so it goes below that only if
      // the car rolls backwards. rolledOnLate mirrors it for the time after.
      rolledBackEarly = std::min(rolledBackEarly, v);
    } else {
      fastestBack = std::min(fastestBack, v);
      rolledOnLate = std::max(rolledOnLate, v);
    }
  }));
  EXPECT_GT(fastestForward, 2.0f);
  EXPECT_LT(fastestBack, -1.0f) << "it backed up";
  EXPECT_LT(std::fabs(speedAtSwitch), 0.05f) << "at rest when it changed direction";
  EXPECT_GT(rolledBackEarly, -0.05f) << "never backing before the change";
  EXPECT_LT(rolledOnLate, 0.05f) << "never rolling forwards after it";
  // One stop at (0, 14), where the direction changes, and one at the end of the route.
  EXPECT_EQ(track.pilot->stopsMade(), 2);

  EXPECT_LT(track.groundDistanceTo(-7, 2), 0.15f) << "at " << track.position().x << ", " << track.position().z;
  // The last leg runs from (-2, 8) to (-7, 2), a travel of (-5, -6). Backing along it points the
  // nose along (5, 6), about 39.8 degrees.
  const float facing = glm::degrees(std::atan2(5.0f, 6.0f));  // away from the last leg's way of travel
  EXPECT_NEAR(track.yaw(), facing, 3.0f);
}

TEST(Autopilot, TheSameRouteDrivesTheSameWayEveryRun) {
  Track first, second;
  first.pilot->drive(*first.car, kPastAndBack);
  second.pilot->drive(*second.car, kPastAndBack);
  int firstFrames = 0, secondFrames = 0;
  ASSERT_TRUE(first.runUntilFinished(60, [&] { ++firstFrames; }));
  ASSERT_TRUE(second.runUntilFinished(60, [&] { ++secondFrames; }));
  EXPECT_EQ(firstFrames, secondFrames);
  // Compared exactly, with no tolerance: the two worlds share the same steps and inputs, so any
  // difference means that something else got into the drive.
  EXPECT_EQ(first.position(), second.position());
  EXPECT_EQ(first.car->transform().rotation(), second.car->transform().rotation());
}

TEST(Autopilot, StopCalledByNameBrakesToRestShortOfTheEnd) {
  Track track;
  track.pilot->drive(*track.car, {{0, 0, false}, {0, 40, false}});
  // The return value is not needed, as this only lets time pass. At a parking pace 40 m takes far
  // longer than 4 s, so the car is still on its way.
  track.runUntilFinished(4);
  ASSERT_FALSE(track.pilot->finished());
  const engine::ClassInfo* info = engine::ClassRegistry::find("Autopilot");
  ASSERT_NE(info, nullptr);
  const engine::Operation* stop = info->findOperation("stop");
  ASSERT_NE(stop, nullptr);
  // The operation takes no arguments, hence the empty list. It only starts the braking; the frames
  // run below bring the car to rest.
  stop->call(*track.pilot, {});
  ASSERT_TRUE(track.runUntilFinished(3)) << "a car at parking pace stops within a few seconds";
  // Less than half of the 40 m route, so the drive ended because of the stop and not by arriving.
  EXPECT_LT(track.position().z, 20.0f);
  EXPECT_LT(std::fabs(track.car->forwardSpeed()), 0.05f);
}

TEST(Autopilot, ADisabledAutopilotLetsGoOfTheCarAndPicksUpTheDriveAgain) {
  Track track(/*pilotApart=*/true);
  track.pilot->drive(*track.car, {{0, 0, false}, {0, 30, false}});
  track.runUntilFinished(0.5);  // pulling away: the pedal well down
  // Taken just before the autopilot is switched off, as the most the coasting car may have
  // afterwards.
  const float speed = track.car->forwardSpeed();
  ASSERT_GT(track.car->appliedInput().throttle, 0.1f);
  track.pilot->object().setActive(false);
  track.runUntilFinished(2);
  EXPECT_EQ(track.car->appliedInput().throttle, 0) << "nothing left pressing the pedal";
  EXPECT_LE(track.car->forwardSpeed(), speed + 0.01f) << "coasting, not driven";
  // drive() is not called again: the route and the progress along it must have outlasted the time
  // switched off.
  track.pilot->object().setActive(true);
  ASSERT_TRUE(track.runUntilFinished(30));
  EXPECT_LT(track.groundDistanceTo(0, 30), 0.1f) << "the drive went on to the end";
}

struct RefusedCase {
  const char* what;
  std::vector<RouteWaypoint> route;
  const char* message;
};

class AutopilotRefuses : public testing::TestWithParam<RefusedCase> {};

TEST_P(AutopilotRefuses, ARouteItCannotFollowIsAProgrammersErrorAndTheCarStaysPut) {
  const RefusedCase& c = GetParam();
  Track track;
  // Stays empty if drive() throws nothing, and then the substring check fails, because no case
  // expects an empty message.
  std::string message;
  try {
    track.pilot->drive(*track.car, c.route);
  } catch (const engine::ProgrammerError& e) {
    message = e.what();
  }
  EXPECT_THAT(message, HasSubstr(c.message));
  // The refusal must come before the autopilot takes up any of the route, so it is still in its
  // starting phase.
  EXPECT_EQ(track.pilot->phase(), Autopilot::Phase::Idle);
  track.runUntilFinished(1);
  EXPECT_EQ(track.car->appliedInput().throttle, 0) << "nothing drives the car";
}

// Waypoints are counted from 0 in the messages. RepeatedPoint differs only in the reverse flag,
// which does not make it another point: a leg of no length has no direction to follow.
INSTANTIATE_TEST_SUITE_P(
    Routes, AutopilotRefuses,
    testing::Values(RefusedCase{"Empty", {}, "a route needs at least 2 waypoints, this one has 0"},
                    RefusedCase{"OnePoint", {{0, 5, false}}, "a route needs at least 2 waypoints, this one has 1"},
                    RefusedCase{"RepeatedPoint",
                                {{0, 0, false}, {0, 5, false}, {0, 5, true}},
                                "waypoints 1 and 2 are the same point"},
                    RefusedCase{"NotANumber", {{0, 0, false}, {NAN, 5, false}}, "waypoint 1 is not a finite point"}),
    [](const testing::TestParamInfo<RefusedCase>& caseInfo) { return std::string(caseInfo.param.what); });

}  // namespace
