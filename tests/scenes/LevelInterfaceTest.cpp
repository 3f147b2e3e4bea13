// The level scene's interface: every piece the level controller is handed,
// where it is and how it starts; taps reaching every button; the bound
// buttons sending their panel out; each panel coming in through the animator
// to rest on screen, clear of the top band, at phone and tablet shapes; and
// every text fitting its box with the longest content the game writes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/OperationCall.h"
#include "engine/vehicle/OnScreenControls.h"
#include "engine/vehicle/VehicleController.h"
#include "level/DesktopKeys.h"
#include "level/GameManager.h"
#include "level/ParkingDetector.h"
#include "level/TargetPointer.h"
#include "presentation/Settings.h"
#include "presentation/UIAnimatorGame.h"
#include "scenes/LevelInterface.h"
#include "support/UiFixture.h"

namespace {

using namespace ui_testing;
using engine::Object;
using engine::Ref;
using presentation::UIAnimatorGame;
using scenes::LevelInterface;
using PanelRef = Ref<ui::PanelMotion>;
using ButtonRef = Ref<ui::Button>;

// Builds the level interface alone, without the rest of the level scene, and keeps what it hands
// back. Every test calls buildAt first: until then `level` holds nothing, the three raw pointers
// are null and parkingDetectors is empty, so animator() and parkingMeter() have nothing to return.
class LevelUi : public UiFixture {
 protected:
  // The window size is written before the world is built and one frame runs after it, so a test
  // starts with an interface that has already lived a frame at that shape.
  void buildAt(glm::vec2 window) {
    input.windowSize = window;
    build([this](engine::World& w) {
      // The behaviours the interface fills, as the level scene makes them
      // before it; held inactive, so that what is seen is the interface as
      // built, before the controller writes into it or the pointer moves.
      Object& users = w.createObject("Users");
      // Switched off before any child is added, so no behaviour below it is active in the
      // hierarchy at any moment, including the frame that ends buildAt.
      users.setActive(false);
      manager = &w.createObject("GameManager", &users).addComponent<level::GameManager>();
      pointer = &w.createObject("TargetPointer", &users).addComponent<level::TargetPointer>();
      keys = &w.createObject("DesktopKeys", &users).addComponent<level::DesktopKeys>();
      std::vector<Ref<level::ParkingDetector>> detectors;
      for (const char* zone : {"ParkingZone1", "ParkingZone2"}) {
        auto& d = w.createObject(zone, &users).addComponent<level::ParkingDetector>();
        detectors.push_back(d.refAs(&d));
      }
      // The refs point at the detectors themselves, so the list kept on the next line shows what
      // the interface wrote into each parkingSlider.
      level = scenes::buildLevelInterface(w, {*manager, *pointer, *keys, detectors});
      parkingDetectors = detectors;
    });
    frame();
  }
  // Puts a panel straight at rest, skipping its way in, for tests that care only about the open
  // state. The object is activated before its motion is set, and the frame lets the change take
  // effect. Panels opened earlier stay open.
  void open(const PanelRef& panel) {
    panel->object().setActive(true);
    panel->showAtRest();
    frame();
  }
  // Steps whole frames until the world's clock has moved on by `seconds`, so it ends only while
  // frame() advances that clock. The 1e-9 slack absorbs rounding in the summed frame times: with a
  // target of 1.9, a clock at 1.8999999999 counts as arrived instead of costing one more frame.
  void runGameSeconds(double seconds) {
    const double until = world.time().time + seconds;
    while (world.time().time < until - 1e-9) frame();
  }
  // Corners 0 and 2 are opposite, so their midpoint is the centre even of a turned rectangle:
  // (100, 200) and (300, 260) give (200, 230). The object must carry a ui::Rect.
  static glm::vec2 centre(const Object& o) {
    glm::vec2 c[4];
    o.getComponent<ui::Rect>()->worldCorners(c);
    return (c[0] + c[2]) * 0.5f;
  }
  // The tap is aimed at a window position, not handed to the object, so anything drawn over that
  // point can take it instead. The button tests rely on this.
  void tapOn(const Object& o) { tap(centre(o)); }

  UIAnimatorGame& animator() { return *level.animator.get(); }
  // The meter, as the parking detectors were given it.
  Object* parkingMeter() { return parkingDetectors.front()->parkingSlider.get(); }

