// The guide lines and the parking sensors on a car between two walls, built
// by the level's own builder: the sensors measure the bumper the car goes
// towards, beep and show their bar at the sensor's volume; the guides lie
// ahead or behind and bend with the wheels; each option turns its aid off,
// and neither shows while the game is not being driven.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "core/PlayerOptions.h"
#include "engine/FrameSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicle/CarBody.h"
#include "level/BumperRange.h"
#include "level/GuideLines.h"
#include "level/ParkingSensor.h"
#include "scenes/DrivingAids.h"
#include "scenes/InterfaceKit.h"
#include "scenes/SensorSounds.h"
#include "support/WorldFixture.h"

namespace {

using engine::Vec3;
using engine::physics::Collider;
using engine::physics::PhysicsWorld;
using engine::vehicle::VehicleController;
using level::BeepKind;

// The default car is 4.2 m long: its bumpers stand 2.1 m either side of its origin.
constexpr float kHalfLength = 2.1f;
constexpr float kFrontGap = 1.0f, kRearGap = 1.8f;

class DrivingAids : public testing_support::WorldFixture {
 protected:
  DrivingAids() {
    world.provide<PhysicsWorld>(&physics);
    world.provide<engine::AudioSystem>(&audio);
  }

  // A car at the origin facing +Z (or turned round), a wall `front` metres
  // ahead of its front bumper and one `rear` metres behind its rear bumper.
  // Built again (a fresh scene) when called again.
  void buildTrack(float front = kFrontGap, float rear = kRearGap, float yaw = 0) {
    front_ = front;
    rear_ = rear;
    yaw_ = yaw;
    if (world.sceneCount() == 0)
      build([this](engine::World& w) { makeTrack(w); });
    else
      world.loadSceneNow(0);
    step(10);  // the car settles on its wheels
  }
  void makeTrack(engine::World& w) {
    engine::Object& ground = w.createObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<Collider>().setBox({60, 1, 60});
    wall(w, "FrontWall", kHalfLength + front_);
    wall(w, "RearWall", -kHalfLength - rear_);
    engine::Object& body = w.createObject("Car");
    body.transform().setEuler({0, yaw_, 0});
    car = &engine::vehicle::makeCarBody(body, engine::vehicle::CarTuning{});
    engine::Object& canvas = scenes::interface_kit::buildCanvas(w);
    controls = &scenes::interface_kit::filler(canvas, "PlayPanel");
    const scenes::DrivingAids aids = scenes::buildDrivingAids(w, canvas, *controls);
    guides = aids.guides;
    sensor = aids.sensor;
  }
  static void wall(engine::World& w, const char* name, float nearFace) {
    engine::Object& o = w.createObject(name);
    const float thickness = 0.4f;
    o.transform().setPosition({0, 1, nearFace + (nearFace > 0 ? thickness : -thickness) / 2});
    o.addComponent<Collider>().setBox({8, 2, thickness});
  }

  // Holds reverse until the car has started to roll back, then lets go.
  void startReversing() {
    car->setCodeInput({.throttle = -1});
    runUntil([this] { return car->forwardSpeed() < -0.15f; }, 60);
    car->setCodeInput({});
  }
  engine::Object& path() { return *guides->path.get(); }
  engine::Object& bar() { return *sensor->bar.get(); }
  std::string barWords() { return sensor->barText->text; }
  Vec3 lastPieceOf(const std::vector<engine::ObjectRef>& line) { return line.back()->transform().position(); }

