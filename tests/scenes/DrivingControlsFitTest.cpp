// The level's driving controls fitted to the player: the mirrored layout puts
// every control at its mirror image (the steering buttons in their own
// order), they hide while the keyboard or a
// gamepad drives and come back at a touch, "Set neutral" stores the way the
// device is held, and the options survive a restart.
#include "scenes/DrivingControlsFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "core/PlayerOptions.h"
#include "engine/ClassWide.h"
#include "engine/ui/Rect.h"
#include "engine/vehicle/OnScreenControls.h"
#include "engine/vehicle/VehicleController.h"
#include "level/DesktopKeys.h"
#include "level/GameManager.h"
#include "level/ParkingDetector.h"
#include "level/TargetPointer.h"
#include "presentation/DrivingControlOptions.h"
#include "presentation/DrivingControlsShown.h"
#include "presentation/TiltOptions.h"
#include "presentation/UIAnimatorGame.h"
#include "scenes/InterfaceKit.h"
#include "scenes/LevelInterface.h"
#include "services/SqlitePreferenceStore.h"
#include "support/StoreTestSupport.h"
#include "support/UiFixture.h"
#include "support/WorldFixture.h"

namespace {

using engine::vehicle::OnScreenControls;
using engine::vehicle::VehicleController;

// The pull of gravity, 1 g long, on a device leant sideways by this angle. Upright, at 0 degrees,
// it is {0, -1, 0}; at 20 degrees it is about {0.34, -0.94, 0}.
glm::vec3 leant(float degrees) { return {std::sin(glm::radians(degrees)), -std::cos(glm::radians(degrees)), 0}; }

class FittedControls : public testing_support::WorldFixture {
 protected:
  // Sets the screen before anything is built, so the very first placement works with it. A test
  // that wants stored options applied must write them before calling this.
  void buildAt(glm::vec2 window, float dpi = 0) {
    runtime.input.windowSize = window;
    runtime.input.dpi = dpi;
    build([this](engine::World& w) {
      engine::Object& canvas = scenes::interface_kit::buildCanvas(w);
      controls = &OnScreenControls::build(canvas);
      scenes::fitDrivingControlsToPlayer(*controls, *canvas.getComponent<engine::ui::Canvas>(), 608);
    });
    frame();
  }
  // The step comes first so that it sees the input a test has just set; the input then moves on to
  // its next frame.
  void frame() {
    step();
    runtime.input.beginFrame();
  }
  // Picks the way of steering through the car's class-wide switches and runs a frame for the
  // controls to follow. With both false the steering buttons are shown.
  void steerBy(bool wheel, bool tilt) {
    VehicleController::useSteeringWheel = wheel;
    VehicleController::useAccelerometer = tilt;
    frame();
  }
  presentation::DrivingControlOptions& options() const {
    return *world.findByPath("Canvas")->getComponent<presentation::DrivingControlOptions>();
  }
  presentation::DrivingControlsShown& shown() const {
    return *controls->object().getComponent<presentation::DrivingControlsShown>();
  }
  engine::Object& at(const std::string& path) const { return *controls->object().findChild(path); }

  // Each control's left, top, right and bottom edges in window pixels, in
  // the mode that shows it.
  std::map<std::string, glm::vec4> edges() {
    // The wheel, the buttons and the tilt control take turns on screen, so no single mode shows
    // everything that has to be measured. The pedals are measured along with the wheel.
    struct Mode {
      bool wheel, tilt;
      std::vector<std::string> shows;
    };
    std::map<std::string, glm::vec4> out;
    // Three, two and one paths: the six entries the mirror test asks for. The last mode stays
    // switched on afterwards, so a test that needs another one must call steerBy() again.
    for (const Mode& m : {Mode{true, false, {"SteeringWheel/Wheel", "Brake", "Accelerate"}},
                          Mode{false, false, {"SteeringButtons/Left", "SteeringButtons/Right"}},
                          Mode{false, true, {"TiltControls/SetNeutral"}}}) {
      steerBy(m.wheel, m.tilt);
      for (const std::string& path : m.shows) {
        EXPECT_TRUE(at(path).activeInHierarchy()) << path;
        glm::vec2 c[4];
        at(path).getComponent<engine::ui::Rect>()->worldCorners(c);
        // Corners 0 and 2 lie diagonally opposite, so together they give all four edges; z - x is
        // the width.
        out[path] = {c[0].x, c[0].y, c[2].x, c[2].y};
      }
    }
    return out;
  }
  float throttle() const { return controls->throttle(); }

