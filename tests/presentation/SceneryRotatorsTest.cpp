// The turning scenery: the spinner's angle frame by frame (never wrapped),
// the turn it clears and the parents' turns it makes up for on screen; the
// rotor's 50 degrees a frame about its own mast under any parent. Both count
// frames, so neither a paused game nor a long frame changes a step.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Object.h"
#include "level/LevelBuilder.h"
#include "presentation/CircleRotator.h"
#include "presentation/HeliRotator.h"
#include "presentation/UIAnimator.h"
#include "scenes/MenuInterface.h"
#include "scenes/MenuLoading.h"
#include "support/UiFixture.h"

namespace {

using engine::Quat;
using engine::Vec3;

// Same rotation, whichever of the two quaternions stands for it.
::testing::AssertionResult sameTurn(const Quat& a, const Quat& b) {
  const float dot = std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
  if (dot > 1 - 1e-5f) return ::testing::AssertionSuccess();
  const Vec3 ea = engine::eulerFromQuat(a), eb = engine::eulerFromQuat(b);
  return ::testing::AssertionFailure() << "(" << ea.x << ", " << ea.y << ", " << ea.z << ") is not (" << eb.x << ", "
                                       << eb.y << ", " << eb.z << ")";
}

// The on-screen turn of a laid-out rect, degrees clockwise.
float screenTurn(const engine::ui::Rect& r) {
  const glm::vec2 x = r.worldMap().xAxis;
  return glm::degrees(std::atan2(x.y, x.x));
}

// How the frames are run: a paused game's time scale, a long frame.
struct Pace {
  float timeScale;
  double unscaledStep;
};
constexpr Pace kPlay{1, engine::World::kHeadlessStep};
constexpr Pace kPaused{0.0001f, engine::World::kHeadlessStep};
constexpr Pace kSlowFrames{1, 0.25};

struct SpinnerCase {
  const char* what;
  float start;
  int frames;
  Pace pace;
  float angle;  // targetRotation after the frames
};

class SpinnerTurns : public ui_testing::UiFixture, public ::testing::WithParamInterface<SpinnerCase> {};

TEST_P(SpinnerTurns, HalfADegreeEachFrameUnwrapped) {
  const SpinnerCase& c = GetParam();
  presentation::CircleRotator* spinner = nullptr;
  engine::ui::Rect* rect = nullptr;
  build([&](engine::World& w) {
    engine::Object& root = canvas(w);
    engine::Object& ring = element(w, root, "Ring", {200, 200}, {80, 80});
    rect = ring.getComponent<engine::ui::Rect>();
    spinner = &ring.addComponent<presentation::CircleRotator>();
    spinner->targetRotation = c.start;
  });
  world.setTimeScale(c.pace.timeScale);
  for (int i = 0; i < c.frames; ++i) step(1, c.pace.unscaledStep);

  EXPECT_FLOAT_EQ(spinner->targetRotation, c.angle);
  EXPECT_FLOAT_EQ(rect->rotation, -c.angle) << "drawn clockwise as the angle falls";
  EXPECT_TRUE(sameTurn(spinner->transform().rotation(), engine::quatFromEuler({0, 0, c.angle})));
}

INSTANTIATE_TEST_SUITE_P(
    Frames, SpinnerTurns,
    ::testing::Values(SpinnerCase{"OneFrame", 10, 1, kPlay, 9.5f}, SpinnerCase{"TwentyFrames", 10, 20, kPlay, 0},
                      SpinnerCase{"PastZero", 10, 30, kPlay, -5}, SpinnerCase{"PastATurn", 0, 800, kPlay, -400},
                      SpinnerCase{"Paused", 10, 20, kPaused, 0}, SpinnerCase{"SlowFrames", 10, 20, kSlowFrames, 0}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.what); });

using SpinnerOnAPanel = ui_testing::UiFixture;

TEST_F(SpinnerOnAPanel, ClearsItsTiltAndStandsAtItsAngleWhateverThePanelsTurn) {
  presentation::CircleRotator* spinner = nullptr;
  engine::ui::Rect* rect = nullptr;
  build([&](engine::World& w) {
    engine::Object& root = canvas(w);
    engine::Object& panel = element(w, root, "Panel", {400, 300}, {600, 400});
    panel.getComponent<engine::ui::Rect>()->rotation = 30;
    panel.transform().setLocalEuler({0, 70, 0});
    engine::Object& ring = element(w, panel, "Ring", {100, 100}, {80, 80});
    ring.transform().setLocalEuler({30, 40, 0});
    rect = ring.getComponent<engine::ui::Rect>();
    spinner = &ring.addComponent<presentation::CircleRotator>();
    spinner->targetRotation = 10;
  });
  frame();

  const Vec3 standing = spinner->transform().euler();
  EXPECT_NEAR(standing.x, 0, 1e-3f);
  EXPECT_NEAR(standing.y, 0, 1e-3f);
  EXPECT_NEAR(standing.z, 9.5f, 1e-3f);
  EXPECT_NEAR(screenTurn(*rect), -9.5f, 1e-3f) << "the panel's 30 degrees are made up for";
}

