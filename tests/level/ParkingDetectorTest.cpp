// The parking bay's detector: a body coming into the bay starts the meter,
// which fills a step a frame and completes the level on the 125th; leaving
// empties and hides it, a failed level holds it, static colliders never
// start it. Each case drives a kinematic box in and out of a bay and counts
// frames from the one in which the physics reported the entry or exit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/OperationCall.h"
#include "engine/ui/Image.h"
#include "level/GameManager.h"
#include "level/ParkingDetector.h"
#include "support/LevelPlayFixture.h"

namespace {

using engine::Object;
using engine::Vec3;
using level::GameManager;
using level::ParkingDetector;
using testing_support::Recorder;

constexpr Vec3 kInBay{0, 1, 0};
constexpr Vec3 kOutside{10, 1, 0};
// From empty, the meter is full on the 125th frame of filling: the frame of
// the entry (or of the exit that restarts it) and 124 more.
constexpr int kFramesToFull = 125;
constexpr std::int64_t kLastFrameAfter = kFramesToFull - 1;

TEST(ParkingMeterSteps, FromEmptyThe125thStepFillsTheMeterExactly) {
  float fill = 0;
  for (int n = 1; n < kFramesToFull; ++n) {
    fill = ParkingDetector::nextFill(fill);
    ASSERT_LT(fill, 1.0f) << "step " << n;
  }
  EXPECT_EQ(ParkingDetector::nextFill(fill), 1.0f) << "exactly 1, whichever way the float sum rounds";
  EXPECT_EQ(ParkingDetector::nextFill(0), ParkingDetector::kFillStep);
}

struct Meter {
  bool shown;
  float fill;
};

class Parking : public level_play::LevelPlayFixture {
 protected:
  // A bay, the meter (hidden, empty) and a kinematic car outside the bay.
  void buildBay(const std::function<void(engine::World&)>& more = {}, bool withMeter = true) {
    buildLevel(3, 1, [this, more, withMeter](engine::World& w) {
      Object& meterObject = w.createObject("ParkingMeter", w.findByPath("Canvas"));
      meterObject.addComponent<engine::ui::Rect>();
      meter = &meterObject.addComponent<engine::ui::Image>();
      meter->fillMethod = engine::ui::FillMethod::Horizontal;
      meter->setFillAmount(0);
      meterObject.setActive(false);
      Object& zone = trigger(w, "ParkingZone", kInBay, {3, 2, 5.5f});
      detector = &zone.addComponent<ParkingDetector>();
      if (withMeter) detector->parkingSlider = meterObject.ref();
      bay = &zone.addComponent<Recorder>();  // after the detector: sees the meter as the detector left it
      car = &body(w, "Car", kOutside, true);
      if (more) more(w);
    });
    step(2);  // the controller's start-up, and the detector's
  }

  // Puts the body there and steps until the bay reports it; the frame of the report.
  // `kind` is the bay's report: "enter" or "exit".
  std::int64_t move(Object& who, Vec3 to, std::string_view kind) {
    const std::size_t before = bay->framesOf(kind).size();
    who.transform().setPosition(to);
    for (int n = 0; n < 10 && bay->framesOf(kind).size() == before; ++n) step();
    if (bay->framesOf(kind).size() == before) {
      ADD_FAILURE() << "the bay reported nothing for " << who.name();
      return -1;
    }
    return bay->framesOf(kind).back();
  }
  std::int64_t driveIn() { return move(*car, kInBay, "enter"); }
  std::int64_t driveOut() { return move(*car, kOutside, "exit"); }

  // Steps frame by frame to `lastFrame`, the meter shown and filling one step
  // a frame from `fill0` at `frame0`, and the level not completed again.
  void expectFillingTo(std::int64_t lastFrame, std::int64_t frame0, float fill0) {
    const std::size_t completed = eventFrames("LevelComplete").size();
    while (frame() < lastFrame) {
      step();
      SCOPED_TRACE("frame " + std::to_string(frame()));
      ASSERT_TRUE(now().shown);
      ASSERT_NEAR(now().fill, fill0 + ParkingDetector::kFillStep * static_cast<float>(frame() - frame0), 1e-5f);
      ASSERT_LT(now().fill, 1.0f);
      ASSERT_EQ(eventFrames("LevelComplete").size(), completed);
    }
  }

