#include "scenes/MenuLoading.h"

#include "engine/ui/Rect.h"
#include "presentation/CircleRotator.h"
#include "presentation/KeyPressesButton.h"
#include "presentation/Loading_Bar_Animation.h"
#include "presentation/SceneDealer.h"
#include "presentation/TextAnimator.h"
#include "scenes/InterfaceKit.h"

namespace scenes {
namespace {

namespace kit = interface_kit;
namespace palette = kit::palette;

// The bar fills in 2 s: as long as the loading panel stays up at a start.
constexpr float kBarFillPerSecond = 0.5f;
constexpr glm::vec2 kBarSize{640, 36};
// The spinner: a wheel just left of the word, as tall as its capitals, so the
// panel shows the game at work even while the bar stands full.
constexpr float kSpinnerSide = 64;
constexpr glm::vec2 kSpinnerAt{-370, 118};

}  // namespace

LoadingPanelContent buildLoadingPanelContent(engine::Object& loadingPanel) {
  LoadingPanelContent out;
  const glm::vec2 top{0.5f, 0.0f}, bottom{0.5f, 1.0f};  // y runs down the card

  engine::ui::Text& loading =
      kit::text(loadingPanel, "LoadingText", "Loading", kit::TextLook{.fontSize = 56}, top, {0, 110}, {640, 80});
  loading.align = engine::ui::HorizontalAlign::Left;  // the dots grow to the right without moving the word
  auto& dots = loading.object().addComponent<presentation::TextAnimator>();
  dots.loadingText = loading.refAs(&loading);
  out.loadingText = dots.loadingText;

  engine::ui::Image& wheel = kit::iconImage(loadingPanel, "Spinner", kit::Icon::Wheel, top, kSpinnerAt, kSpinnerSide);
  wheel.object().getComponent<engine::ui::Rect>()->pivotInPlace({0.5f, 0.5f});  // turns about its hub
  wheel.object().addComponent<presentation::CircleRotator>();

  engine::Object& track = kit::element(loadingPanel, "Bar", top, {0, 210}, kBarSize);
  kit::roundedImage(track, kBarSize, 0, palette::chip);
  engine::Object& fillObject = kit::filler(track, "Fill");
  engine::ui::Image& fill = kit::roundedImage(fillObject, kBarSize, 0, palette::green);
  fill.fillMethod = engine::ui::FillMethod::Horizontal;
  fill.setFillAmount(0);
  auto& bar = fillObject.addComponent<presentation::Loading_Bar_Animation>();
  bar._bar = fill.refAs(&fill);
  bar.Fill_Speed = kBarFillPerSecond;
  out.bar = bar._bar;

  // The loader's controls in one group, so the menu can offer them or not.
  engine::Object& loader = kit::filler(loadingPanel, "Loader");
  out.loader = loader.ref();
  engine::ui::Text& progress =
      kit::text(loader, "ProgressText", "", kit::TextLook{.fontSize = 36, .bold = false}, top, {0, 270}, {800, 60});
  out.progressText = progress.refAs(&progress);

  engine::ui::Button& load =
      kit::labelledButton(loader, "LoadButton", "LOAD", kit::ButtonLook{}, bottom, {-170, -50}, {300, 100});
  kit::ButtonLook blue;
  blue.color = palette::blue;
  engine::ui::Button& next =
      kit::labelledButton(loader, "ContinueButton", "CONTINUE", blue, bottom, {170, -50}, {300, 100});
  out.loadButton = load.refAs(&load);
  out.continueButton = next.refAs(&next);

  auto& dealer = loadingPanel.addComponent<presentation::SceneDealer>();
  dealer.m_Text = out.progressText;
  dealer.m_Button = out.loadButton;
  next.addBinding("SceneDealer.ActuallyLoadScene", dealer);
  out.dealer = dealer.refAs(&dealer);

  auto& space = next.object().addComponent<presentation::KeyPressesButton>();
  space.button = out.continueButton;
  space.key = engine::Key::Space;
  return out;
}

}  // namespace scenes