  host::GameSystems& runtime = gameHost.addGameSystems();
  OnScreenControls* controls = nullptr;
};

// The parameter is the window in pixels and its dots per inch.
class MirroredOn : public FittedControls, public testing::WithParamInterface<std::pair<glm::vec2, float>> {};

TEST_P(MirroredOn, EveryControlSitsAtItsMirrorImageTheSteeringInItsOwnOrder) {
  const auto [window, dpi] = GetParam();
  buildAt(window, dpi);
  const auto right = edges();
  options().mirroredLayout = true;
  options().PlaceControls();
  const auto left = edges();
  // Fatal, because the lookups below throw for a path that was not measured.
  ASSERT_EQ(left.size(), 6u);
  // The steering buttons trade places after the mirror: steering left stays the left one.
  const std::map<std::string, std::string> takes{{"SteeringButtons/Left", "SteeringButtons/Right"},
                                                 {"SteeringButtons/Right", "SteeringButtons/Left"}};
  for (const auto& [path, own] : right) {
    SCOPED_TRACE(path);
    const auto traded = takes.find(path);
    // A steering button is compared with the mirror image of its partner, any other control with
    // its own.
    const glm::vec4 r = traded == takes.end() ? own : right.at(traded->second);
    const glm::vec4 l = left.at(path);
    // Mirroring turns x into window.x - x, which also swaps the two edges. In a window 1280 wide,
    // a control from 1000 to 1200 must land at 80 to 280.
    EXPECT_NEAR(l.x, window.x - r.z, 0.05f) << "its left edge where the right one was";
    EXPECT_NEAR(l.z, window.x - r.x, 0.05f);
    EXPECT_NEAR(l.y, r.y, 0.05f) << "at the same height";
    EXPECT_NEAR(l.w, r.w, 0.05f);
    // A control squeezed to no width at all could pass the mirror checks too.
    EXPECT_GT(r.z - r.x, 0) << "drawn";
  }
  EXPECT_LT(left.at("Accelerate").x, window.x * 0.5f) << "the pedals now on the left";
  EXPECT_GT(left.at("SteeringButtons/Left").x, window.x * 0.5f) << "the steering now on the right";
  EXPECT_LT(left.at("SteeringButtons/Left").z, left.at("SteeringButtons/Right").x) << "left of the right one";
}

// A wide window without a known density, a longer phone screen and a 4:3 screen, the last two with
// one, so the mirror is checked against differing shapes and sizes of control.
INSTANTIATE_TEST_SUITE_P(Screens, MirroredOn,
                         testing::Values(std::pair{glm::vec2{1280, 720}, 0.0f},
                                         std::pair{glm::vec2{2400, 1080}, 440.0f},
                                         std::pair{glm::vec2{2048, 1536}, 264.0f}));

TEST_F(FittedControls, APhoneGetsThumbSizedControlsAndAResizePlacesThemAgain) {
  buildAt({1280, 720});
  steerBy(false, false);
  const float before = edges().at("Accelerate").z - edges().at("Accelerate").x;
  // The pedal is 190 wide in the canvas's own units, and this window shows them at two thirds:
  // about 126.7 pixels.
  EXPECT_NEAR(before, 190.0f * 2 / 3, 1) << "the design window: as the pedals were built";
  // Moved to a phone's screen: the pedal is now as many millimetres as a
  // thumb needs, not as many pixels as it had.
  runtime.input.windowSize = {2400, 1080};
  // Nothing asks for a new placement here; the controls have to notice the change by themselves
  // within the next frame.
  runtime.input.dpi = 440;
  frame();
  const glm::vec4 pedal = edges().at("Accelerate");
  // Pixels divided by dots per inch give inches, and 25.4 turns those into millimetres. At 440
  // dots per inch, 10.96 mm is about 190 pixels.
  EXPECT_NEAR((pedal.z - pedal.x) / 440 * 25.4f, 10.96f, 0.05f);
  // The gap to the screen's edge keeps its proportion to the pedal: 10.5 / 33.5 of about 190
  // pixels is some 59.5, which puts the right edge near 2340.
  EXPECT_NEAR(pedal.z, 2400 - 10.5f / 33.5f * (pedal.z - pedal.x), 0.5f) << "its margin sized with it";
}

TEST_F(FittedControls, HiddenWhileKeysOrAGamepadDriveAndShownAgainAtATouch) {
  buildAt({1920, 1080});
  auto& in = runtime.input;
  // The beats are one continuous story, not separate cases: each starts from the keys, touches and
  // gamepad values the earlier ones left behind, so moving or removing one changes what the later
  // ones test.
  struct Beat {
    const char* what;
    std::function<void()> act;
    bool shown;
  } beats[] = {
      {"at the start", [] {}, true},
      {"the up arrow drives", [&] { in.keyDown(engine::Key::Up); }, false},
      {"held on, still hidden", [] {}, false},
      {"a touch",
       [&] {
         in.pointerDown(5, {960, 400});
       },
       true},
      {"the key still held does not hide them again", [] {}, true},
      {"let go of both",
       [&] {
         in.keyUp(engine::Key::Up), in.pointerUp(5, {960, 400});
       },
       true},
      {"Escape works the game, not the car", [&] { in.keyDown(engine::Key::Escape); }, true},
      {"the gamepad's throttle", [&] { in.padThrottle = 0.6f; }, false},
      {"a touch while the trigger rests where it is",
       [&] {
         // The throttle is still at 0.6 from the beat before. A value that does not change must
         // not count as driving anew, or the touch could not bring the controls back.
         in.pointerDown(6, {960, 400});
       },
       true},
      {"the trigger held still", [] {}, true},
      {"the stick moves", [&] { in.padSteer = -0.3f; }, false},
      {"let go of the gamepad", [&] { in.padSteer = in.padThrottle = 0; }, false},
      {"another touch",
       [&] {
         // Finger 6 has been down since an earlier beat and is lifted first; showing the controls
         // takes a new touch, not one already held.
         in.pointerUp(6, {960, 400}), in.pointerDown(7, {960, 400});
       },
       true},
      {"the handbrake button", [&] { in.padButtonDown(engine::PadButton::South); }, false},
      {"space, the handbrake key, with it", [&] { in.keyDown(engine::Key::Space); }, false},
  };
  for (const Beat& b : beats) {
    b.act();
    // One frame is all the controls get to react to a beat.
    frame();
    EXPECT_EQ(shown().shown(), b.shown) << b.what;
    const auto* group = controls->object().getComponent<engine::ui::OpacityGroup>();
    // Opacity and interactability have to change together with the reported state: controls that
    // were merely transparent would still take touches the player cannot aim.
    EXPECT_EQ(group->alpha, b.shown ? 1.0f : 0.0f) << b.what;
    EXPECT_EQ(group->interactable, b.shown) << b.what;
  }
}

TEST_F(FittedControls, HiddenControlsHoldNothingAndTheTouchThatShowsThemPressesNothing) {
  buildAt({1920, 1080});
  // The mode in which the pedals and the steering wheel are on screen together, so both can be
  // touched.
  steerBy(true, false);
  glm::vec2 c[4];
  at("Accelerate").getComponent<engine::ui::Rect>()->worldCorners(c);
  const glm::vec2 pedal = (c[0] + c[2]) * 0.5f;
  at("SteeringWheel/Wheel").getComponent<engine::ui::Rect>()->worldCorners(c);
  // A point 0.4 of the wheel's height away from its centre. From there a sideways drag would turn
  // a wheel that had been taken hold of.
  const glm::vec2 wheel = (c[0] + c[2]) * 0.5f + glm::vec2(0, (c[0].y - c[2].y) * 0.4f);

  runtime.input.pointerDown(1, pedal);
  // Two frames pass before the throttle is read, which gives the press time to reach it.
  frame();
  frame();
  EXPECT_EQ(throttle(), 1) << "shown, the pedal takes the finger";
  // Finger 1 stays down on the pedal. The arrow key hides the controls, and the pedal must be
  // released by that alone, without the finger being lifted.
  runtime.input.keyDown(engine::Key::Left);
  frame();
  frame();
  EXPECT_EQ(throttle(), 0) << "hidden, it lets go: the car is not driven by a pedal no one sees";
  // Everything is let go, yet the controls stay hidden until they are touched, which is the state
  // the next part starts from.
  runtime.input.pointerUp(1, pedal);
  runtime.input.keyUp(engine::Key::Left);
  frame();

  // Two fingers land in the same frame where the hidden pedal and wheel are; they bring the
  // controls back but must be spent on that.
  runtime.input.pointerDown(2, pedal);
  runtime.input.pointerDown(3, wheel);
  frame();
  EXPECT_TRUE(shown().shown());
  // A second frame, so that a press which merely arrived late would be caught too.
  frame();
  EXPECT_EQ(throttle(), 0) << "the touch that showed the pedal did not press it";
  // Finger 3 has been down since the controls were hidden, so even dragging it must leave the
  // wheel at 0 degrees.
  runtime.input.pointerMove(3, wheel + glm::vec2(120, 0));
  frame();
  EXPECT_EQ(controls->wheelDegrees(), 0) << "nor took hold of the wheel";
  runtime.input.pointerUp(2, pedal);
  runtime.input.pointerUp(3, wheel);
  frame();
  // A new finger on the same spot, now that the controls are shown, has to work normally.
  runtime.input.pointerDown(4, pedal);
  frame();
  frame();
  EXPECT_EQ(throttle(), 1) << "the next touch drives";
}

TEST_F(FittedControls, SetNeutralShowsWithTiltAndStoresHowTheDeviceIsHeld) {
  buildAt({1920, 1080});
  steerBy(true, false);
  EXPECT_FALSE(at("TiltControls").activeSelf()) << "only while tilt steers";
  steerBy(false, true);
  ASSERT_TRUE(at("TiltControls/SetNeutral").activeInHierarchy());
  // The reading is 0.98 long while the stored value is expected to be 1 long. Stored as read it
  // would be off by 0.02, far more than the 0.00001 allowed below.
  runtime.input.tilt = 0.98f * leant(20);  // a little less than 1 g: the hand moves
  at("TiltControls/SetNeutral").getComponent<engine::ui::Button>()->press();
  // Read back from the preferences, where the direction is kept as three separate numbers.
  const glm::vec3 stored{core::readSlider(prefs, core::options::TiltNeutralX),
                         core::readSlider(prefs, core::options::TiltNeutralY),
                         core::readSlider(prefs, core::options::TiltNeutralZ)};
  EXPECT_NEAR(glm::length(stored - leant(20)), 0, 1e-5f) << "its direction, stored";
  // An exact comparison: the response in use must hold the very numbers that were stored.
  EXPECT_EQ(VehicleController::tiltResponse.get().neutral, stored) << "and the car steers from it at once";
  // Held exactly in its neutral position, the device steers neither way.
  EXPECT_EQ(engine::vehicle::tiltSteer(leant(20), VehicleController::tiltResponse.get()), 0);

  // A zero vector has no direction, and scaling it to unit length would divide by zero, so this
  // reading needs an answer of its own.
  runtime.input.tilt = {0, 0, 0};  // a device without an accelerometer
  at("TiltControls/SetNeutral").getComponent<engine::ui::Button>()->press();
  EXPECT_EQ(core::readSlider(prefs, core::options::TiltNeutralX), 0) << "back to upright";
}

TEST_F(FittedControls, TheLevelStartsWithTheStoredOptions) {
  // Written before the build, since the options have to take effect from the level's start without
  // anyone opening a settings card.
  core::writeToggle(prefs, core::options::MirroredControls, true);
  core::writeSlider(prefs, core::options::ControlSize, 1.25f);
  core::writeSlider(prefs, core::options::TiltDeadZone, 6);
  core::writeSlider(prefs, core::options::TiltSensitivity, 1.5f);
  buildAt({1280, 720});
  EXPECT_TRUE(options().mirroredLayout);
  EXPECT_FLOAT_EQ(options().controlSize, 1.25f);
  EXPECT_FLOAT_EQ(VehicleController::tiltResponse.get().deadZoneDegrees, 6);
  EXPECT_FLOAT_EQ(VehicleController::tiltResponse.get().sensitivity, 1.5f);
  const glm::vec4 pedal = edges().at("Accelerate");
  // 640 is the middle of the window, and even the pedal's right edge lies to the left of it.
  EXPECT_LT(pedal.z, 640) << "mirrored: the pedals on the left";
  // 126.7 pixels at the normal size, times 1.25, is about 158.3.
  EXPECT_NEAR(pedal.z - pedal.x, 190.0f * 2 / 3 * 1.25f, 1) << "a quarter larger";
}

// The level's own interface, where the controls sit on a play panel that is
// hidden until the level's opening cards are sent away.
class LevelControls : public ui_testing::UiFixture {
 protected:
  // Builds the interface together with the level objects it needs references to. Their parent is
  // made inactive before they are added, so they can be referred to without being active in the
  // level.
  void buildLevel() {
    build([this](engine::World& w) {
      engine::Object& users = w.createObject("Users");
      users.setActive(false);
      auto& manager = w.createObject("GameManager", &users).addComponent<level::GameManager>();
      auto& pointer = w.createObject("TargetPointer", &users).addComponent<level::TargetPointer>();
      auto& keys = w.createObject("DesktopKeys", &users).addComponent<level::DesktopKeys>();
      auto& detector = w.createObject("ParkingZone", &users).addComponent<level::ParkingDetector>();
      const std::vector<engine::Ref<level::ParkingDetector>> detectors{engine::refTo(detector)};
      level = scenes::buildLevelInterface(w, {manager, pointer, keys, detectors});
    });
    frame();
  }
  // Filled by buildLevel(), which a test must call before using it.
  scenes::LevelInterface level;
};

TEST_F(LevelControls, TheOptionsApplyAtTheLevelsStartBeforeThePlayPanelShows) {
  // The option, the window and its density are all in place before the level is built, as they
  // would be on a real device.
  core::writeSlider(prefs, core::options::TiltDeadZone, 7.5f);
  input.windowSize = {2400, 1080};
  input.dpi = 440;
  buildLevel();
  frame();
  engine::Object& playPanel = level.animator->playPanel->object();
  // Makes sure the check that follows really happens while the play panel, and the controls on it,
  // are still hidden.
  ASSERT_FALSE(playPanel.activeSelf());
  EXPECT_FLOAT_EQ(VehicleController::tiltResponse.get().deadZoneDegrees, 7.5f) << "tilt may steer under the cards";
  // The first frame the panel shows, the pedals are a phone's size already.
  playPanel.setActive(true);
  // A single frame after the panel appears: pedals resized any later would be seen jumping.
  frame();
  glm::vec2 c[4];
  level.onScreenControls->accelerate->object().getComponent<engine::ui::Rect>()->worldCorners(c);
  // The same thumb size in millimetres as on a phone whose controls were visible from the start.
  EXPECT_NEAR((c[2].x - c[0].x) / 440 * 25.4f, 10.96f, 0.05f);
}

// Storing a neutral hands it to the car's class-wide tilt response: put it back.
class DrivingControlOptionsStore : public ::testing::Test {
 protected:
  // Done in the destructor so that it also happens when an assertion ends the test early.
  ~DrivingControlOptionsStore() override { engine::resetClassWideState(); }
};

// The inner block closes the first store before the second opens the same file, so what is read
// afterwards can only have come from disk. The directory is declared first and so outlives both
// stores.
TEST_F(DrivingControlOptionsStore, EveryOptionSurvivesARestart) {
  testsupport::TempDir dir;
  const auto file = dir.path() / "prefs.sqlite3";
  // Leant the other way, so a lost sign would show up as well.
  const glm::vec3 held = leant(-12);
  {
    auto store = services::SqlitePreferenceStore::open(file, {.catalogue = core::catalogueKind});
    core::writeSlider(*store, core::options::ControlSize, 0.8f);
    core::writeToggle(*store, core::options::MirroredControls, true);
    core::writeSlider(*store, core::options::TiltSensitivity, 1.75f);
    core::writeSlider(*store, core::options::TiltDeadZone, 3.5f);
    // Goes through the same pair of functions as the game, storing here and reading below, so the
    // two must agree on which number is which axis.
    presentation::storeTiltNeutral(*store, held);
  }
  auto store = services::SqlitePreferenceStore::open(file, {.catalogue = core::catalogueKind});
  EXPECT_FLOAT_EQ(core::readSlider(*store, core::options::ControlSize), 0.8f);
  EXPECT_TRUE(core::readToggle(*store, core::options::MirroredControls));
  const engine::vehicle::TiltResponse tilt = presentation::readTiltResponse(*store);
  EXPECT_FLOAT_EQ(tilt.sensitivity, 1.75f);
  EXPECT_FLOAT_EQ(tilt.deadZoneDegrees, 3.5f);
  EXPECT_NEAR(glm::length(tilt.neutral - held), 0, 1e-6f);
}

TEST(DrivingControlOptionsTable, EachTypedNameHasARowOfItsKind) {
  using core::OptionKind;
  namespace o = core::options;
  // What the options table must say about each name. The three neutral axes are sliders in kind
  // but are not on the card: the "Set neutral" button stores them.
  struct Row {
    std::string_view name;
    OptionKind kind;
    bool onCard;
  } rows[] = {{o::ControlSize.name, OptionKind::Slider, true},     {o::MirroredControls.name, OptionKind::Toggle, true},
              {o::TiltSensitivity.name, OptionKind::Slider, true}, {o::TiltDeadZone.name, OptionKind::Slider, true},
              {o::TiltNeutralX.name, OptionKind::Slider, false},   {o::TiltNeutralY.name, OptionKind::Slider, false},
              {o::TiltNeutralZ.name, OptionKind::Slider, false}};
  for (const Row& r : rows) {
    const core::OptionInfo* option = core::findOption(r.name);
    // Fatal, because the checks below look inside the row that was found.
    ASSERT_NE(option, nullptr) << r.name;
    EXPECT_EQ(option->kind, r.kind) << r.name;
    EXPECT_EQ(option->section, core::OptionSection::Controls) << r.name;
    EXPECT_EQ(option->onCard, r.onCard) << r.name;
  }
}

}  // namespace
