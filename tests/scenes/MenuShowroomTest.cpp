// The menu's showroom drawn offscreen from each of its three views: the car
// on its turntable in the middle of the frame, lit, against the dark studio;
// and the rig's controller as the camera moves need it.
//
// CURBSIDE_SHOWROOM_SHOTS=<folder> also writes each view as a PNG there, to
// look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Offscreen.h"
#include "presentation/AnimationController.h"
#include "scenes/CarFleet.h"
#include "scenes/CarModel.h"
#include "scenes/MenuShowroom.h"
#include "support/WorldFixture.h"

namespace {

using engine::Vec3;
using engine::render::Image;

constexpr int kShowroomW = 240, kShowroomH = 136;

class ShowroomViews : public testing_support::WorldFixture {
 protected:
  void buildStand() {
    build([this](engine::World& w) {
      engine::Object& cars = w.createObject("Showroom");
      for (int i = 0; i < 2; ++i) {
        engine::Object& car = w.createObject("Car" + std::to_string(i), &cars);
        scenes::buildCarModel(car, scenes::fleetCars().at(static_cast<std::size_t>(i)));
        car.setActive(i == 0);
      }
      const scenes::Showroom s = scenes::buildShowroom(w, cars);
      camera = &s.camera;
      controller = &s.controller;
    });
    step();
  }
  Image shot(const std::string& view) {
    std::string error;
    engine::render::OffscreenRenderer* r = engine::render::OffscreenRenderer::shared(error);
    if (!r) throw std::runtime_error(error);
    if (!r->render(world, nullptr, kShowroomW, kShowroomH, error)) throw std::runtime_error(error);
    Image image;
    r->readPixels(image);
    if (const char* folder = std::getenv("CURBSIDE_SHOWROOM_SHOTS")) {
      if (!engine::render::writeScreenshot(world, nullptr,
                                           std::filesystem::path(folder) / ("showroom-" + view + ".png"), 960, 540,
                                           error))
        ADD_FAILURE() << error;
    }
    return image;
  }
  // Waits out a move: 2 s long at speed 1, played at half speed.
  void finishMove() { step(4 * 60 + 5); }

  engine::Camera* camera = nullptr;
  presentation::AnimationController* controller = nullptr;
};

int brightness(const Image::Pixel& p) { return p.r + p.g + p.b; }

// The car is in view and lit: the point at its middle lands in the middle
// third of the frame, in front of the eye, and most pixels round it are
// brighter than the studio behind.
void expectCarInView(const Image& image, const engine::Camera& camera, const std::string& view) {
  const Vec3 carMiddle{0, 0.6f, 0};
  const glm::vec2 size{static_cast<float>(image.width), static_cast<float>(image.height)};
  const Vec3 p = camera.worldToScreen(carMiddle, size);
  ASSERT_GT(p.z, 0) << view << ": the car is behind the camera";
  EXPECT_GT(p.x, size.x / 3) << view;
  EXPECT_LT(p.x, size.x * 2 / 3) << view;
  EXPECT_GT(p.y, size.y / 3) << view;
  EXPECT_LT(p.y, size.y * 2 / 3) << view;

  const int background = brightness(image.at(2, 2));  // the top corner: the studio's dark
  int lit = 0, total = 0;
  for (int dy = -6; dy <= 6; ++dy)
    for (int dx = -6; dx <= 6; ++dx) {
      const int x = static_cast<int>(p.x) + dx, y = static_cast<int>(p.y) + dy;
      ++total;
      if (brightness(image.at(x, y)) > background + 60) ++lit;
    }
  EXPECT_GT(lit * 2, total) << view << ": " << lit << " of " << total << " pixels round the car are lit";
}

TEST_F(ShowroomViews, TheCarStandsLitInTheMiddleOfEveryView) {
  buildStand();
  expectCarInView(shot("main"), *camera, "main menu");
  controller->GoToGarage();
  finishMove();
  expectCarInView(shot("garage"), *camera, "garage");
  controller->GoToLevels();
  finishMove();
  expectCarInView(shot("levels"), *camera, "level selection");
}

TEST_F(ShowroomViews, TheCarTurnsWithItsTurntableInPlace) {
  buildStand();
  const engine::Object* car = world.find("Car0");
  const engine::Object* table = world.find("Turntable");
  ASSERT_NE(car, nullptr);
  ASSERT_NE(table, nullptr);
  step(59);  // a second of frames, the first included
  for (const engine::Object* turning : {car, table}) {
    EXPECT_NEAR(turning->transform().euler().y, 30.0f, 1e-2f) << turning->name();
    EXPECT_LT(glm::length(turning->transform().position()), 1e-4f) << turning->name() << " stays on its spot";
  }
}

TEST(ShowroomCameraMoves, HoldTheFourParametersAndTheChainOfMoves) {
  const auto moves = scenes::showroomCameraMoves();
  for (const char* p : {"main", "grg", "level", "lvlgrg"}) EXPECT_GE(moves->parameterIndex(p), 0) << p;
  const scenes::ShowroomViews& v = scenes::showroomViews();
  // Each move leaves one view and ends on the next in the chain.
  const struct {
    const char* state;
    const scenes::ShowroomView *from, *to;
  } chain[] = {{"MainToGarage", &v.main, &v.garage},
               {"GarageToMain", &v.garage, &v.main},
               {"GarageToLevels", &v.garage, &v.levels},
               {"LevelsToGarage", &v.levels, &v.garage}};
  for (const auto& move : chain) {
    const int s = moves->stateIndex(move.state);
    ASSERT_GE(s, 0) << move.state;
    const float end = moves->states()[static_cast<std::size_t>(s)].duration;
    EXPECT_GT(end, 0) << move.state;
    const engine::SampledPose first = moves->sample(s, 0), last = moves->sample(s, end + 1);
    EXPECT_LT(glm::length(first.position - move.from->eye), 1e-4f) << move.state;
    EXPECT_LT(glm::length(last.position - move.to->eye), 1e-4f) << move.state << " holds its last view";
  }
  EXPECT_EQ(moves->states()[static_cast<std::size_t>(moves->defaultState())].name, "MainMenu");
}

}  // namespace