  LevelInterface level;
  // Set by buildAt to components that belong to the world; the fixture never frees them.
  level::GameManager* manager = nullptr;
  level::TargetPointer* pointer = nullptr;
  level::DesktopKeys* keys = nullptr;
  std::vector<Ref<level::ParkingDetector>> parkingDetectors;
};

// Walks up from the parent, so an object does not count as being under itself, while any depth
// below the ancestor does.
bool isUnder(const Object& o, const Object& ancestor) {
  for (const Object* p = o.parent(); p; p = p->parent())
    if (p == &ancestor) return true;
  return false;
}

// The window-pixel box round every element shown under (and on) `o`.
struct Bounds {
  // Starts inside out, with min above max, so the first point taken in sets both ends. A box that
  // is still inside out afterwards means nothing was shown, which the parking meter test uses to
  // skip hidden controls.
  glm::vec2 min{std::numeric_limits<float>::max()}, max{std::numeric_limits<float>::lowest()};
};
// Adds to the box it is given, so callers start each measurement with a fresh Bounds. An inactive
// object ends the walk for its whole subtree, while an active one without a Rect adds nothing
// itself but still has its children visited.
void grow(const Object& o, Bounds& b) {
  if (!o.activeInHierarchy()) return;
  if (const auto* r = o.getComponent<ui::Rect>()) {
    glm::vec2 c[4];
    r->worldCorners(c);
    // All four corners are taken because a turned element's extremes need not lie on one fixed
    // pair of them.
    for (const glm::vec2& p : c) {
      b.min = glm::min(b.min, p);
      b.max = glm::max(b.max, p);
    }
  }
  for (const Object* child : o.children()) grow(*child, b);
}

// [what it holds] -------------------------------------------------------------

struct PanelCase {
  const char* name;
  // A pointer to member lets the table exist before any animator does; a test applies it to the
  // live one with `animator().*c.panel`.
  PanelRef UIAnimatorGame::*panel;
  // The operation's name as text, which LevelPanelsOnScreen puts into a call string to bring the
  // panel in.
  const char* operation;
};
// Three tests walk this table, so a panel missing here escapes the hierarchy, on-screen and text
// checks alike. Each name is both the object's name under Canvas and part of a generated test
// name, so it must keep to letters, digits and underscores.
const PanelCase kPanels[] = {
    {"PlayPanel", &UIAnimatorGame::playPanel, "PlayPanelAnimator"},
    {"PausePanel", &UIAnimatorGame::pausePanel, "PausePanelAnimator"},
    {"FailPanel", &UIAnimatorGame::failPanel, "FailPanelAnimator"},
    {"CompletePanel", &UIAnimatorGame::completePanel, "CompletePanelAnimator"},
    {"InfoPanel", &UIAnimatorGame::infoPanel, "InfoPanelAnimator"},
    {"ControlPanel", &UIAnimatorGame::controlPanel, "ControlPanelAnimator"},
    {"RatePanel", &UIAnimatorGame::ratePanel, "RatePanelAnimator"},
};
// GoogleTest finds this by argument lookup and prints the panel's name for a failing parameter,
// where it would otherwise dump the struct's bytes.
void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

TEST_F(LevelUi, EveryPanelIsAnInactiveChildOfTheCanvasHeldByTheAnimator) {
  buildAt({1920, 1080});
  Object* canvas = level.canvas.get();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->name(), "Canvas");
  EXPECT_EQ(canvas->parent(), nullptr);
  EXPECT_NE(canvas->getComponent<ui::Canvas>(), nullptr);
  ASSERT_EQ(canvas->getComponent<UIAnimatorGame>(), level.animator.get());
  EXPECT_EQ(UIAnimatorGame::Instance.get(), level.animator.get());
  // The animator's ref, the parent link and the path lookup must all lead to the same object.
  // ASSERT_TRUE comes first because the lines after it dereference the ref.
  for (const PanelCase& c : kPanels) {
    SCOPED_TRACE(c.name);
    const PanelRef& panel = animator().*c.panel;
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->object().name(), c.name);
    EXPECT_EQ(panel->object().parent(), canvas);
    EXPECT_EQ(world.findByPath(std::string("Canvas/") + c.name), &panel->object());
    EXPECT_FALSE(panel->object().activeSelf()) << "hidden until the game brings it in";
  }
}

