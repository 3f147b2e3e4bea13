// Every camera view keeps the car in the picture: on every level, with the
// car at its start point, in each view; then driven along the level's
// reference route for a few seconds, a second in each view, checked every
// frame. "In the picture" is the centre of the car's box landing inside the
// image, in front of the camera. The one exception is the bumper view while
// the car reverses, which looks out behind the car by design: there it must
// face backwards, from the car's tail.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "engine/Assets.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/vehicle/Autopilot.h"
#include "engine/vehicle/CarViewCamera.h"
#include "engine/vehicle/ChaseCamera.h"
#include "level/LevelBuilder.h"
#include "level/LevelFile.h"
#include "level/ReferenceRoute.h"
#include "scenes/CarFleet.h"
#include "support/WorldFixture.h"

namespace {

using engine::Object;
using engine::Vec3;
using engine::vehicle::CarView;
using engine::vehicle::CarViewCamera;
using engine::vehicle::VehicleController;

constexpr CarView kViews[] = {CarView::Chase, CarView::TopDown, CarView::Bumper};

const char* nameOf(CarView view) {
  switch (view) {
    case CarView::Chase: return "chase";
    case CarView::TopDown: return "top-down";
    case CarView::Bumper: return "bumper";
  }
  return "?";
}

class CarViews : public testing_support::WorldFixture {
 protected:
  // The camera as the level scene makes it: the camera, its chase, then the other views.
  void addCamera(engine::World& w, Object& target) {
    Object& o = w.createObject("Main Camera");
    o.setTag("MainCamera");
    eye = &o.addComponent<engine::Camera>();
    auto& chase = o.addComponent<engine::vehicle::ChaseCamera>();
    views = &o.addComponent<CarViewCamera>();
    chase.setTarget(&target);
  }

  Vec3 carCentre() const {
    const auto& collider = *car->object().getComponent<engine::physics::Collider>();
    const engine::Transform& t = car->transform();
    return t.position() + t.rotation() * collider.center();
  }

  // Empty when the view holds the car as it should; else what is wrong.
  std::string framingFault() const {
    std::ostringstream where;
    const Vec3 at = eye->transform().position();
    where << " (" << nameOf(views->view()) << " view, camera at " << at.x << ", " << at.y << ", " << at.z << ")";
    if (views->lookingBack()) {
      const float facing = glm::dot(eye->transform().forward(), car->transform().forward());
      if (facing > -0.5f) return "the reversing view does not face backwards" + where.str();
      return {};
    }
    const glm::vec2 image = runtime.input.windowSize;
    const glm::vec3 seen = eye->worldToScreen(carCentre(), image);
    if (seen.z <= eye->nearClip) return "the car is behind the camera" + where.str();
    if (seen.x < 0 || seen.x > image.x || seen.y < 0 || seen.y > image.y) {
      std::ostringstream out;
      out << "the car's centre is out of the picture, at " << seen.x << ", " << seen.y << where.str();
      return out.str();
    }
    return {};
  }

  host::GameSystems& runtime = gameHost.addGameSystems();
  VehicleController* car = nullptr;
  engine::Camera* eye = nullptr;
  CarViewCamera* views = nullptr;
};

class CameraViewsOnEveryLevel : public CarViews, public testing::WithParamInterface<int> {};

TEST_P(CameraViewsOnEveryLevel, EachViewHoldsTheCarAtTheStartAndAlongTheRoute) {
  const int number = GetParam();
  std::string error;
  const std::optional<level::LevelFile> file =
      level::loadLevelFile(engine::assetPath("levels/" + level::levelFileName(number)), number, error);
  ASSERT_TRUE(file) << error;
  engine::vehicle::Autopilot* pilot = nullptr;
  build([&](engine::World& w) {
    engine::Object& built = level::buildLevel(w, *file, nullptr);
    level::hideAsStartUpDoes(built, *file);
    car = &scenes::buildFleetCar(w, nullptr, 0);
    car->transform().setPosition(file->start.position);
    car->transform().setEuler(file->start.rotation);
    pilot = &car->object().addComponent<engine::vehicle::Autopilot>();
    addCamera(w, car->object());
  });
  step();  // the car joins the physics world and the views read it
  for (const CarView view : kViews) {
    views->setView(view);
    step();
    const std::string fault = framingFault();
    EXPECT_TRUE(fault.empty()) << "at the start: " << fault;
  }
  views->setView(CarView::Chase);
  const Vec3 start = car->transform().position();
  pilot->drive(*car, level::autopilotRoute(file->route));
  constexpr int kFramesPerView = 60;
  for (const CarView view : kViews) {
    views->setView(view);
    for (int f = 1; f <= kFramesPerView; ++f) {
      step();
      const std::string fault = framingFault();
      ASSERT_TRUE(fault.empty()) << "frame " << f << " of the drive in this view: " << fault;
    }
  }
  EXPECT_GT(glm::length(car->transform().position() - start), 1.0f) << "the car hardly moved along its route";
}

INSTANTIATE_TEST_SUITE_P(Levels, CameraViewsOnEveryLevel, testing::Range(1, level::kLevelCount + 1),
                         [](const testing::TestParamInfo<int>& caseInfo) {
                           return level::levelObjectName(caseInfo.param);
                         });

// The bumper view backing up: out over the rear bumper, facing backwards and
// a little down, from the car's tail, with the reversing camera's wide lens;
// forward again, with the camera's own lens, once the car drives on.
TEST_F(CarViews, TheBumperViewLooksOutBehindWhileTheCarReverses) {
  build([&](engine::World& w) {
    Object& ground = w.createObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<engine::physics::Collider>().setBox({80, 1, 80});
    car = &scenes::buildFleetCar(w, nullptr, 0);
    addCamera(w, car->object());
  });
  const float ownLens = eye->fieldOfView;
  ASSERT_LT(ownLens, views->reverseFieldOfView);
  views->setView(CarView::Bumper);
  step(2);
  EXPECT_FALSE(views->lookingBack());
  EXPECT_GT(glm::dot(eye->transform().forward(), car->transform().forward()), 0.99f) << "along the car, forward";
  EXPECT_EQ(eye->fieldOfView, ownLens);

  car->setCodeInput({-1, 0, 0, false});
  ASSERT_TRUE(runUntil([&] { return car->forwardSpeed() < -1.0f; }, 240)) << "the car never backed up";
  EXPECT_TRUE(views->lookingBack());
  const Vec3 look = eye->transform().forward();
  EXPECT_LT(glm::dot(look, car->transform().forward()), -0.9f) << "faces backwards";
  EXPECT_LT(look.y, 0) << "and down, to the ground behind";
  const Vec3 fromCar = eye->transform().position() - carCentre();
  EXPECT_LT(glm::dot(fromCar, car->transform().forward()), 0) << "from the car's tail";
  EXPECT_EQ(eye->fieldOfView, views->reverseFieldOfView) << "a reversing camera's wide lens";
  EXPECT_TRUE(framingFault().empty()) << framingFault();

  // Stopping to change direction keeps the view; driving forward turns it round.
  car->setCodeInput({0, 0, 1, false});
  ASSERT_TRUE(runUntil([&] { return std::abs(car->forwardSpeed()) < 0.05f; }, 240));
  step(30);
  EXPECT_TRUE(views->lookingBack()) << "at rest, still backing";
  car->setCodeInput({1, 0, 0, false});
  ASSERT_TRUE(runUntil([&] { return car->forwardSpeed() > 1.0f; }, 240));
  EXPECT_FALSE(views->lookingBack());
  EXPECT_GT(glm::dot(eye->transform().forward(), car->transform().forward()), 0.99f);
  EXPECT_EQ(eye->fieldOfView, ownLens);
  views->setView(CarView::Chase);
  step();
  EXPECT_EQ(eye->fieldOfView, ownLens) << "the chase view's lens is the camera's own";
}

// Backed up against a wall, the reversing view stays on the car's side of
// it with room for its near plane: from inside the wall the picture would
// show what lies beyond it and not the wall.
TEST_F(CarViews, TheReversingViewStaysOffAWallTheCarBacksInto) {
  constexpr float kWallFace = -4.0f;  // z of the wall's face towards the car
  build([&](engine::World& w) {
    Object& ground = w.createObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<engine::physics::Collider>().setBox({80, 1, 80});
    Object& wall = w.createObject("Wall");
    wall.transform().setPosition({0, 2, kWallFace - 0.5f});
    wall.addComponent<engine::physics::Collider>().setBox({10, 4, 1});
    car = &scenes::buildFleetCar(w, nullptr, 0);
    addCamera(w, car->object());
  });
  views->setView(CarView::Bumper);
  step(2);
  car->setCodeInput({-1, 0, 0, false});
  ASSERT_TRUE(runUntil([&] { return car->forwardSpeed() < -1.0f; }, 240)) << "the car never backed up";
  ASSERT_TRUE(runUntil([&] { return std::abs(car->forwardSpeed()) < 0.05f; }, 600)) << "the wall never stopped it";
  step(10);
  ASSERT_TRUE(views->lookingBack());
  const Vec3 at = eye->transform().position();
  EXPECT_GT(at.z, kWallFace + eye->nearClip) << "the camera at " << at.z << " is in or past the wall's face";
  EXPECT_TRUE(framingFault().empty()) << framingFault();
}

// The chase camera takes the picture back whenever the chosen view is the
// chase or the celebration's camera is up, and gives it up otherwise.
TEST_F(CarViews, TheChaseCameraFollowsOnlyInTheChaseViewOrWhileTheCelebrationShows) {
  Object* celebration = nullptr;
  build([&](engine::World& w) {
    car = &scenes::buildFleetCar(w, nullptr, 0);
    addCamera(w, car->object());
    celebration = &w.createObject("FireWorksCam", &eye->object());
    celebration->setActive(false);
    views->chaseWhile = celebration->ref();
  });
  auto* chase = eye->object().getComponent<engine::vehicle::ChaseCamera>();
  step();
  struct Case {
    CarView view;
    bool celebrating, follows;
  } cases[] = {{CarView::Chase, false, true},
               {CarView::TopDown, false, false},
               {CarView::Bumper, false, false},
               {CarView::TopDown, true, true},
               {CarView::Bumper, true, true}};
  for (const Case& c : cases) {
    views->setView(c.view);
    celebration->setActive(c.celebrating);
    step();
    EXPECT_EQ(chase->follows, c.follows) << nameOf(c.view) << (c.celebrating ? ", celebrating" : "");
  }
}

}  // namespace
