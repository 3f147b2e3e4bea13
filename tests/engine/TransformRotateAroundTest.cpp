// Transform::rotateAround, as the menu's orbits use it: the world position
// swings round the point, the facing turns with it, the axis's length does
// not matter, and a parent's pose is taken into account.
#include <gtest/gtest.h>

#include "engine/Object.h"
#include "engine/Transform.h"
#include "support/WorldFixture.h"

namespace {

using engine::Vec3;

struct RotateAroundCase {
  const char* name;
  Vec3 parentAt, parentEuler;  // the orbiter's parent's pose
  Vec3 start;                  // the orbiter's world position
  Vec3 point, axis;
  float degrees;
  Vec3 end;      // its world position after the turn
  float endYaw;  // its world yaw after it (it starts at 0)
};

class RotateAround : public testing_support::WorldFixture, public ::testing::WithParamInterface<RotateAroundCase> {};

TEST_P(RotateAround, SwingsPositionAndFacingTogether) {
  const RotateAroundCase& c = GetParam();
  engine::Object* orbiter = nullptr;
  build([&](engine::World& w) {
    engine::Object& parent = w.createObject("Parent");
    parent.transform().setLocalPosition(c.parentAt);
    parent.transform().setLocalEuler(c.parentEuler);
    orbiter = &w.createObject("Orbiter", &parent);
    orbiter->transform().setPosition(c.start);
    orbiter->transform().setRotation(engine::quatFromEuler({0, 0, 0}));
  });
  orbiter->transform().rotateAround(c.point, c.axis, c.degrees);
  const Vec3 p = orbiter->transform().position();
  EXPECT_NEAR(p.x, c.end.x, 1e-4f);
  EXPECT_NEAR(p.y, c.end.y, 1e-4f);
  EXPECT_NEAR(p.z, c.end.z, 1e-4f);
  EXPECT_NEAR(orbiter->transform().euler().y, c.endYaw, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RotateAround,
    ::testing::Values(
        // Positive yaw turns +Z towards +X: a point behind the centre swings to its -X side.
        RotateAroundCase{"QuarterTurn", {0, 0, 0}, {0, 0, 0}, {0, 1, -4}, {0, 0, 0}, {0, 1, 0}, 90, {-4, 1, 0}, 90},
        RotateAroundCase{"LongAxis", {0, 0, 0}, {0, 0, 0}, {0, 1, -4}, {0, 0, 0}, {0, 10, 0}, 90, {-4, 1, 0}, 90},
        RotateAroundCase{"OffCentre", {0, 0, 0}, {0, 0, 0}, {3, 2, 1}, {3, 0, 5}, {0, 1, 0}, 180, {3, 2, 9}, 180},
        RotateAroundCase{
            "UnderATurnedParent", {5, 0, 0}, {0, 30, 0}, {0, 0, -2}, {0, 0, 0}, {0, 1, 0}, -90, {2, 0, 0}, -90}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace
