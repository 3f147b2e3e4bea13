// The guide's path against the steering: at full lock it bends towards the
// side the wheels point, on the circle the car's corner runs on about its
// turning centre, both going forward and reversing; at a straight wheel it
// runs straight out of the bumper.
#include "level/GuidePath.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace {

using level::GuideCar;
using level::GuideSide;

constexpr float kLock = 35;  // the default car's full lock, degrees

// The circle through three points: its centre (the radius is the distance to any).
glm::vec2 circleThrough(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  const float d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
  const float aa = glm::dot(a, a), bb = glm::dot(b, b), cc = glm::dot(c, c);
  return {(aa * (b.y - c.y) + bb * (c.y - a.y) + cc * (a.y - b.y)) / d,
          (aa * (c.x - b.x) + bb * (a.x - c.x) + cc * (b.x - a.x)) / d};
}

struct LockCase {
  const char* what;
  float steer;
  bool reversing;
};

class GuideAtFullLock : public testing::TestWithParam<LockCase> {};

TEST_P(GuideAtFullLock, BendsOnTheCornersCircleTowardsTheWheels) {
  const LockCase c = GetParam();
  const GuideCar car;
  // Worked by hand, apart from the code: the rear axle's circle has radius
  // wheelbase / tan(lock), its centre on the rear axle's line to the side
  // the wheels point.
  const float rearRadius = car.wheelbase / std::tan(glm::radians(std::fabs(c.steer)));
  const float toSide = c.steer > 0 ? 1.0f : -1.0f;
  const glm::vec2 centre{toSide * rearRadius, -car.wheelbase / 2};
  for (GuideSide side : {GuideSide::Left, GuideSide::Right}) {
    SCOPED_TRACE(side == GuideSide::Left ? "left line" : "right line");
    const glm::vec2 start = level::guidePoint(car, c.steer, c.reversing, side, 0);
    const glm::vec2 middle = level::guidePoint(car, c.steer, c.reversing, side, 1.5f);
    const glm::vec2 end = level::guidePoint(car, c.steer, c.reversing, side, 3.0f);
    // It starts at the bumper's corner on its side.
    EXPECT_NEAR(start.x, static_cast<float>(side) * car.width / 2, 1e-4f);
    EXPECT_NEAR(start.y, (c.reversing ? -1 : 1) * car.length / 2, 1e-4f);
    // It leaves the bumper the way the car goes, and bends towards the wheels.
    EXPECT_EQ(end.y > start.y, !c.reversing);
    EXPECT_EQ(end.x > start.x, c.steer > 0);
    // Its curve is the corner's circle about the turning centre.
    const glm::vec2 drawnCentre = circleThrough(start, middle, end);
    EXPECT_NEAR(drawnCentre.x, centre.x, 0.02f);
    EXPECT_NEAR(drawnCentre.y, centre.y, 0.02f);
    EXPECT_NEAR(glm::distance(drawnCentre, end), glm::distance(centre, start), 0.02f);
  }
}

INSTANTIATE_TEST_SUITE_P(BothWaysAndBothLocks, GuideAtFullLock,
                         testing::Values(LockCase{"right_forward", kLock, false},
                                         LockCase{"left_forward", -kLock, false},
                                         LockCase{"right_reversing", kLock, true},
                                         LockCase{"left_reversing", -kLock, true}),
                         [](const testing::TestParamInfo<LockCase>& param) { return std::string(param.param.what); });

TEST(GuideAtFullLock, TheInnerLineTurnsTighterThanTheOuter) {
  const GuideCar car;
  const auto radiusOf = [&](GuideSide side) {
    const glm::vec2 centre = *level::turningCentre(car, kLock);
    return glm::distance(centre, level::guidePoint(car, kLock, false, side, 2));
  };
  EXPECT_LT(radiusOf(GuideSide::Right), radiusOf(GuideSide::Left));
}

TEST(GuideStraight, RunsStraightOutOfEachBumperAtAStraightWheel) {
  const GuideCar car;
  for (float steer : {0.0f, 0.001f, -0.001f}) {
    SCOPED_TRACE(steer);
    EXPECT_FALSE(level::rearAxleTurnRadius(car.wheelbase, steer).has_value());
    for (bool reversing : {false, true})
      for (float along : {0.0f, 0.5f, 1.0f, 3.0f}) {
        const glm::vec2 right = level::guidePoint(car, steer, reversing, GuideSide::Right, along);
        const glm::vec2 left = level::guidePoint(car, steer, reversing, GuideSide::Left, along);
        EXPECT_NEAR(right.x, car.width / 2, 1e-5f);
        EXPECT_NEAR(left.x, -car.width / 2, 1e-5f);
        EXPECT_NEAR(right.y, reversing ? -car.length / 2 - along : car.length / 2 + along, 1e-5f);
      }
  }
}

TEST(GuideRadius, IsTheWheelbaseOverTheTangentSignedByTheSide) {
  EXPECT_NEAR(*level::rearAxleTurnRadius(2.6f, 35), 2.6f / std::tan(glm::radians(35.0f)), 1e-4f);
  EXPECT_NEAR(*level::rearAxleTurnRadius(2.6f, -35), -2.6f / std::tan(glm::radians(35.0f)), 1e-4f);
  EXPECT_NEAR(*level::rearAxleTurnRadius(3.0f, 45), 3.0f, 1e-4f);
}

// Whether the car's body hides a mark's place from the camera: the default
// car is 1.8 m wide, 4.2 m long and 1.4 m high about the origin, its body
// to 0.77 m and its cabin on it 1.55 m wide; a mark's words stand on the
// ground just outside a guide line, ahead or behind.
struct HideCase {
  const char* what;
  glm::vec3 eye, point;
  bool hidden;
};

TEST(GuideMarksHidden, OnlyWhereTheBodyStandsBetweenTheEyeAndTheMark) {
  const GuideCar car;
  const glm::vec3 aheadRight{1.35f, 0.02f, 2.6f}, behindRight{1.35f, 0.02f, -2.6f};
  const HideCase cases[] = {
      {"low behind the car, looking at a mark ahead", {0, 0.55f, -4.7f}, aheadRight, true},
      {"low behind the car, looking at a mark behind", {0, 0.55f, -4.7f}, behindRight, false},
      {"high over the car", {0, 8, -1}, aheadRight, false},
      {"at the rear bumper, looking back", {0, 0.55f, -2.15f}, behindRight, false},
      {"inside the car", {0, 0.8f, 0.2f}, aheadRight, false},
      {"off to the side, past the car's end", {6, 0.5f, 4}, aheadRight, false},
      {"level with the roof's top, behind", {0, 1.45f, -6}, {0, 1.45f, 6}, false},
      {"through the body's middle", {0, 0.7f, -6}, {0, 0.7f, 6}, true},
      {"through the cabin", {0, 1.2f, -6}, {0, 1.2f, 6}, true},
      {"over the body beside the cabin", {0.85f, 1.0f, -6}, {0.85f, 1.0f, 6}, false},
  };
  for (const HideCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(level::carHides(car, c.eye, c.point), c.hidden);
  }
}

}  // namespace