TEST_F(LevelUi, TheTopBandShowsEachNumberWithItsOwnLabel) {
  buildAt({1920, 1080});
  struct Case {
    const Ref<ui::Text>* text;
    const char* path;
    const char* label;  // a separate text beside the number
  };
  // The table takes the addresses of the manager's own fields, so it can only be made after
  // buildAt has created the manager.
  const Case cases[] = {
      {&manager->levelIndicator, "Canvas/TopBand/LevelBadge/LevelIndicator", "LEVEL"},
      {&manager->chanceIndicator, "Canvas/TopBand/ChanceChip/ChanceIndicator", "CHANCES"},
      {&manager->skipIndicator, "Canvas/TopBand/SkipChip/SkipIndicator", "SKIPS"},
      {&manager->upperBandCurrency, "Canvas/TopBand/CashChip/UpperBandCurrency", "CASH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const ui::Text* text = (*c.text).get();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(world.findByPath(c.path), &text->object());
    EXPECT_TRUE(text->object().activeInHierarchy()) << "the band is always shown";
    EXPECT_EQ(text->text, "0");
    // The number itself is left out of the list, so the label has to be a text of its own.
    // Contains allows further texts beside it, such as other decoration in the chip.
    std::vector<std::string> siblings;
    for (const Object* o : text->object().parent()->children())
      if (const auto* t = o->getComponent<ui::Text>(); t && t != text) siblings.push_back(t->text);
    EXPECT_THAT(siblings, testing::Contains(c.label));
  }
  EXPECT_EQ(world.findByPath("Canvas/TopBand/CashChip/Icon/Sign")->getComponent<ui::Text>()->text, "$");
}

TEST_F(LevelUi, ThePanelsHoldWhatTheGameWritesInto) {
  buildAt({1920, 1080});
  struct Case {
    const Ref<ui::Text>* text;
    const char* path;
    const char* initial;
  };
  const Case texts[] = {
      {&manager->skipIsNotEnough, "Canvas/FailPanel/SkipIsNotEnough", ""},
      {&manager->levelCompleteValue, "Canvas/CompletePanel/Rewards/Reward/LevelCompleteValue", "0"},
      {&manager->totalCurrencyValue, "Canvas/CompletePanel/Rewards/Total/TotalCurrencyValue", "0"},
      {&level.infoText, "Canvas/InfoPanel/Text", ""},
  };
  for (const Case& c : texts) {
    SCOPED_TRACE(c.path);
    ASSERT_TRUE(*c.text);
    EXPECT_EQ(world.findByPath(c.path), &(*c.text)->object());
    EXPECT_EQ((*c.text)->text, c.initial);
  }
  // The manager holds these two as objects while the interface returns them as ui::Button, so each
  // is checked twice: the object by its path, then the button component found on it.
  EXPECT_EQ(world.findByPath("Canvas/FailPanel/SkipButton"), manager->skipButton.get());
  EXPECT_EQ(manager->skipButton->getComponent<ui::Button>(), level.skipLevelButton.get());
  EXPECT_EQ(world.findByPath("Canvas/CompletePanel/RewardDoubler"), manager->rewardDoubler.get());
  EXPECT_EQ(manager->rewardDoubler->getComponent<ui::Button>(), level.doubleButton.get());

  ASSERT_TRUE(level.onScreenControls);
  EXPECT_TRUE(isUnder(level.onScreenControls->object(), animator().playPanel->object()));

  // The control options in mode order, each a tile whose background takes the
  // tap and shows the marking colour, with the marking badge and the mode's
  // icon apart, all in the panel's own Settings (never the menu's Instance).
  const ButtonRef LevelInterface::*optionButtons[] = {&LevelInterface::steeringButton, &LevelInterface::buttonsButton,
                                                      &LevelInterface::tiltButton};
  ASSERT_TRUE(level.controlSettings);
  presentation::Settings& settings = *level.controlSettings.get();
  EXPECT_EQ(&settings.object(), &animator().controlPanel->object());
  EXPECT_TRUE(settings.ownPanelOnly);
  EXPECT_EQ(presentation::Settings::Instance(world), nullptr) << "the panel's Settings is not the menu's";
  ASSERT_EQ(settings.controls.size(), 3u);
  ASSERT_EQ(settings.controls_BG.size(), 3u);
  // Both sprites must be set before the loop compares against them; otherwise an image with no
  // sprite would equal an unset inActiveSprite and the "unmarked" check would pass for nothing.
  ASSERT_TRUE(settings.activeSprite && settings.inActiveSprite);
  // One index runs through controls, controls_BG and optionButtons, so this also pins the order: 0
  // is steering, 1 is buttons and 2 is tilt. Swapping two entries in one list alone fails the
  // button comparison.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    Object* option = settings.controls[i].get();
    Object* background = settings.controls_BG[i].get();
    ASSERT_NE(option, nullptr);
    ASSERT_NE(background, nullptr);
    ASSERT_NE(option->getComponent<ui::Image>(), nullptr);
    EXPECT_EQ(option->getComponent<ui::Image>()->sprite, settings.inActiveSprite) << "unmarked until start-up";
    ASSERT_NE(background->getComponent<ui::Image>(), nullptr);
    EXPECT_EQ(background->getComponent<ui::Image>()->color, presentation::Settings::kInactiveColor);
    EXPECT_EQ(background->getComponent<ui::Button>(), (level.*optionButtons[i]).get());
    EXPECT_EQ(option->parent(), background->parent()) << "the badge sits on its tile";
    Object* icon = option->parent()->findChild("Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(icon->getComponent<ui::Image>()->sprite, settings.inActiveSprite) << "the mode's own picture";
    EXPECT_TRUE(isUnder(*option, animator().controlPanel->object()));
  }
  ASSERT_TRUE(settings.controlToggle);
  EXPECT_TRUE(isUnder(settings.controlToggle->object(), animator().controlPanel->object()));

  // The behaviours beside the canvas: the dart on the play panel, the keys'
  // buttons, and the one meter every parking detector fills.
  ASSERT_TRUE(pointer->pointer);
  EXPECT_EQ(world.findByPath("Canvas/PlayPanel/TargetPointer"), &pointer->pointer->object());
  EXPECT_EQ(pointer->canvas.get(), level.canvas->getComponent<ui::Canvas>());
  EXPECT_EQ(keys->pauseButton, level.pauseButton);
  EXPECT_EQ(keys->resumeButton, level.resumeButton);
  EXPECT_EQ(keys->infoOkButton, level.infoOkButton);
  for (const Ref<level::ParkingDetector>& detector : parkingDetectors)
    EXPECT_EQ(detector->parkingSlider.get(), world.findByPath("Canvas/ParkingMeter"));
}

// [the parking meter] ---------------------------------------------------------

TEST_F(LevelUi, TheParkingMeterIsAHiddenEmptyBarLabelledParkingDrawnOverTheDrivingControls) {
  buildAt({1920, 1080});
  Object* meter = parkingMeter();
  ASSERT_NE(meter, nullptr);
  EXPECT_EQ(world.findByPath("Canvas/ParkingMeter"), meter);
  EXPECT_FALSE(meter->activeSelf()) << "hidden until a parking starts";
  const auto* fill = meter->getComponent<ui::Image>();
  ASSERT_NE(fill, nullptr) << "the Image the parking bays fill is on the meter object";
  EXPECT_EQ(fill->fillMethod, ui::FillMethod::Horizontal);
  EXPECT_EQ(fill->fillAmount(), 0.0f);
  std::vector<std::string> texts;
  // Searches the whole world for texts at any depth below the meter, and ElementsAre then demands
  // exactly one, so a second text anywhere on the bar fails the test.
  for (const Object* o : world.objects())
    if (const auto* t = o->getComponent<ui::Text>(); t && isUnder(*o, *meter)) texts.push_back(t->text);
  EXPECT_THAT(texts, testing::ElementsAre("PARKING"));

  const auto& siblings = level.canvas->children();
  // Gives an object's place among the canvas's children. Later children are drawn over earlier
  // ones, so the meter has to come after the play panel and before the pause panel.
  const auto at = [&](const Object* o) { return std::find(siblings.begin(), siblings.end(), o) - siblings.begin(); };
  EXPECT_GT(at(meter), at(&animator().playPanel->object())) << "drawn over the driving controls";
  EXPECT_LT(at(meter), at(&animator().pausePanel->object())) << "and under the dialogs";
}

class ParkingMeterOnScreen : public LevelUi, public testing::WithParamInterface<glm::vec2> {};

TEST_P(ParkingMeterOnScreen, ShowsInsideTheWindowBelowTheTopBandAndClearOfEveryDrivingControl) {
  buildAt(GetParam());
  // The driving controls live under the play panel, and grow() skips anything inactive, so both
  // this panel and the meter must be on before there is anything to compare.
  open(animator().playPanel);
  parkingMeter()->setActive(true);
  for (bool wheel : {true, false}) {
    SCOPED_TRACE(wheel ? "steering wheel" : "steering buttons");
    // The steering mode is a static flag shared by the whole program, not a setting of this
    // interface. The frame after it lets the controls swap over before they are measured.
    engine::vehicle::VehicleController::useSteeringWheel = wheel;
    frame();
    Bounds meter;
    grow(*parkingMeter(), meter);
    EXPECT_GE(meter.min.x, 0);
    EXPECT_LE(meter.max.x, GetParam().x);
    EXPECT_LE(meter.max.y, GetParam().y);
    glm::vec2 band[4];
    world.findByPath("Canvas/TopBand")->getComponent<ui::Rect>()->worldCorners(band);
    // Window y grows downwards, so corner 2 lies on the band's lower edge and the meter's top must
    // be at or below it.
    EXPECT_GE(meter.min.y, band[2].y);
    int shown = 0;
    for (const char* control :
         {"SteeringWheel/Wheel", "SteeringButtons/Left", "SteeringButtons/Right", "Brake", "Accelerate"}) {
      Bounds b;
      grow(*level.onScreenControls->object().findChild(control), b);
      if (b.min.y > b.max.y) continue;  // not shown in this mode
      ++shown;
      // Two boxes are apart when a gap separates them on at least one axis. The comparisons are
      // strict, so a meter ending at x = 1200 and a pedal starting at x = 1200 do not count as
      // apart sideways.
      const bool apart =
          meter.max.x < b.min.x || b.max.x < meter.min.x || meter.max.y < b.min.y || b.max.y < meter.min.y;
      EXPECT_TRUE(apart) << control << ": a thumb on it would cover the meter";
    }
    // Hidden controls are skipped above, so without this count the test would pass with none
    // shown. The wheel mode shows the wheel and two pedals, and the button mode shows two arrows
    // and two pedals.
    EXPECT_EQ(shown, wheel ? 3 : 4) << "the pedals and the steering of this mode";
  }
}

INSTANTIATE_TEST_SUITE_P(PhoneAndTabletShapes, ParkingMeterOnScreen,
                         testing::Values(glm::vec2(1920, 1080), glm::vec2(2520, 1080), glm::vec2(2048, 1536),
                                         glm::vec2(1280, 720)),
                         [](const auto& caseInfo) {
                           // The casts matter: to_string of a float would give "1920.000000", and
                           // a dot is not allowed in a test name. The first shape becomes
                           // "1920x1080".
                           return std::to_string(static_cast<int>(caseInfo.param.x)) + "x" +
                                  std::to_string(static_cast<int>(caseInfo.param.y));
                         });

// [the buttons] ---------------------------------------------------------------

struct ButtonCase {
  const char* name;
  ButtonRef LevelInterface::*button;
  PanelRef UIAnimatorGame::*panel;
  bool bound;  // by the interface: to its panel's way out, or a tile to the panel's Settings; the others are the
               // level controller's to bind
};
// `bound` fixes how many bindings LevelButtons expects on a freshly built button: one when true,
// none when false. A button that starts being bound by the interface needs its entry changed here.
const ButtonCase kButtons[] = {
    {"pause", &LevelInterface::pauseButton, &UIAnimatorGame::playPanel, false},
    {"resume", &LevelInterface::resumeButton, &UIAnimatorGame::pausePanel, false},
    {"pauseRestart", &LevelInterface::pauseRestartButton, &UIAnimatorGame::pausePanel, false},
    {"pauseHome", &LevelInterface::pauseHomeButton, &UIAnimatorGame::pausePanel, false},
    {"skip", &LevelInterface::skipLevelButton, &UIAnimatorGame::failPanel, false},
    {"skipVideo", &LevelInterface::skipVideoButton, &UIAnimatorGame::failPanel, false},
    {"chance", &LevelInterface::chanceButton, &UIAnimatorGame::failPanel, false},
    {"failRestart", &LevelInterface::failRestartButton, &UIAnimatorGame::failPanel, false},
    {"failHome", &LevelInterface::failHomeButton, &UIAnimatorGame::failPanel, false},
    {"double", &LevelInterface::doubleButton, &UIAnimatorGame::completePanel, false},
    {"next", &LevelInterface::nextButton, &UIAnimatorGame::completePanel, false},
    {"completeRestart", &LevelInterface::completeRestartButton, &UIAnimatorGame::completePanel, false},
    {"completeHome", &LevelInterface::completeHomeButton, &UIAnimatorGame::completePanel, false},
    {"infoOk", &LevelInterface::infoOkButton, &UIAnimatorGame::infoPanel, true},
    {"steering", &LevelInterface::steeringButton, &UIAnimatorGame::controlPanel, true},
    {"buttons", &LevelInterface::buttonsButton, &UIAnimatorGame::controlPanel, true},
    {"tilt", &LevelInterface::tiltButton, &UIAnimatorGame::controlPanel, true},
    {"controlPlay", &LevelInterface::controlPlayButton, &UIAnimatorGame::controlPanel, true},
    {"rate", &LevelInterface::rateButton, &UIAnimatorGame::ratePanel, false},
    {"later", &LevelInterface::laterButton, &UIAnimatorGame::ratePanel, true},
};
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

// Pairs each button with each window shape; 20 buttons at two widths make 40 tests, each with a
// world of its own.
class LevelButtons : public LevelUi, public testing::WithParamInterface<std::tuple<ButtonCase, glm::vec2>> {};

TEST_P(LevelButtons, ATapAtItsCentreReachesItOnceItsPanelIsOpen) {
  const auto& [c, window] = GetParam();
  buildAt(window);
  const ButtonRef& button = level.*c.button;
  ASSERT_TRUE(button);
  EXPECT_TRUE(isUnder(button->object(), (animator().*c.panel)->object()));
  // Read before the test adds its own handler below, so the count is what the interface alone has
  // bound.
  EXPECT_EQ(button->bindings().size(), c.bound ? 1u : 0u);
  int presses = 0;
  button->onPress([&presses] { ++presses; });

  // The same spot is tapped twice, first with the panel hidden and then with it open. The count
  // must go from 0 to exactly 1, which catches a button that works while hidden as well as one
  // that is covered or fires twice.
  tapOn(button->object());
  EXPECT_EQ(presses, 0) << "nothing is pressed while its panel is hidden";
  open(animator().*c.panel);
  tapOn(button->object());
  EXPECT_EQ(presses, 1) << "nothing drawn over it takes the tap";
}

INSTANTIATE_TEST_SUITE_P(AllButtons, LevelButtons,
                         testing::Combine(testing::ValuesIn(kButtons),
                                          testing::Values(glm::vec2(1920, 1080), glm::vec2(2400, 1080))),
                         [](const auto& caseInfo) {
                           return std::string(std::get<0>(caseInfo.param).name) + "_" +
                                  std::to_string(static_cast<int>(std::get<1>(caseInfo.param).x));
                         });

TEST_F(LevelUi, TheBoundButtonsSendTheirOpenPanelOut) {
  buildAt({1920, 1080});
  struct Case {
    const char* name;
    ButtonRef LevelInterface::*button;
    PanelRef UIAnimatorGame::*panel;
    // The animator's method for this panel, called through the pointer with "in" so the panel
    // arrives by its real animation rather than through open().
    void (UIAnimatorGame::*bringIn)(const std::string&);
  };
  const Case cases[] = {
      {"info OK", &LevelInterface::infoOkButton, &UIAnimatorGame::infoPanel, &UIAnimatorGame::InfoPanelAnimator},
      {"rate later", &LevelInterface::laterButton, &UIAnimatorGame::ratePanel, &UIAnimatorGame::RatePanelAnimator},
      {"controls play", &LevelInterface::controlPlayButton, &UIAnimatorGame::controlPanel,
       &UIAnimatorGame::ControlPanelAnimator},
  };
  // The cases share one world, so each panel must be gone at the end of its turn, or it could
  // still lie over the next panel's button.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::PanelMotion& panel = *(animator().*c.panel).get();
    (level.animator.get()->*c.bringIn)("in");
    // The tap waits for AtRest, since the button's centre moves while the panel is still coming
    // in.
    ASSERT_TRUE(runUntil([&] { return panel.state() == ui::PanelMotion::State::AtRest; }, 180));
    tapOn((level.*c.button)->object());
    EXPECT_EQ(panel.state(), ui::PanelMotion::State::PlayingOut) << "the out animation starts with the tap";
    // The two waits bracket the out time: the panel is still active 1.9 seconds after the tap and
    // inactive by 2.1, so it has to leave at about two seconds.
    runGameSeconds(1.9);
    EXPECT_TRUE(panel.object().activeSelf()) << "still there during the out wait";
    runGameSeconds(0.2);
    EXPECT_FALSE(panel.object().activeSelf());
  }
}

