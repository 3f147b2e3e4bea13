#include "scenes/LevelInterface.h"

#include "scenes/InterfaceKit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec4.hpp>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/vehicle/OnScreenControls.h"
#include "level/DesktopKeys.h"
#include "level/GameManager.h"
#include "level/NoVideoNotice.h"
#include "level/ParkingDetector.h"
#include "level/TargetPointer.h"
#include "presentation/Settings.h"
#include "presentation/UIAnimatorGame.h"
#include "scenes/BannerStrip.h"
#include "scenes/DrivingControlsFit.h"
#include "scenes/MenuSettings.h"
#include "scenes/SteeringOptions.h"

namespace scenes {

// [the level's interface] -----------------------------------------------------

namespace {

using engine::Color;
using engine::Object;
using glm::vec2;
namespace ui = engine::ui;
using namespace interface_kit;

using engine::refTo;

constexpr vec2 kTop{0.5f, 0};

// The behaviours the pieces fill, with the animator made on the canvas.
struct LevelInterfaceUsers : LevelInterfaceFills {
  presentation::UIAnimatorGame& animator;
};  // content anchored from the card's top centre

// A gold coin with its dollar sign.
Object& coin(Object& parent, const std::string& name, vec2 anchor, vec2 at, float side) {
  Object& o = iconImage(parent, name, Icon::Coin, anchor, at, side, palette::gold).object();
  text(o, "Sign", "$", {side * 0.58f, Color::bytes(120, 74, 8), ui::HorizontalAlign::Center, true}, {0.5f, 0.5f},
       {0, side * 0.02f}, {side, side});
  return o;
}

// A dark pill in the top band: an icon, a small label and the number under it.
ui::Text& statChip(Object& band, const std::string& name, vec2 anchor, vec2 at, float width, Icon icon, Color iconColor,
                   const std::string& label, const std::string& valueName) {
  constexpr float kHeight = 84, kTextLeft = 90, kTextRight = 22;
  Object& chip = element(band, name, anchor, at, {width, kHeight});
  roundedImage(chip, {width, kHeight}, kHeight * 0.5f, palette::chip);
  if (icon == Icon::Coin)
    coin(chip, "Icon", {0, 0.5f}, {16, 0}, 58);
  else
    iconImage(chip, "Icon", icon, {0, 0.5f}, {16, 0}, 58, iconColor);
  const float textWidth = width - kTextLeft - kTextRight;
  text(chip, "Label", label, {21, palette::mutedText, ui::HorizontalAlign::Left, true}, {0, 0}, {kTextLeft, 8},
       {textWidth, 26});
  return text(chip, valueName, "0", {40, palette::text, ui::HorizontalAlign::Left, true}, {0, 0}, {kTextLeft, 30},
              {textWidth, 48});
}

void buildTopBand(Object& canvas, level::GameManager& manager) {
  Object& band = canvas.world().createObject("TopBand", &canvas);
  auto& r = band.addComponent<ui::Rect>();
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 0};
  r.pivot = {0.5f, 0};
  r.size = {0, kTopBandHeight};
  Object& shade = filler(band, "Shade");
  shade.getComponent<ui::Rect>()->size = {0, 60};  // runs on a little below the band
  shade.getComponent<ui::Rect>()->anchoredPosition = {0, 30};
  shade.addComponent<ui::Image>().sprite = topShadeTexture();

  manager.chanceIndicator = refTo(statChip(band, "ChanceChip", {0, 0}, {24, 14}, 250, Icon::Heart,
                                           Color::bytes(236, 72, 88), "CHANCES", "ChanceIndicator"));
  manager.skipIndicator =
      refTo(statChip(band, "SkipChip", {0, 0}, {292, 14}, 230, Icon::Skip, palette::orange, "SKIPS", "SkipIndicator"));

  // The level number, large in the middle.
  Object& badge = element(band, "LevelBadge", kTop, {0, 12}, {320, 88});
  roundedImage(badge, {320, 88}, 44, palette::chip);
  text(badge, "Label", "LEVEL", {30, palette::gold, ui::HorizontalAlign::Right, true}, {0, 0.5f}, {22, 0}, {146, 60});
  manager.levelIndicator =
      refTo(text(badge, "LevelIndicator", "0", {54, palette::text, ui::HorizontalAlign::Left, true}, {0, 0.5f},
                 {186, 0}, {120, 70}));

