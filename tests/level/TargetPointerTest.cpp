// The pointer to the player's target: where on the screen's edge it goes and
// which way it turns for a target out of view, hidden for one in view; and in
// the level scene as the game builds it, shown for a first checkpoint behind
// the start, hidden once that checkpoint is in view, moving on to the bay when
// the chain is done, and hidden with no target left.
#include <gtest/gtest.h>

#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"
#include "level/GameManager.h"
#include "level/PlayerCheckPoints.h"
#include "level/TargetPointer.h"
#include "scenes/LevelScene.h"
#include "support/WorldFixture.h"

namespace {

using level::placePointer;

constexpr glm::vec2 kCanvas{1920, 1080};
constexpr float kEdge = 80, kTop = 190;

TEST(TargetPointerPlace, HiddenInViewAndOnTheEdgeTowardsTheTargetOtherwise) {
  struct Case {
    const char* name;
    glm::vec3 clip;  // x, y, w
    bool shown;
    glm::vec2 position;
    float rotation;
  };
  const float midY = (kTop + kCanvas.y - kEdge) * 0.5f;
  const Case cases[] = {
      {"in the middle of the view", {0, 0, 5}, false, {}, 0},
      {"near a corner of the view", {4.9f, -4.9f, 5}, false, {}, 0},
      {"past the right edge", {8, 0, 5}, true, {kCanvas.x - kEdge, midY}, 90},
      {"past the left edge", {-8, 0, 5}, true, {kEdge, midY}, -90},
      {"above the view", {0, 9, 5}, true, {kCanvas.x * 0.5f, kTop}, 0},
      {"below the view", {0, -9, 5}, true, {kCanvas.x * 0.5f, kCanvas.y - kEdge}, 180},
      {"behind, low: down", {0, -2, -5}, true, {kCanvas.x * 0.5f, kCanvas.y - kEdge}, 180},
      {"behind and to the right: its side kept", {30, 0, -5}, true, {kCanvas.x - kEdge, midY}, 90},
      {"behind, in the middle of the back view", {0, 0, -5}, true, {kCanvas.x * 0.5f, kCanvas.y - kEdge}, 180},
      {"beside the eye", {3, 0, 0}, true, {kCanvas.x - kEdge, midY}, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto place = placePointer(c.clip, kCanvas, kEdge, kTop);
    EXPECT_EQ(place.shown, c.shown);
    if (!c.shown) continue;
    EXPECT_NEAR(place.position.x, c.position.x, 0.01f);
    EXPECT_NEAR(place.position.y, c.position.y, 0.01f);
    EXPECT_NEAR(place.rotation, c.rotation, 0.01f);
  }
}

TEST(TargetPointerPlace, ADiagonalTargetPutsThePointerOnTheEdgeItCrossesTurnedTowardsIt) {
  // Up and to the right, more right than up: the right edge, above the middle.
  const auto place = placePointer({10, 3, 5}, kCanvas, kEdge, kTop);
  ASSERT_TRUE(place.shown);
  EXPECT_NEAR(place.position.x, kCanvas.x - kEdge, 0.01f);
  EXPECT_LT(place.position.y, (kTop + kCanvas.y - kEdge) * 0.5f);
  EXPECT_GT(place.position.y, kTop);
  EXPECT_GT(place.rotation, 0);
  EXPECT_LT(place.rotation, 90);
  EXPECT_FALSE(placePointer({NAN, 0, 1}, kCanvas, kEdge, kTop).shown);
}

class TargetPointerInLevel : public testing_support::WorldFixture {
 protected:
  void start(int levelNumber) {
    core::Prefs p(prefs);
    p.set(core::keys::Level, levelNumber);
    p.set(core::keys::PlayerCar, 0);
    p.set(core::keys::ShowControl, 0);
    build(scenes::buildLevelScene);
    // The play panel, which holds the pointer, comes in 2 s after the start.
    ASSERT_TRUE(runUntil([&] { return world.find("PlayPanel") != nullptr; }, 300));
    step(30);
  }
  level::TargetPointer& behaviour() { return *world.findFirst<level::TargetPointer>(); }
  engine::Object& pointer() { return behaviour().pointer->object(); }
  level::PlayerCheckPoints& chain() {
    return *level::GameManager::Instance.get()->playerCar()->getComponent<level::PlayerCheckPoints>();
  }
  const engine::Camera& camera() { return *engine::RenderRegistry::of(world).mainCamera(); }

  host::GameSystems& runtime = gameHost.addGameSystems();
};

TEST_F(TargetPointerInLevel, PointsDownAtAFirstCheckpointBehindTheStartAndHidesOnceItIsInView) {
  start(9);  // the car starts facing a dead end, its first checkpoint behind it
  engine::Object* first = chain().CheckPoints.at(0).get();
  ASSERT_EQ(behaviour().currentTarget(), first);
  const glm::vec3 seen = camera().worldToScreen(first->transform().position(), kCanvas);
  ASSERT_LT(seen.z, 0) << "behind the camera";
  ASSERT_TRUE(pointer().activeInHierarchy());
  const engine::ui::Rect& rect = *behaviour().pointer.get();
  EXPECT_GT(rect.anchoredPosition.y, behaviour().canvas->size().y * 0.5f) << "in the lower half";
  EXPECT_GT(std::fabs(rect.rotation), 90.0f) << "turned downwards, towards the back";

  // The same checkpoint in front of the camera, well in view.
  const engine::Camera& eye = camera();
  first->transform().setPosition(eye.transform().position() + eye.transform().forward() * 30.0f);
  step();
  EXPECT_FALSE(pointer().activeSelf());
}

TEST_F(TargetPointerInLevel, AfterTheLastCheckpointPointsAtTheBayAndHidesWithNoTargetLeft) {
  start(9);
  level::PlayerCheckPoints& c = chain();
  for (const engine::ObjectRef& marker : c.CheckPoints)
    if (engine::Object* o = marker.get()) o->setActive(false);
  c.i = static_cast<std::int32_t>(c.CheckPoints.size());
  engine::Object* bay = world.find("ParkingZone");
  ASSERT_NE(bay, nullptr);
  EXPECT_EQ(behaviour().currentTarget(), bay);

  // The bay put behind the camera is pointed at; gone, nothing is.
  const engine::Camera& eye = camera();
  bay->transform().setPosition(eye.transform().position() - eye.transform().forward() * 30.0f);
  step();
  EXPECT_TRUE(pointer().activeSelf());
  bay->setActive(false);
  step();
  EXPECT_EQ(behaviour().currentTarget(), nullptr);
  EXPECT_FALSE(pointer().activeSelf());
}

}  // namespace