// Pairs a stored ShowControl value with the state the toggle must open in. Only 1 opens it on; the
// case with 2 shows that other non-zero values do not.
struct ShowAtStartCase {
  int stored;
  bool onAtOpening;
};
class ShowAtStart : public LevelUi, public testing::WithParamInterface<ShowAtStartCase> {};

TEST_P(ShowAtStart, OpensAsStoredAndFlipsFromAnywhereOnItsRowStoringItsState) {
  const ShowAtStartCase c = GetParam();
  // Stored before the interface is built, so whichever step reads the preference finds it in
  // place.
  prefs.setInt("ShowControl", c.stored);
  buildAt({1920, 1080});
  open(animator().controlPanel);
  ui::Toggle& toggle = *level.controlSettings->controlToggle.get();
  ASSERT_TRUE(toggle.checkmark);
  EXPECT_EQ(toggle.isOn(), c.onAtOpening);
  EXPECT_EQ(toggle.checkmark->activeSelf(), c.onAtOpening);
  // The case stored as 2 makes this check bite: writing the opening state back would turn the 2
  // into a 0.
  EXPECT_EQ(prefs.getInt("ShowControl"), c.stored) << "opening the panel is not a choice";

  // The two taps land on different children of the row, and each must flip the toggle once.
  // Starting from 2, the label tap turns it on and stores 1, then the box tap turns it off and
  // stores 0, so the 2 does not come back.
  tapOn(*toggle.object().findChild("Label"));
  EXPECT_EQ(toggle.isOn(), !c.onAtOpening);
  EXPECT_EQ(toggle.checkmark->activeSelf(), !c.onAtOpening);
  EXPECT_EQ(prefs.getInt("ShowControl"), c.onAtOpening ? 0 : 1);
  tapOn(*toggle.object().findChild("Box"));
  EXPECT_EQ(toggle.isOn(), c.onAtOpening);
  EXPECT_EQ(prefs.getInt("ShowControl"), c.onAtOpening ? 1 : 0);
}
INSTANTIATE_TEST_SUITE_P(, ShowAtStart,
                         testing::Values(ShowAtStartCase{0, false}, ShowAtStartCase{1, true},
                                         ShowAtStartCase{2, false}),
                         [](const auto& caseInfo) { return "Stored" + std::to_string(caseInfo.param.stored); });