  // The balance at the right, left of where the pause button sits.
  manager.upperBandCurrency = refTo(
      statChip(band, "CashChip", {1, 0}, {-140, 14}, 320, Icon::Coin, palette::gold, "CASH", "UpperBandCurrency"));
}

// The dart that points at the target out of view: a shape, so it reads
// without its colour; the dark rim keeps it seen on sky and asphalt alike.
// Laid out from the canvas's top left; level::TargetPointer places and turns it.
void buildTargetPointer(Object& playPanel, level::TargetPointer& targetPointer) {
  constexpr float kSide = 96;
  Object& pointer = element(playPanel, "TargetPointer", {0, 0}, {0, 0}, {kSide, kSide});
  pointer.getComponent<ui::Rect>()->pivot = {0.5f, 0.5f};
  iconImage(pointer, "Rim", Icon::Pointer, {0.5f, 0.5f}, {0, 0}, kSide, palette::chip);
  iconImage(pointer, "Dart", Icon::Pointer, {0.5f, 0.5f}, {0, 3}, kSide * 0.72f, palette::gold);
  pointer.setActive(false);
  targetPointer.pointer = refTo(*pointer.getComponent<ui::Rect>());
}

void buildPlayPanel(Object& canvas, LevelInterface& out, const LevelInterfaceUsers& users) {
  Object& panel = filler(canvas, "PlayPanel");
  auto& motion = panel.addComponent<ui::PanelMotion>();
  motion.in = fade(0.35f);
  motion.out = fade(0.3f);
  auto& controls = engine::vehicle::OnScreenControls::build(panel);
  // The controls keep out of the banner strip: their box ends above it.
  if (auto* box = controls.object().getComponent<ui::Rect>()) {
    box->pivot = {0.5f, 0};
    box->size = {0, -kBannerStripHeight};
  }
  out.onScreenControls = refTo(controls);
  out.pauseButton = users.desktopKeys.pauseButton =
      refTo(labelledButton(panel, "PauseButton", "", {palette::blue, 44, Icon::Pause}, {1, 0}, {-24, 12}, {100, 100}));
  buildTargetPointer(panel, users.targetPointer);
  users.targetPointer.canvas = refTo(*canvas.getComponent<ui::Canvas>());
  panel.setActive(false);
  users.animator.playPanel = refTo(motion);
}

// The parking meter's outline: a thin rim round the pill the fill grows in,
// so the empty part reads as a gauge. White, for the Image's colour to tint.
std::shared_ptr<const engine::UiTexture> pillRimTexture(vec2 size, float rim) {
  auto texture = std::make_shared<engine::UiTexture>();
  texture->width = static_cast<int>(size.x);
  texture->height = static_cast<int>(size.y);
  texture->rgba.assign(static_cast<std::size_t>(texture->width) * static_cast<std::size_t>(texture->height) * 4, 255);
  const vec2 half = size * 0.5f;
  const float radius = half.y;
  for (int y = 0; y < texture->height; ++y)
    for (int x = 0; x < texture->width; ++x) {
      const vec2 q =
          glm::abs(vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - half) - half + vec2(radius);
      const float d = glm::length(glm::max(q, vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
      const float inOuter = std::clamp(0.5f - d, 0.0f, 1.0f), outInner = std::clamp(0.5f + d + rim, 0.0f, 1.0f);
      texture->rgba[(static_cast<std::size_t>(y) * texture->width + x) * 4 + 3] =
          static_cast<std::uint8_t>(std::lround(255 * inOuter * outInner));
    }
  texture->version = ui::freshTextureVersion();
  return texture;
}

constexpr vec2 kMeterBar{560, 44};
constexpr float kMeterRaise = 96;  // the bar's bottom edge above the screen's bottom

// Drawn over the driving controls and under the dialogs, at the bottom centre
// between the steering (left) and the pedals (right): under the car as the
// chase camera shows it, which a meter higher up would cover while the player
// parks, and clear of the thumbs.
void buildParkingMeter(Object& canvas, const LevelInterfaceUsers& users) {
  Object& meter = element(canvas, "ParkingMeter", {0.5f, 1}, {0, -kMeterRaise}, kMeterBar);
  ui::Image& fill = roundedImage(meter, kMeterBar, kMeterBar.y * 0.5f, palette::green);
  fill.fillMethod = ui::FillMethod::Horizontal;
  fill.fillOrigin = ui::FillOrigin::Left;
  fill.setFillAmount(0);
  static const std::shared_ptr<const engine::UiTexture> rim = pillRimTexture(kMeterBar, 4);
  auto& outline = filler(meter, "Rim").addComponent<ui::Image>();
  outline.sprite = rim;
  outline.color = palette::text;
  const vec2 tagSize{250, 48};
  Object& tag = element(meter, "Tag", {0.5f, 0}, {0, -tagSize.y - 8}, tagSize);
  roundedImage(tag, tagSize, tagSize.y * 0.5f, palette::chip);
  text(tag, "Label", "PARKING", {30, palette::gold, ui::HorizontalAlign::Center, true}, {0.5f, 0.5f}, {0, 0},
       {tagSize.x - 20, tagSize.y - 4});
  meter.setActive(false);
  for (const engine::Ref<level::ParkingDetector>& detector : users.parkingDetectors)
    detector->parkingSlider = meter.ref();
}

void buildPausePanel(Object& canvas, LevelInterface& out, const LevelInterfaceUsers& users) {
  Panel p = titledPanel(canvas, "PausePanel", "PAUSED",
                        {{820, 560},
                         palette::blue,
                         slide(ui::Edge::Top, 0.45f, ui::Easing::EaseOutBack),
                         slide(ui::Edge::Top, 0.3f, ui::Easing::EaseInCubic)});
  const vec2 size{540, 120};
  out.resumeButton = users.desktopKeys.resumeButton =
      refTo(labelledButton(p.object, "ResumeButton", "RESUME", {palette::green, 46, Icon::Play}, kTop, {0, 98}, size));
  out.pauseRestartButton = refTo(
      labelledButton(p.object, "RestartButton", "RESTART", {palette::blue, 46, Icon::Restart}, kTop, {0, 234}, size));
  out.pauseHomeButton =
      refTo(labelledButton(p.object, "HomeButton", "HOME", {palette::slate, 46, Icon::Home}, kTop, {0, 370}, size));
  users.animator.pausePanel = refTo(p.motion);
}

// A button that offers a video: its opacity group lets the network's
// readiness show or hide it (level/OfferButtonReadiness.h).
ui::Button& videoOffer(ui::Button& button, LevelInterface& out) {
  out.offerGroups.push_back(refTo(button.object().addComponent<ui::OpacityGroup>()));
  return button;
}

// The cash offer while the player drives: a card under the top band on the
// left, clear of the steering and of the target pointer's edges; hidden
// until the offer shows it.
void buildRewardOffer(Object& canvas, LevelInterface& out) {
  const vec2 size{400, 210};
  Object& panel = element(canvas, "RewardOffer", {0, 0}, {24, kTopBandHeight + 16}, size);
  roundedImage(panel, size, 26, palette::chip);
  text(panel, "Title", "CASH FOR A VIDEO", {32, palette::text, ui::HorizontalAlign::Center, true}, kTop, {0, 12},
       {360, 44});
  coin(panel, "Coin", {0.5f, 0}, {-90, 66}, 52);
  out.rewardValue = refTo(text(panel, "RewardValue", "0", {52, palette::gold, ui::HorizontalAlign::Left, true},
                               {0.5f, 0}, {50, 60}, {200, 64}));
  out.rewardWatchButton = refTo(videoOffer(labelledButton(panel, "Watch", "WATCH", {palette::purple, 40, Icon::Video},
                                                          {0.5f, 1}, {0, -14}, {300, 76}),
                                           out));
  panel.setActive(false);
  out.rewardPanel = panel.ref();
}

// The line that says a video cannot be shown (level/NoVideoNotice.h): just
// under the top band, over the dialogs and clear of their buttons.
void buildNoVideoNotice(Object& canvas, LevelInterface& out) {
  const vec2 size{1000, 84};
  Object& notice = element(canvas, "Notice", kTop, {0, kTopBandHeight + 4}, size);
  roundedImage(notice, size, 42, palette::chip);
  text(notice, "Text", level::kNoVideoText, {40, palette::gold, ui::HorizontalAlign::Center, true}, {0.5f, 0.5f},
       {0, 0}, {960, 72});
  notice.setActive(false);
  out.noticeLine = notice.ref();
}

void buildFailPanel(Object& canvas, LevelInterface& out, const LevelInterfaceUsers& users) {
  Panel p = titledPanel(
      canvas, "FailPanel", "LEVEL FAILED",
      {{1100, 640}, palette::red, pop(0.2f, 0.45f, ui::Easing::EaseOutBack), pop(0.2f, 0.3f, ui::Easing::EaseInCubic)});
  text(p.object, "Message", "Don't give up! Try again, skip ahead,\nor watch a video for one more chance.",
       {36, palette::mutedText, ui::HorizontalAlign::Center, false}, kTop, {0, 76}, {1000, 110});

  // Three offers in a row: a stored skip, a skip for a video, a chance for a video.
  const vec2 offer{330, 130};
  ui::Button& skip =
      labelledButton(p.object, "SkipButton", "SKIP LEVEL", {palette::orange, 40, Icon::Skip}, kTop, {-360, 206}, offer);
  users.manager.skipButton = skip.object().ref();
  out.skipLevelButton = refTo(skip);
  // The game's "no skip left" sentence runs to two lines under the skip button.
  ui::Text& noSkip = text(p.object, "SkipIsNotEnough", "", {28, palette::gold, ui::HorizontalAlign::Center, true}, kTop,
                          {-360, 344}, {330, 72});
  noSkip.wrap = true;
  users.manager.skipIsNotEnough = refTo(noSkip);
  out.skipVideoButton = refTo(videoOffer(labelledButton(p.object, "SkipVideoButton", "+1 SKIP",
                                                        {palette::purple, 40, Icon::Video}, kTop, {0, 206}, offer),
                                         out));
  out.chanceButton = refTo(videoOffer(labelledButton(p.object, "ChanceButton", "+1 CHANCE",
                                                     {palette::purple, 40, Icon::Video}, kTop, {360, 206}, offer),
                                      out));

  const vec2 size{400, 120};
  out.failRestartButton = refTo(labelledButton(p.object, "RestartButton", "RESTART", {palette::blue, 46, Icon::Restart},
                                               kTop, {-230, 420}, size));
  out.failHomeButton =
      refTo(labelledButton(p.object, "HomeButton", "HOME", {palette::slate, 46, Icon::Home}, kTop, {230, 420}, size));
  users.animator.failPanel = refTo(p.motion);
}

// One line of the reward box: a label, a coin and the number, right-aligned.
ui::Text& rewardLine(Object& box, const std::string& name, const std::string& label, float y, Color valueColor,
                     const std::string& valueName) {
  Object& line = element(box, name, kTop, {0, y}, {640, 64});
  text(line, "Label", label, {34, palette::mutedText, ui::HorizontalAlign::Left, true}, {0, 0.5f}, {0, 0}, {300, 64});
  coin(line, "Coin", {1, 0.5f}, {0, 0}, 52);
  return text(line, valueName, "0", {48, valueColor, ui::HorizontalAlign::Right, true}, {1, 0.5f}, {-66, 0}, {300, 64});
}

void buildCompletePanel(Object& canvas, LevelInterface& out, const LevelInterfaceUsers& users) {
  Panel p = titledPanel(canvas, "CompletePanel", "LEVEL COMPLETE",
                        {{1240, 680},
                         palette::green,
                         slide(ui::Edge::Bottom, 0.5f, ui::Easing::EaseOutBack),
                         slide(ui::Edge::Bottom, 0.35f, ui::Easing::EaseInCubic)});
  Object& stars = element(p.object, "Stars", kTop, {0, 64}, {420, 110});
  iconImage(stars, "Left", Icon::Star, {0, 1}, {10, 0}, 92, palette::gold);
  iconImage(stars, "Middle", Icon::Star, {0.5f, 0}, {0, 0}, 110, palette::gold);
  iconImage(stars, "Right", Icon::Star, {1, 1}, {-10, 0}, 92, palette::gold);

  Object& box = element(p.object, "Rewards", kTop, {0, 190}, {720, 156});
  roundedImage(box, {720, 156}, 30, Color{0, 0, 0, 0.28f});
  users.manager.levelCompleteValue =
      refTo(rewardLine(box, "Reward", "REWARD", 10, palette::gold, "LevelCompleteValue"));
  users.manager.totalCurrencyValue = refTo(rewardLine(box, "Total", "TOTAL", 82, palette::text, "TotalCurrencyValue"));

  ui::Button& doubler = videoOffer(labelledButton(p.object, "RewardDoubler", "DOUBLE REWARD",
                                                  {palette::purple, 44, Icon::Video}, kTop, {0, 366}, {600, 112}),
                                   out);
  users.manager.rewardDoubler = doubler.object().ref();
  out.doubleButton = refTo(doubler);

  constexpr float kRow = 504;
  out.completeHomeButton = refTo(
      labelledButton(p.object, "HomeButton", "HOME", {palette::slate, 42, Icon::Home}, kTop, {-370, kRow}, {310, 120}));
  out.completeRestartButton = refTo(labelledButton(p.object, "RestartButton", "RESTART",
                                                   {palette::blue, 42, Icon::Restart}, kTop, {-10, kRow}, {350, 120}));
  out.nextButton = refTo(
      labelledButton(p.object, "NextButton", "NEXT", {palette::green, 48, Icon::Play}, kTop, {360, kRow}, {330, 120}));
  users.animator.completePanel = refTo(p.motion);
}

void buildInfoPanel(Object& canvas, LevelInterface& out, const LevelInterfaceUsers& users) {
  // A card near the top, so that the car stays in view below it while the
  // player reads.
  Panel p = titledPanel(canvas, "InfoPanel", "HOW TO PLAY",
                        {{1500, 430},
                         palette::blue,
                         slide(ui::Edge::Left, 0.45f, ui::Easing::EaseOutCubic),
                         slide(ui::Edge::Right, 0.35f, ui::Easing::EaseInCubic),
                         {0.5f, 0},
                         {0, kTopBandHeight + 70}});
  // Prompts run to about 150 characters over three lines: room for four at this size.
  ui::Text& prompt =
      text(p.object, "Text", "", {38, palette::text, ui::HorizontalAlign::Center, false}, kTop, {0, 62}, {1400, 200});
  prompt.wrap = true;
  prompt.lineSpacing = 1.1f;
  out.infoText = refTo(prompt);
  ui::Button& ok =
      labelledButton(p.object, "OkButton", "OK", {palette::green, 46, Icon::Check}, kTop, {0, 282}, {300, 110});
  ok.addBinding("UIAnimatorGame.InfoPanelAnimator(out)", users.animator);
  out.infoOkButton = users.desktopKeys.infoOkButton = refTo(ok);
  users.animator.infoPanel = refTo(p.motion);
}

// The steering choice with a Settings of its own on the panel: it serves
// these buttons only, ends with the scene and marks the stored choice at its
// start-up, the frame after the panel first comes in.
void buildControlPanel(Object& canvas, LevelInterface& out, presentation::UIAnimatorGame& animator) {
  Panel p = titledPanel(canvas, "ControlPanel", "CONTROLS",
                        {{1300, 680},
                         palette::orange,
                         slide(ui::Edge::Bottom, 0.45f, ui::Easing::EaseOutCubic),
                         slide(ui::Edge::Bottom, 0.3f, ui::Easing::EaseInCubic)});
  text(p.object, "Message", "Choose how you steer", {36, palette::mutedText, ui::HorizontalAlign::Center, false}, kTop,
       {0, 70}, {1000, 60});

  auto& settings = p.object.addComponent<presentation::Settings>();
  settings.ownPanelOnly = true;
  giveOptionSprites(settings);
  const auto buttons =
      buildSteeringTiles(p.object, settings,
                         {.tile = {310, 290}, .gap = 60, .top = 146, .iconSide = 170, .labelSize = 36});
  out.steeringButton = buttons[0];
  out.buttonsButton = buttons[1];
  out.tiltButton = buttons[2];
  buildShowAtStartToggle(
      p.object, settings,
      {.label = "Show at start", .anchor = {0, 0}, .at = {90, 498}, .size = {520, 110}, .labelSize = 38});
  out.controlSettings = refTo(settings);

  ui::Button& play =
      labelledButton(p.object, "PlayButton", "PLAY", {palette::green, 50, Icon::Play}, {1, 0}, {-90, 492}, {380, 122});
  play.addBinding("UIAnimatorGame.ControlPanelAnimator(out)", animator);
  out.controlPlayButton = refTo(play);
  animator.controlPanel = refTo(p.motion);
}

void buildRatePanel(Object& canvas, LevelInterface& out, presentation::UIAnimatorGame& animator) {
  Panel p = titledPanel(canvas, "RatePanel", "RATE US",
                        {{900, 580},
                         palette::orange,
                         pop(0.0f, 0.4f, ui::Easing::EaseOutBack),
                         pop(0.0f, 0.3f, ui::Easing::EaseInCubic)});
  Object& stars = element(p.object, "Stars", kTop, {0, 76}, {500, 90});
  for (int i = 0; i < 5; ++i)
    iconImage(stars, "Star" + std::to_string(i + 1), Icon::Star, {0, 0.5f}, {static_cast<float>(i) * 102.0f + 4, 0}, 88,
              palette::gold);
  text(p.object, "Question", "Enjoying the game?", {54, palette::text, ui::HorizontalAlign::Center, true}, kTop,
       {0, 190}, {820, 70});
  text(p.object, "Message", "A rating helps other drivers find us.",
       {34, palette::mutedText, ui::HorizontalAlign::Center, false}, kTop, {0, 262}, {820, 50});
  const vec2 size{330, 120};
  ui::Button& later =
      labelledButton(p.object, "LaterButton", "LATER", {palette::slate, 46, std::nullopt}, kTop, {-190, 380}, size);
  later.addBinding("UIAnimatorGame.RatePanelAnimator(out)", animator);
  out.laterButton = refTo(later);
  out.rateButton =
      refTo(labelledButton(p.object, "RateButton", "RATE", {palette::green, 46, Icon::Star}, kTop, {190, 380}, size));
  animator.ratePanel = refTo(p.motion);
}

}  // namespace

LevelInterface buildLevelInterface(engine::World& world, const LevelInterfaceFills& fills) {
  LevelInterface out;
  Object& canvas = buildCanvas(world);
  out.canvas = canvas.ref();
  auto& animator = canvas.addComponent<presentation::UIAnimatorGame>();
  out.animator = refTo(animator);
  const LevelInterfaceUsers users{fills, animator};

  // Drawing order: the band, the driving controls and the parking meter, then the dialogs over them.
  buildTopBand(canvas, fills.manager);
  buildPlayPanel(canvas, out, users);
  buildParkingMeter(canvas, users);
  // Sized for the player's hands, and clear of the meter between them with a thumb's room either side.
  fitDrivingControlsToPlayer(*out.onScreenControls.get(), *canvas.getComponent<ui::Canvas>(), kMeterBar.x + 2 * 24);
  buildRewardOffer(canvas, out);
  // The tutorial card lies under the outcome dialogs: a level won or lost
  // before the player sent it away shows its panel on top of it.
  buildInfoPanel(canvas, out, users);
  buildPausePanel(canvas, out, users);
  buildFailPanel(canvas, out, users);
  buildCompletePanel(canvas, out, users);
  buildControlPanel(canvas, out, animator);
  buildRatePanel(canvas, out, animator);
  buildNoVideoNotice(canvas, out);
  return out;
}

}  // namespace scenes
