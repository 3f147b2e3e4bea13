#pragma once
// The level scene's interface, built in code under one root object "Canvas"
// (laid out for 1920x1080, y down; see engine/ui/Rect.h). What is where:
//
//   Canvas                      Canvas, Rect, UIAnimatorGame (its seven panel fields set)
//   |- TopBand                  always shown, never in a panel
//   |   |- ChanceChip/ChanceIndicator     heart, "CHANCES", the chances left
//   |   |- SkipChip/SkipIndicator         skip arrows, "SKIPS", the skips left
//   |   |- LevelBadge/LevelIndicator      "LEVEL", the level number (top centre)
//   |   `- CashChip/UpperBandCurrency     coin, "CASH", the balance (top right)
//   |- PlayPanel                fades; the driving controls and the pause button (top right),
//   |   `- TargetPointer        over them: a gold dart on a dark rim that points, from the screen's
//   |                           edge, at the target out of view (level::TargetPointer); hidden
//   |- RewardOffer              the cash offer while driving: Title, Coin, RewardValue, Watch;
//   |                           under the top band on the left, hidden until the offer shows it
//   |- ParkingMeter             the parking meter: its Image fills from the left (0 to 1) under a
//   |                           "PARKING" tag; over the driving controls, at the bottom centre
//   |                           between them; hidden until a parking starts (level::ParkingDetector)
//   |- InfoPanel                slides in from the left, out to the right: its child "Text"
//   |                           (the tutorial prompt) and OK; under the outcome dialogs
//   |- PausePanel               drops from the top: "PAUSED", resume, restart, home
//   |- FailPanel                pops: "LEVEL FAILED", SkipButton (with SkipIsNotEnough under it),
//   |                           SkipVideoButton and ChanceButton (videos), restart, home
//   |- CompletePanel            rises from the bottom: "LEVEL COMPLETE", LevelCompleteValue,
//   |                           TotalCurrencyValue, RewardDoubler (a video), home, restart, next
//   |- ControlPanel             rises from the bottom: "CONTROLS", Steering, Buttons and Tilt
//   |                           (tiles: Background, Icon, Option, Label), the ShowAtStart
//   |                           toggle, PlayButton; a Settings of its own marks the choice
//   |- RatePanel                pops: "Enjoying the game?", rate, later
//   `- Notice                   "No video available right now", hidden until a press finds none
//
// Every video offer (SkipVideoButton, ChanceButton, RewardDoubler, RewardOffer/Watch) carries an
// opacity group for the network's readiness to show or hide it. Nothing rests in the banner
// strip at the bottom (scenes/BannerStrip.h): the driving controls sit above it.
//
// Every panel object carries a PanelMotion and starts inactive; UIAnimatorGame
// brings them in and out. The game writes plain integers into the indicator
// and value texts (their labels are separate texts) and "no skip left" into
// SkipIsNotEnough. Only these controls come bound: InfoPanel OK, RatePanel
// LATER and ControlPanel PLAY each send their panel out (the animator on the
// canvas), and the control panel's three tiles and its toggle call the
// panel's Settings. Every other button is returned unbound, for the level
// controller's operations.
//
// The builder writes each behaviour's interface fields itself as it makes
// the objects (LevelInterfaceFills): the level controller's texts and offers,
// the animator's panels, the target pointer's dart, the desktop keys'
// buttons and the parking detectors' meter; and it makes the control panel's
// own Settings with its tiles and toggle. What it returns is only what
// the scene binds and the tests look up.
//
// The pieces both scenes' interfaces are built from (a canvas, texts, labelled
// buttons, a titled panel) are in scenes/InterfaceKit.h.
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/World.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelMotion.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

namespace engine::vehicle {
class OnScreenControls;
}
namespace presentation {
class Settings;
class UIAnimatorGame;
}  // namespace presentation
namespace level {
class DesktopKeys;
class GameManager;
class ParkingDetector;
class TargetPointer;
}  // namespace level

namespace scenes {

struct LevelInterface {
  engine::ObjectRef canvas;
  engine::Ref<presentation::UIAnimatorGame> animator;

  // PlayPanel.
  engine::Ref<engine::vehicle::OnScreenControls> onScreenControls;
  engine::Ref<engine::ui::Button> pauseButton;

  // PausePanel.
  engine::Ref<engine::ui::Button> resumeButton, pauseRestartButton, pauseHomeButton;

  // FailPanel. `skipLevelButton` is the Button on the skip control (the
  // level controller's skipButton).
  engine::Ref<engine::ui::Button> skipLevelButton, skipVideoButton, chanceButton, failRestartButton, failHomeButton;

  // CompletePanel. `doubleButton` is the Button on the doubling offer (the
  // level controller's rewardDoubler).
  engine::Ref<engine::ui::Button> doubleButton, nextButton, completeRestartButton, completeHomeButton;

  // InfoPanel: its child "Text" holds the tutorial prompt.
  engine::Ref<engine::ui::Text> infoText;
  engine::Ref<engine::ui::Button> infoOkButton;  // bound: InfoPanelAnimator(out)

  // ControlPanel: its own Settings (on the panel; its controls, controls_BG
  // and controlToggle are the panel's tiles and "show at start", see
  // scenes/SteeringOptions.h), and the tiles' Buttons in mode order: 0
  // steering wheel, 1 buttons, 2 tilt, each bound to its mode's operation on
  // that Settings.
  engine::Ref<presentation::Settings> controlSettings;
  engine::Ref<engine::ui::Button> steeringButton, buttonsButton, tiltButton;
  engine::Ref<engine::ui::Button> controlPlayButton;  // bound: ControlPanelAnimator(out)

  // RewardOffer: the in-level cash offer's panel, its amount and its button.
  engine::ObjectRef rewardPanel;
  engine::Ref<engine::ui::Text> rewardValue;
  engine::Ref<engine::ui::Button> rewardWatchButton;
  // The opacity groups of every video offer, and the notice line.
  std::vector<engine::Ref<engine::ui::OpacityGroup>> offerGroups;
  engine::ObjectRef noticeLine;

  // RatePanel.
  engine::Ref<engine::ui::Button> rateButton;
  engine::Ref<engine::ui::Button> laterButton;  // bound: RatePanelAnimator(out)
};

// The behaviours whose fields the interface fills, made before it.
struct LevelInterfaceFills {
  // The top band's indicators, the no-skip text, the skip control, the
  // reward texts and the doubling offer.
  level::GameManager& manager;
  // The dart (inactive; its tip points up at rotation 0) and the canvas it is laid out on.
  level::TargetPointer& targetPointer;
  // The buttons Escape and Enter press: pause, resume, the info panel's OK.
  level::DesktopKeys& desktopKeys;
  // Each fills the parking meter (inactive, empty) while the car parks.
  std::span<const engine::Ref<level::ParkingDetector>> parkingDetectors;
};

// Builds the interface in the world (call it from the level scene's builder).
LevelInterface buildLevelInterface(engine::World& world, const LevelInterfaceFills& fills);

}  // namespace scenes