// [the panels on screen] ------------------------------------------------------

class LevelPanelsOnScreen : public LevelUi, public testing::WithParamInterface<std::tuple<PanelCase, glm::vec2>> {};

TEST_P(LevelPanelsOnScreen, ComesInThroughTheAnimatorAndRestsInsideTheWindowClearOfTheTopBand) {
  const auto& [c, window] = GetParam();
  buildAt(window);
  ui::PanelMotion& panel = *(animator().*c.panel).get();
  auto* rect = panel.object().getComponent<ui::Rect>();
  // The call is built from text, for example "UIAnimatorGame.PausePanelAnimator(in)", so the test
  // also proves that the operation can be reached by name.
  engine::OperationCall::parse(std::string("UIAnimatorGame.") + c.operation + "(in)").callOn(*level.animator.get());
  // Set as soon as any frame of the way in shows the panel offset, scaled or faded, and it then
  // stays set. Without it, a panel that simply appeared at its resting place would pass.
  bool moved = false;
  ASSERT_TRUE(runUntil(
      [&] {
        if (panel.state() == ui::PanelMotion::State::PlayingIn) {
          const auto* group = panel.object().getComponent<ui::OpacityGroup>();
          moved =
              moved || rect->offset != glm::vec2(0, 0) || rect->scale != glm::vec2(1, 1) || (group && group->alpha < 1);
        }
        return panel.state() == ui::PanelMotion::State::AtRest;
      },
      180))
      << "at rest within 3 s";
  EXPECT_TRUE(moved) << "it slides, scales or fades in";
  frame();

  Bounds b;
  grow(panel.object(), b);
  EXPECT_GE(b.min.x, 0);
  EXPECT_GE(b.min.y, 0);
  EXPECT_LE(b.max.x, window.x);
  EXPECT_LE(b.max.y, window.y);
  // The play panel only has to stay inside the window; the others must also begin below the band.
  // Wrapping the name in std::string compares the characters, where two const char pointers would
  // compare addresses.
  if (std::string(c.name) != "PlayPanel") {
    glm::vec2 band[4];
    world.findByPath("Canvas/TopBand")->getComponent<ui::Rect>()->worldCorners(band);
    EXPECT_GE(b.min.y, band[2].y) << "the level, chances, skips and cash stay readable over it";
  }
}

