// The garage's cars as the player sees them: each built from parts, wheels
// that follow the vehicle, and the dearest three with more on them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "scenes/CarFleet.h"
#include "scenes/CarModel.h"
#include "support/WorldFixture.h"

namespace {

// Counts the objects with a mesh renderer in the whole tree below and including this one. An
// object that just groups others adds nothing itself, but its children are still counted.
int partCount(const engine::Object& o) {
  int n = o.getComponent<engine::MeshRenderer>() ? 1 : 0;
  for (const engine::Object* c : o.children()) n += partCount(*c);
  return n;
}

class CarModels : public testing_support::WorldFixture {
 protected:
  host::GameSystems& runtime = gameHost.addGameSystems();
};

TEST_F(CarModels, EveryCarHasABodyACabinLightsAndFourWheelsAndTheDearestHaveMore) {
  std::vector<int> parts;
  build([&](engine::World& w) {
    // Built in index order, so parts[i] belongs to car i.
    for (int i = 0; i < 8; ++i) parts.push_back(partCount(scenes::buildFleetCar(w, nullptr, i).object()));
  });
  for (const char* name : {"Pip", "Goliath"}) {
    const engine::Object* car = world.findByPath(name);
    ASSERT_NE(car, nullptr);
    for (const char* p : {"Model/Body", "Model/Cabin", "Model/HeadlightLeft", "Model/TailLightRight",
                          "WheelFrontLeft/Tyre", "WheelRearRight/Hub"})
      EXPECT_NE(car->findChild(p), nullptr) << name << " has " << p;
  }
  // Car 0 is the yardstick for cars 5 to 7; the counts of cars 1 to 4 are not compared.
  const int plain = parts[0];
  for (int i = 5; i < 8; ++i) EXPECT_GT(parts[i], plain) << "car " << i << " is one of the dearest";
}

TEST_F(CarModels, WheelsFollowTheVehicleTheyRollAndTheFrontOnesSteer) {
  engine::vehicle::VehicleController* car = nullptr;
  build([&](engine::World& w) {
    engine::Object& ground = w.createObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<engine::physics::Collider>().setBox({200, 1, 200});
    car = &scenes::buildFleetCar(w, nullptr, 0);
    car->transform().setPosition({0, 0.05f, 0});
  });
  step(30);
  engine::Object* front = car->object().findChild("WheelFrontLeft");
  engine::Object* rear = car->object().findChild("WheelRearLeft");
  // Taken after the car has settled, so the change measured later comes from driving.
  const engine::Quat rearBefore = rear->transform().rotation();
  // The ground's top is at y = 0, so the centre of a wheel resting on it is one radius up.
  EXPECT_NEAR(front->transform().position().y, car->tuning.wheelRadius, 0.05f) << "the tyre sits on the ground";
  car->setCodeInput({0.5f, 1, 0, false});
  step(60);
  // A wheel drawn at the car's own origin would give 0 here.
  EXPECT_GT(glm::length(front->transform().position() - car->transform().position()), 1.0f);
  // The dot product of two unit quaternions is the cosine of half the angle between them, and its
  // sign carries no meaning, hence the absolute value. Below 0.999 the wheel has turned by more
  // than about 5 degrees.
  EXPECT_LT(std::fabs(glm::dot(rear->transform().rotation(), rearBefore)), 0.999f) << "the rear wheel rolled";
  // The car itself has turned by now, so its yaw is taken off to leave the angle of the steering.
  const float frontYaw = front->transform().euler().y - car->transform().euler().y;
  EXPECT_GT(std::fabs(frontYaw), 20.0f) << "the front wheel is turned";
}

}  // namespace
