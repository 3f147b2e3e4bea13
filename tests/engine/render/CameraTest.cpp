// The camera's matrices: where a world point lands on the screen.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "support/WorldFixture.h"

namespace {

class CameraProjection : public testing_support::WorldFixture {
 protected:
  engine::Camera& make(engine::Vec3 at, engine::Vec3 euler) {
    build([&](engine::World& w) {
      engine::Object& o = w.createObject("Camera");
      o.transform().setLocalPosition(at);
      o.transform().setLocalEuler(euler);
      camera = &o.addComponent<engine::Camera>();
    });
    return *camera;
  }
  engine::Camera* camera = nullptr;
};

TEST_F(CameraProjection, PointsLandWhereTheEyeSeesThem) {
  engine::Camera& cam = make({0, 0, 0}, {0, 0, 0});
  const glm::vec2 size{320, 180};
  const engine::Vec3 ahead = cam.worldToScreen({0, 0, 10}, size);
  EXPECT_NEAR(ahead.x, 160, 1e-3);
  EXPECT_NEAR(ahead.y, 90, 1e-3);
  EXPECT_NEAR(ahead.z, 10, 1e-4);
  // +X is to the right (positive yaw turns +Z towards +X), +Y up, the image's y down.
  EXPECT_GT(cam.worldToScreen({1, 0, 10}, size).x, 160);
  EXPECT_LT(cam.worldToScreen({0, 1, 10}, size).y, 90);
  // The top edge of the view at 60 degrees: tan(30) * distance up.
  EXPECT_NEAR(cam.worldToScreen({0, std::tan(glm::radians(30.0f)) * 10, 10}, size).y, 0, 0.01);
  EXPECT_LT(cam.worldToScreen({0, 0, -5}, size).z, 0);  // behind the eye
}

TEST_F(CameraProjection, ThePoseOfTheObjectIsTheView) {
  // Above the origin, pitched straight down: the origin is in the middle,
  // and a point further along +Z is towards the top of the image.
  engine::Camera& cam = make({0, 10, 0}, {90, 0, 0});
  const engine::Vec3 origin = cam.worldToScreen({0, 0, 0}, {200, 200});
  EXPECT_NEAR(origin.x, 100, 0.01);
  EXPECT_NEAR(origin.y, 100, 0.01);
  EXPECT_NEAR(origin.z, 10, 1e-3);
  EXPECT_LT(cam.worldToScreen({0, 0, 2}, {200, 200}).y, 100);
}

}  // namespace