INSTANTIATE_TEST_SUITE_P(PhoneAndTabletShapes, LevelPanelsOnScreen,
                         testing::Combine(testing::ValuesIn(kPanels),
                                          testing::Values(glm::vec2(1920, 1080), glm::vec2(2520, 1080),
                                                          glm::vec2(2048, 1536), glm::vec2(1280, 720))),
                         [](const auto& caseInfo) {
                           const glm::vec2 w = std::get<1>(caseInfo.param);
                           return std::string(std::get<0>(caseInfo.param).name) + "_" +
                                  std::to_string(static_cast<int>(w.x)) + "x" + std::to_string(static_cast<int>(w.y));
                         });

// [texts] ---------------------------------------------------------------------

TEST_F(LevelUi, EveryTextFitsItsBoxWithTheLongestContentTheGameWrites) {
  // This size gives a canvas scale of 1, which lets the font sizes below be used directly as pixel
  // sizes.
  buildAt({1920, 1080});
  manager->levelIndicator->text = "45";
  manager->chanceIndicator->text = "99";
  manager->skipIndicator->text = "99";
  manager->upperBandCurrency->text = "9999999";
  manager->levelCompleteValue->text = "999999";
  manager->totalCurrencyValue->text = "9999999";
  manager->skipIsNotEnough->text = "Sorry! No, Skip Options is Available";  // as GameManager writes it
  level.infoText->text =
      "Hey! Welcome New User. \n This is Beginnner Level, So, hitting will not fail the Level. \n You have to Learn "
      "how to Avoid the hurdles";
  // All panels are opened together because hidden texts are skipped below. Their overlapping does
  // not matter, since every text is measured only against its own box.
  for (const PanelCase& c : kPanels) open(animator().*c.panel);
  parkingMeter()->setActive(true);
  frame();

  std::vector<ui::GlyphQuad> quads;
  std::vector<ui::TextLine> lines;
  int checked = 0;
  for (const Object* o : world.objects()) {
    const auto* text = o ? o->getComponent<ui::Text>() : nullptr;
    if (!text || text->text.empty() || !o->activeInHierarchy()) continue;
    SCOPED_TRACE(o->path() + ": \"" + text->text + "\"");
    const auto* rect = o->getComponent<ui::Rect>();
    ASSERT_NE(rect, nullptr);
    const auto pixels = static_cast<int>(std::lround(text->fontSize));  // the canvas scale is 1 here
    const ui::FontAtlas* atlas = system.fonts().atlas(text->font(), pixels);
    ASSERT_NE(atlas, nullptr);
    quads.clear();
    // The atlas is asked for at a whole pixel size, so the layout is scaled back to the real font
    // size. A size of 28.5 rounds to 29, and an atlas of 29 pixels is then scaled by 28.5 / 29,
    // about 0.98.
    ui::layoutText(*atlas, text->fontSize / static_cast<float>(atlas->pixelSize()), text->text, text->style(),
                   rect->layoutSize(), quads, lines);
    // Glyph positions are relative to the text's own box, running from 0 to layoutSize, with one
    // unit of slack on each side for glyph edges that reach slightly past it.
    for (const ui::GlyphQuad& q : quads) {
      EXPECT_GE(q.min.x, -1);
      EXPECT_GE(q.min.y, -1);
      EXPECT_LE(q.max.x, rect->layoutSize().x + 1);
      EXPECT_LE(q.max.y, rect->layoutSize().y + 1);
    }
    ++checked;
  }
  // Guards against an empty pass: if the filter above skipped the panels' texts, the loop would
  // find nothing wrong.
  EXPECT_GT(checked, 40) << "the texts of every panel (titles, labels, numbers) were laid out";
}

}  // namespace