// The menu's loading panel, shown, with its wheel beside the word.
TEST_F(SpinnerOnAPanel, TheLoadingPanelsWheelTurnsClockwiseAboutItsHub) {
  engine::Object* wheel = nullptr;
  build([&](engine::World& w) {
    const scenes::MenuInterface menu = scenes::buildMenuInterface(w);
    engine::Object& panel = menu.animator->loadingPanel->object();
    panel.setActive(true);
    scenes::buildLoadingPanelContent(panel);
    wheel = panel.findChild("Spinner");
  });
  ASSERT_NE(wheel, nullptr);
  const auto& rect = *wheel->getComponent<engine::ui::Rect>();
  frame();
  const glm::vec2 hub = rect.worldMap().apply(rect.layoutSize() * 0.5f);
  for (int i = 0; i < 19; ++i) frame();
  EXPECT_NEAR(screenTurn(rect), 10, 1e-3f) << "20 frames: 10 degrees clockwise";
  const glm::vec2 hubNow = rect.worldMap().apply(rect.layoutSize() * 0.5f);
  EXPECT_NEAR(glm::length(hubNow - hub), 0, 1e-3f) << "it turns in place";
}

struct RotorCase {
  const char* what;
  int frames;
  Pace pace;
};

class RotorTurns : public testing_support::WorldFixture, public ::testing::WithParamInterface<RotorCase> {};

TEST_P(RotorTurns, FiftyDegreesAFrameAboutItsOwnMast) {
  const RotorCase& c = GetParam();
  const Vec3 tilt{10, 30, 0};
  engine::Object* rotor = nullptr;
  build([&](engine::World& w) {
    engine::Object& body = w.createObject("Body");
    body.transform().setLocalEuler({20, 70, -15});
    rotor = &w.createObject("Rotor", &body);
    rotor->transform().setLocalEuler(tilt);
    rotor->addComponent<presentation::HeliRotator>();
  });
  world.setTimeScale(c.pace.timeScale);
  for (int i = 0; i < c.frames; ++i) step(1, c.pace.unscaledStep);

  const Quat expected =
      engine::quatFromEuler(tilt) *
      engine::quatFromEuler({0, 0, presentation::HeliRotator::kDegreesPerFrame * static_cast<float>(c.frames)});
  EXPECT_TRUE(sameTurn(rotor->transform().localRotation(), expected));
  const Vec3 mast = rotor->transform().localRotation() * Vec3(0, 0, 1);
  const Vec3 before = engine::quatFromEuler(tilt) * Vec3(0, 0, 1);
  EXPECT_NEAR(glm::length(mast - before), 0, 1e-4f) << "the mast stays where it points";
}

INSTANTIATE_TEST_SUITE_P(Frames, RotorTurns,
                         ::testing::Values(RotorCase{"OneFrame", 1, kPlay}, RotorCase{"ThreeFrames", 3, kPlay},
                                           RotorCase{"PastATurn", 8, kPlay}, RotorCase{"Paused", 3, kPaused},
                                           RotorCase{"SlowFrames", 3, kSlowFrames}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.what); });

// A level's helicopter: the builder gives its rotor a HeliRotator on a mast
// standing up through the blades, which lie as the file places them and turn
// flat about the prop's own up, paused or not; the file's spin is not added.
using LevelScenery = testing_support::WorldFixture;

TEST_F(LevelScenery, AHeliRotorWhirlsFlatAboutItsMastWhilePaused) {
  level::LevelFile file;
  level::Prop blades;
  blades.name = "HeliRotor1";
  blades.position = {-14, 17.7f, 10};
  blades.size = {9, 0.12f, 0.5f};
  blades.rotation = {5, 30, 0};
  blades.spin = 240;
  file.scenery.push_back(blades);
  engine::Object* look = nullptr;
  build([&](engine::World& w) {
    engine::Object& lot = level::buildLevel(w, file);
    look = lot.findChild("Scenery/HeliRotor1/Look");
  });
  ASSERT_NE(look, nullptr);
  const Quat placed = engine::quatFromEuler(blades.rotation);
  EXPECT_TRUE(sameTurn(look->transform().rotation(), placed));
  EXPECT_NEAR(glm::length(look->transform().position() - blades.position), 0, 1e-4f);

  world.setTimeScale(kPaused.timeScale);
  step(3);
  EXPECT_TRUE(sameTurn(look->transform().rotation(), placed * engine::quatFromEuler({0, 150, 0})));
}

}  // namespace