  PhysicsWorld physics{world};
  engine::AddedSystem physicsAdded{world, physics, engine::SystemSlot::Physics};
  engine::AudioSystem audio{world};
  engine::AddedSystem audioAdded{world, audio, engine::SystemSlot::Audio};
  float front_ = kFrontGap, rear_ = kRearGap, yaw_ = 0;
  VehicleController* car = nullptr;
  engine::Object* controls = nullptr;
  level::GuideLines* guides = nullptr;
  level::ParkingSensor* sensor = nullptr;
};

TEST_F(DrivingAids, BumperRangeMeasuresTheEndTheCarGoesTowards) {
  buildTrack();
  struct Case {
    float yaw;
    bool reversing;
    std::optional<float> metres;
  } cases[] = {
      {0, false, kFrontGap},  {0, true, kRearGap},
      {180, false, kRearGap},                             // turned round, its front faces the far wall
      {180, true, kFrontGap}, {90, false, std::nullopt},  // across the track: the walls lie to its sides
  };
  const level::GuideCar size{car->tuning.wheelbase, car->tuning.width, car->tuning.length, car->tuning.height};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.yaw) + (c.reversing ? " reversing" : " forward"));
    const std::optional<float> found =
        level::bumperRange(physics, Vec3(0), engine::quatFromEuler({0, c.yaw, 0}), size, c.reversing);
    ASSERT_EQ(found.has_value(), c.metres.has_value());
    if (c.metres) {
      EXPECT_NEAR(*found, *c.metres, 0.01f);
    }
  }
}

TEST_F(DrivingAids, SensorsListenAheadThenBehindOnceTheCarReverses) {
  buildTrack();
  ASSERT_TRUE(sensor->measured().has_value());
  EXPECT_NEAR(*sensor->measured(), kFrontGap, 0.05f);
  EXPECT_EQ(sensor->sounding(), BeepKind::Beeping);
  EXPECT_TRUE(bar().activeSelf());
  EXPECT_EQ(barWords(), "1.0 m");
  EXPECT_NEAR(sensor->barFill->fillAmount(), 1 - kFrontGap / level::kSensorRange, 0.03f);

  startReversing();
  ASSERT_TRUE(sensor->measured().has_value());
  EXPECT_NEAR(*sensor->measured(), kRearGap, 0.15f);  // it has rolled a little way back
  EXPECT_LT(*sensor->measured(), kRearGap);
}

TEST_F(DrivingAids, BeepsAtTheSensorsVolumeQuickeningToASteadyTone) {
  core::writeSlider(prefs, core::options::SensorVolume, 0.3f);
  buildTrack(1.2f);
  engine::AudioSource& source = *sensor->beepAudio.get();
  EXPECT_FLOAT_EQ(source.volume(), 0.3f);
  const std::int64_t before = sensor->beepsPlayed();
  step(60);  // a second at 1.2 m: a beep about every half second
  const std::int64_t farBeeps = sensor->beepsPlayed() - before;
  EXPECT_GE(farBeeps, 2);
  EXPECT_LE(farBeeps, 3);
  EXPECT_EQ(source.clip(), &scenes::sensorBeepClip());
  EXPECT_FALSE(source.loop());
}

TEST_F(DrivingAids, ASteadyToneAtThreeTenthsOfAMetreAndNoBeatPastTheRange) {
  buildTrack(0.2f, 4.0f);
  EXPECT_EQ(sensor->sounding(), BeepKind::Steady);
  engine::AudioSource& source = *sensor->beepAudio.get();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_TRUE(source.loop());
  EXPECT_EQ(source.clip(), &scenes::sensorToneClip());
  EXPECT_EQ(barWords(), "0.2 m");

  startReversing();  // the rear wall is past the range
  step(5);
  EXPECT_EQ(sensor->sounding(), BeepKind::Silent);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_FALSE(bar().activeSelf());
}

