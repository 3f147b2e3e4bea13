// The player's camera view in a level: the order the views come in and how
// they wrap, the button, C and the gamepad's north button each moving on
// once, and the choice kept for the next level and across a restart of the
// game (the same store file opened again).
#include <gtest/gtest.h>

#include <memory>

#include "core/PlayerOptions.h"
#include "engine/Object.h"
#include "engine/input/InputState.h"
#include "engine/vehicle/CarViewCamera.h"
#include "presentation/CameraViews.h"
#include "services/SqlitePreferenceStore.h"
#include "support/SmallLevelScene.h"
#include "support/StoreTestSupport.h"

namespace {

using engine::vehicle::CarView;
using presentation::CameraViews;

TEST(CameraViewOrder, ChaseTopDownBumperThenRoundAgain) {
  const struct { int from, to; } cases[] = {{0, 1}, {1, 2}, {2, 0}, {-1, 1}, {7, 1}};
  for (const auto& c : cases) EXPECT_EQ(presentation::nextCameraView(c.from), c.to) << "after " << c.from;
  EXPECT_EQ(presentation::carViewOf(0), CarView::Chase);
  EXPECT_EQ(presentation::carViewOf(1), CarView::TopDown);
  EXPECT_EQ(presentation::carViewOf(2), CarView::Bumper);
  EXPECT_EQ(presentation::carViewOf(3), CarView::Chase);
  EXPECT_EQ(presentation::carViewOf(-2), CarView::Chase);
  // The stored choice has a label for each view, and only those.
  const core::OptionInfo* option = core::findOption(core::options::CameraView.name);
  ASSERT_NE(option, nullptr);
  EXPECT_EQ(option->choices.size(), static_cast<std::size_t>(engine::vehicle::kCarViewCount));
}

TEST(Reversing, StartsAndEndsOnlyWithMovementOrPedalMeantThatWay) {
  const struct {
    bool was;
    float speed, throttle;
    bool now;
    const char* what;
  } cases[] = {
      {false, 0.0f, 0.0f, false, "at rest, nothing pressed"},
      {false, 0.0f, -1.0f, true, "reverse pressed at rest"},
      {false, 2.0f, -1.0f, false, "braking while rolling forward"},
      {false, -0.5f, 0.0f, true, "rolling backwards"},
      {true, 0.0f, 0.0f, true, "stopped after backing, nothing pressed"},
      {true, -1.0f, 1.0f, true, "forward pressed while still rolling back"},
      {true, 0.1f, 1.0f, false, "forward pressed at rest"},
      {true, 0.5f, 0.0f, false, "rolling forwards"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::vehicle::reversingNow(c.was, c.speed, c.throttle), c.now) << c.what;
}

class CameraViewChoice : public testing_support::SmallLevelScene {
 protected:
  CameraViews& chooser() { return *world.findFirst<CameraViews>(); }
  CarView cameraView() { return world.findFirst<engine::vehicle::CarViewCamera>()->view(); }
  int kept() { return core::readChoice(store, core::options::CameraView); }
  // One frame with the gamepad's north button or a key going down in it.
  void pressInFrame(const std::function<void(engine::InputState&)>& press) {
    runtime.input.beginFrame();
    press(runtime.input);
    step();
    runtime.input.keyUp(engine::Key::C);
    runtime.input.beginFrame();
  }
};

TEST_F(CameraViewChoice, StartsInTheChaseViewAndEachPressMovesOnByOneKeepingIt) {
  startLevel(4);
  EXPECT_EQ(chooser().currentView(), 0);
  EXPECT_EQ(cameraView(), CarView::Chase);
  EXPECT_FALSE(store.stored("CameraView")) << "nothing written before the player chooses";
  runGameSeconds(2.1);  // the play panel, with the button, is in

  world.findFirst<CameraViews>()->viewButton->press();
  EXPECT_EQ(cameraView(), CarView::TopDown);
  EXPECT_EQ(kept(), 1);
  pressInFrame([](engine::InputState& in) { in.keyDown(engine::Key::C); });
  EXPECT_EQ(cameraView(), CarView::Bumper);
  EXPECT_EQ(kept(), 2);
  step();  // held C is one press
  EXPECT_EQ(cameraView(), CarView::Bumper);
  pressInFrame([](engine::InputState& in) { in.padButtonDown(engine::PadButton::North); });
  EXPECT_EQ(cameraView(), CarView::Chase) << "round to the first again";
  EXPECT_EQ(kept(), 0);
  EXPECT_EQ(chooser().viewLabel->text, "Chase");
}

TEST_F(CameraViewChoice, KeysDoNothingWhileTheButtonIsNotShown) {
  startLevel(4);
  step();  // the play panel has not faded in yet: the button is not there to tap
  pressInFrame([](engine::InputState& in) { in.keyDown(engine::Key::C); });
  EXPECT_EQ(cameraView(), CarView::Chase);
}

TEST_F(CameraViewChoice, TheNextLevelStartsInTheChosenView) {
  startLevel(4);
  chooser().CycleView();
  manager->LoadNextLevel();
  step(2);
  EXPECT_EQ(chooser().currentView(), 1);
  EXPECT_EQ(cameraView(), CarView::TopDown);
}

TEST_F(CameraViewChoice, TheChoiceOutlivesARestartOfTheGame) {
  testsupport::TempDir dir;
  const auto open = [&] {
    return services::SqlitePreferenceStore::open(dir.path() / "prefs.sqlite3", {.catalogue = core::catalogueKind});
  };
  auto disk = open();
  core::Prefs(*disk).set(core::keys::Level, 6);
  core::Prefs(*disk).set(core::keys::Privacy, 1);
  world.provide<platform::PreferenceStore>(disk.get());
  buildScene();
  step();
  chooser().CycleView();
  chooser().CycleView();
  ASSERT_EQ(cameraView(), CarView::Bumper);

  disk.reset();  // the game closed and started again: the same file, opened anew
  disk = open();
  world.provide<platform::PreferenceStore>(disk.get());
  world.loadSceneNow(0);
  step();
  EXPECT_EQ(chooser().currentView(), 2);
  EXPECT_EQ(cameraView(), CarView::Bumper);
}

}  // namespace