  Meter now() const { return {meter->object().activeSelf(), meter->fillAmount()}; }
  std::int64_t frame() const { return world.time().frame; }

  engine::ui::Image* meter = nullptr;
  ParkingDetector* detector = nullptr;
  Recorder* bay = nullptr;
  Object* car = nullptr;
};

class ParkingAtTimeScale : public Parking, public testing::WithParamInterface<float> {};

TEST_P(ParkingAtTimeScale, ACarThatStaysCompletesOnThe125thFrameOfFilling) {
  buildBay();
  EXPECT_FALSE(now().shown);
  const std::int64_t entered = driveIn();
  EXPECT_TRUE(GameManager::levelComplete) << "a parking is under way";
  EXPECT_TRUE(now().shown) << "from the frame the entry is reported";
  EXPECT_EQ(now().fill, ParkingDetector::kFillStep) << "the first step comes in that frame";

  world.setTimeScale(GetParam());  // the meter counts frames, not game time
  expectFillingTo(entered + kLastFrameAfter - 1, entered, ParkingDetector::kFillStep);
  step();
  EXPECT_THAT(eventFrames("LevelComplete"), testing::ElementsAre(entered + kLastFrameAfter));
  EXPECT_FALSE(GameManager::levelComplete) << "the parking is over";
  EXPECT_FALSE(now().shown);
  EXPECT_EQ(now().fill, 0.0f);

  step(200);
  EXPECT_EQ(eventFrames("LevelComplete").size(), 1u) << "staying in the bay starts nothing more";
  EXPECT_FALSE(now().shown);
  EXPECT_THAT(errorsOf("ParkingDetector"), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(PlayingSlowedAndPaused, ParkingAtTimeScale, testing::Values(1.0f, 0.25f, 0.0001f));

// [what never starts it] ------------------------------------------------------

struct NoStart {
  const char* name;
  std::function<void(engine::World&)> scene;
  bool carComesIn;
  bool levelFailed;
};
void PrintTo(const NoStart& c, std::ostream* os) { *os << c.name; }

class ParkingNeverStarts : public Parking, public testing::WithParamInterface<NoStart> {};

TEST_P(ParkingNeverStarts, TheMeterStaysHiddenAndEmptyAndNothingCompletes) {
  const NoStart& c = GetParam();
  buildBay(c.scene);
  if (c.levelFailed) GameManager::levelFail = true;
  if (c.carComesIn) driveIn();
  step(200);
  EXPECT_FALSE(GameManager::levelComplete);
  EXPECT_FALSE(now().shown);
  EXPECT_EQ(now().fill, 0.0f);
  EXPECT_TRUE(eventFrames("LevelComplete").empty());
}

const NoStart kNoStarts[] = {
    {"TheLevelGroundAndAKerbRightInTheBay",
     [](engine::World& w) {
       level_play::LevelPlayFixture::solid(w, "Ground", {0, -0.5f, 0}, {40, 1, 40});
       level_play::LevelPlayFixture::solid(w, "Kerb", kInBay, {1, 1, 1});
     },
     false, false},
    {"TheCarAfterTheLevelFailed", {}, true, true},
};
INSTANTIATE_TEST_SUITE_P(Entries, ParkingNeverStarts, testing::ValuesIn(kNoStarts),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// [a parking under way] -------------------------------------------------------

TEST_F(Parking, ASecondBodyComingInDoesNotRestartAParkingUnderWay) {
  Object* other = nullptr;
  buildBay([&other](engine::World& w) { other = &body(w, "Trolley", {-10, 1, 0}, true); });
  const std::int64_t entered = driveIn();
  step(50);
  move(*other, {0.5f, 1, 1.5f}, "enter");
  expectFillingTo(entered + kLastFrameAfter - 1, entered, ParkingDetector::kFillStep);
  step();
  EXPECT_THAT(eventFrames("LevelComplete"), testing::ElementsAre(entered + kLastFrameAfter));
}

// The exit hides and empties the meter in the physics phase; the same frame's
// per-frame step, which comes after it, finds the parking still under way and
// shows the meter again with its first step from empty.
TEST_F(Parking, LeavingEmptiesTheMeterAndTheParkingRestartsFromEmptyWhereverTheCarIs) {
  buildBay();
  const std::int64_t entered = driveIn();
  step(60);
  Meter atExit{true, -1};
  bay->atExit = [&] { atExit = now(); };
  const std::int64_t exited = driveOut();
  EXPECT_GT(exited, entered + 60);
  EXPECT_FALSE(atExit.shown) << "the exit hides the meter";
  EXPECT_EQ(atExit.fill, 0.0f) << "and empties it";
  EXPECT_TRUE(GameManager::levelComplete) << "the parking goes on";
  EXPECT_TRUE(now().shown);
  EXPECT_EQ(now().fill, ParkingDetector::kFillStep);

  expectFillingTo(exited + kLastFrameAfter - 1, exited, ParkingDetector::kFillStep);
  step();
  EXPECT_THAT(eventFrames("LevelComplete"), testing::ElementsAre(exited + kLastFrameAfter));
  EXPECT_EQ(car->transform().position(), kOutside) << "completed with the car out of the bay";
  EXPECT_FALSE(now().shown);
}

TEST_F(Parking, AFailWhileTheMeterRunsHoldsItShownWithItsFill) {
  buildBay();
  driveIn();
  step(30);
  const Meter held = now();
  ASSERT_TRUE(held.shown);
  ASSERT_GT(held.fill, 0.2f);
  GameManager::levelFail = true;
  step(300);
  EXPECT_TRUE(now().shown);
  EXPECT_EQ(now().fill, held.fill);
  EXPECT_TRUE(eventFrames("LevelComplete").empty());
}

TEST_F(Parking, AfterACompletionANewEntryStartsAnotherThatCompletes125FramesLater) {
  buildBay();
  const std::int64_t first = driveIn();
  step(static_cast<int>(kLastFrameAfter));
  ASSERT_EQ(eventFrames("LevelComplete").size(), 1u);
  driveOut();
  step(10);
  EXPECT_FALSE(now().shown) << "leaving after the completion starts nothing";
  EXPECT_EQ(now().fill, 0.0f);

  const std::int64_t second = driveIn();
  EXPECT_TRUE(now().shown);
  EXPECT_EQ(now().fill, ParkingDetector::kFillStep);
  expectFillingTo(second + kLastFrameAfter - 1, second, ParkingDetector::kFillStep);
  step();
  EXPECT_THAT(eventFrames("LevelComplete"), testing::ElementsAre(first + kLastFrameAfter, second + kLastFrameAfter));
}

// [the operation, and a bay without a meter] ----------------------------------

TEST_F(Parking, ResetParkingDectectorByNameEmptiesAndHidesTheMeter) {
  buildBay();
  meter->object().setActive(true);
  meter->setFillAmount(0.5f);
  EXPECT_TRUE(engine::OperationCall::parse("ParkingDetector.ResetParkingDectector").callOn(*detector));
  EXPECT_FALSE(now().shown);
  EXPECT_EQ(now().fill, 0.0f);
}

TEST_F(Parking, ABayWithoutAMeterSaysSoOnceAndCompletesNothing) {
  buildBay({}, false);
  driveIn();
  step(300);
  EXPECT_TRUE(eventFrames("LevelComplete").empty());
  EXPECT_THAT(errorsOf("ParkingDetector"),
              testing::ElementsAre(
                  testing::AllOf(testing::HasSubstr("ParkingZone"), testing::HasSubstr("parkingSlider is not set"))));
}

}  // namespace