TEST_F(DrivingAids, GuidesLieAheadAndBendWithTheWheelsBothWays) {
  buildTrack(3.0f, 3.0f);
  EXPECT_TRUE(guides->shown());
  EXPECT_TRUE(path().activeSelf());
  const float halfWidth = car->tuning.width / 2;
  // Straight: the last pieces end 3 m out from the front bumper, a car's width apart.
  EXPECT_NEAR(lastPieceOf(guides->rightLine).x, halfWidth, 0.02f);
  EXPECT_NEAR(lastPieceOf(guides->leftLine).x, -halfWidth, 0.02f);
  EXPECT_GT(lastPieceOf(guides->rightLine).z, kHalfLength + 2.5f);

  for (float steer : {1.0f, -1.0f}) {
    SCOPED_TRACE(steer);
    car->setCodeInput({.steer = steer});
    step(30);  // the wheels reach full lock
    ASSERT_NEAR(std::fabs(car->steeringDegrees()), car->tuning.maxSteerDegrees, 0.01f);
    const float outward = lastPieceOf(steer > 0 ? guides->rightLine : guides->leftLine).x * steer;
    EXPECT_GT(outward, halfWidth + 0.5f) << "the far end bends towards the wheels";
  }
  car->setCodeInput({});

  startReversing();
  EXPECT_LT(guides->rightLine.front()->transform().position().z, -kHalfLength);
  EXPECT_LT(lastPieceOf(guides->rightLine).z, -kHalfLength - 2.5f);
}

TEST_F(DrivingAids, ACarStandingStillLeavesItsGuidesWhereTheyLie) {
  buildTrack(3.0f, 3.0f);
  step(60);  // parked: the hold brake and the park lock keep it still
  const unsigned laid = guides->rightLine.back()->transform().version();
  step(10);
  EXPECT_EQ(guides->rightLine.back()->transform().version(), laid) << "nothing moved, so nothing is laid again";
  car->setCodeInput({.steer = 1});
  step(2);
  EXPECT_NE(guides->rightLine.back()->transform().version(), laid) << "the wheels turn: the guides follow";
}

TEST_F(DrivingAids, EachOptionTurnsItsOwnAidOff) {
  struct Case {
    bool guidesOn, sensorsOn;
  } cases[] = {{false, true}, {true, false}, {false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.guidesOn) + std::to_string(c.sensorsOn));
    core::writeToggle(prefs, core::options::GuideLines, c.guidesOn);
    core::writeToggle(prefs, core::options::ParkingSensors, c.sensorsOn);
    buildTrack();  // a fresh level reads them at its start
    EXPECT_EQ(guides->shown(), c.guidesOn);
    EXPECT_EQ(path().activeSelf(), c.guidesOn);
    EXPECT_EQ(sensor->measured().has_value(), c.sensorsOn);
    EXPECT_EQ(bar().activeSelf(), c.sensorsOn);
    EXPECT_EQ(sensor->beepsPlayed() > 0, c.sensorsOn);
  }
}

TEST_F(DrivingAids, AChangedOptionIsTakenWhenAskedFor) {
  buildTrack();
  core::writeToggle(prefs, core::options::GuideLines, false);
  core::writeToggle(prefs, core::options::ParkingSensors, false);
  step(2);
  EXPECT_TRUE(guides->shown()) << "read at start-up and when asked, never per frame";
  guides->ReadOptions();
  sensor->ReadOptions();
  step(2);
  EXPECT_FALSE(guides->shown());
  EXPECT_FALSE(bar().activeSelf());
  EXPECT_FALSE(sensor->beepAudio->isPlaying());
}

TEST_F(DrivingAids, NeitherShowsWhileTheGameIsNotDriven) {
  struct Case {
    const char* what;
    std::function<void()> stopDriving;
  } cases[] = {
      {"paused", [this] { world.setTimeScale(0.0001f); }},
      {"controls away", [this] { controls->setActive(false); }},
      {"level won", [this] { world.recordEvent("LevelComplete"); }},
      {"held at the finish", [this] { car->object().getComponent<engine::physics::RigidBody>()->setKinematic(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world.setTimeScale(1);
    buildTrack(0.25f);  // the steady tone sounds
    ASSERT_TRUE(guides->shown());
    ASSERT_TRUE(sensor->beepAudio->isPlaying());
    c.stopDriving();
    step(3);
    EXPECT_FALSE(guides->shown());
    EXPECT_FALSE(path().activeSelf());
    EXPECT_FALSE(bar().activeSelf());
    EXPECT_FALSE(sensor->beepAudio->isPlaying());
    EXPECT_EQ(sensor->sounding(), BeepKind::Silent);
  }
}

}  // namespace
