/*
 * Builds the menu's panels from one table. Each row gives a panel's name, title, look, resting
 * place and motions, together with the field that is to refer to it; a loop makes the panels in
 * table order and stores the references, either in the animator or in the struct handed back. Code
 * that fills the panels later reaches them through those references. One more object, placed
 * inside the garage panel, is made after the loop because it needs that panel's reference.
 */
#include "scenes/MenuInterface.h"

#include "engine/ClassInfo.h"
#include "engine/Object.h"
#include "engine/ui/Rect.h"
#include "presentation/UIAnimator.h"
#include "scenes/InterfaceKit.h"

namespace scenes {
namespace {

using namespace interface_kit;
namespace ui = engine::ui;
using presentation::UIAnimator;

// One row of the table. Either `field` or `own` must be set: the loop tries `field` first and
// otherwise writes through `own`, so a row with neither would go through a null member pointer.
struct Shell {
  UIAnimator::Panel UIAnimator::*field;  // or, for a panel of the menu's own, `own`
  const char* name;
  const char* title;
  glm::vec2 size;
  engine::Color accent;
  ui::Motion in, out;
  // Where it rests (Rect::anchorAt): the strips keep to the edges so the showroom shows.
  glm::vec2 anchor{0.5f, 0.5f};
  // Half the top band down from the centre, which centres a card in the space below that band.
  glm::vec2 at{0, kTopBandHeight * 0.5f};
  // Last, with a default, so that the animator's rows can leave it out; a row that sets it has to
  // spell out `anchor` and `at` as well, since the values go by position.
  engine::Ref<ui::PanelMotion> MenuInterface::*own = nullptr;
};

}  // namespace

MenuInterface buildMenuInterface(engine::World& world) { return buildMenuInterface(buildCanvas(world)); }

// Call it once for a canvas: each call adds another animator and another set of panels.
MenuInterface buildMenuInterface(engine::Object& canvas) {
  using ui::Easing;
  using ui::Edge;
  const glm::vec2 wide{1300, 680}, medium{1100, 640}, small{900, 560}, settings{1500, 700};
  // The main menu on the left and the garage along the bottom leave the car in view.
  const glm::vec2 side{540, 720}, strip{1840, 300}, bar{760, 120}, levels{1300, 740};
  // Fractions of the canvas, with y running down: {0.5, 1} is the middle of the bottom edge. The
  // garage's negative offset therefore lifts it, to 8 above the banner strip.
  const glm::vec2 left{0, 0.5f}, bottom{0.5f, 1}, top{0.5f, 0};
  // Ways in ease out, slowing as the panel comes to rest; ways out ease in, gathering speed as it
  // leaves.
  const ui::Motion fromLeft = slide(Edge::Left, 0.45f, Easing::EaseOutCubic);
  const ui::Motion toLeft = slide(Edge::Left, 0.35f, Easing::EaseInCubic);
  const ui::Motion fromRight = slide(Edge::Right, 0.45f, Easing::EaseOutCubic);
  const ui::Motion toRight = slide(Edge::Right, 0.35f, Easing::EaseInCubic);
  // EaseOutBack runs a little past the resting place and settles back.
  const ui::Motion fromBottom = slide(Edge::Bottom, 0.45f, Easing::EaseOutBack);
  const ui::Motion toBottom = slide(Edge::Bottom, 0.35f, Easing::EaseInCubic);
  const ui::Motion fromTop = slide(Edge::Top, 0.45f, Easing::EaseOutCubic);
  const ui::Motion toTop = slide(Edge::Top, 0.35f, Easing::EaseInCubic);
  const ui::Motion popIn = pop(0.2f, 0.4f, Easing::EaseOutBack), popOut = pop(0.2f, 0.3f, Easing::EaseInCubic);
  const ui::Motion fadeIn = fade(0.4f), fadeOut = fade(0.3f);
  const Shell shells[] = {
      {&UIAnimator::loadingPanel, "LoadingPanel", "LOADING", small, palette::blue, fadeIn, fadeOut},
      {&UIAnimator::privacyPanel, "PrivacyPanel", "PRIVACY", medium, palette::blue, popIn, popOut},
      {&UIAnimator::mainPanel, "MainPanel", "CURBSIDE", side, palette::green, fromLeft, toLeft, left, {40, 56}},
      {&UIAnimator::creditsPanel, "CreditsPanel", "CREDITS", medium, palette::purple, fromBottom, toBottom},
      {&UIAnimator::permanentPanel, "PermanentPanel", "CASH", bar, palette::slate, fromTop, toTop, top, {0, 70}},
      {&UIAnimator::garagePanel,
       "GaragePanel",
       "GARAGE",
       strip,
       palette::orange,
       fromBottom,
       toBottom,
       bottom,
       {0, -kBannerStripHeight - 8}},
      {&UIAnimator::carPurchasePanel, "CarPurchasePanel", "BUY THIS CAR", small, palette::green, popIn, popOut},
      {&UIAnimator::levelPanel, "LevelPanel", "SELECT LEVEL", levels, palette::blue, fromRight, toRight},
      // The tallest card: a little lower, so that its ribbon clears the cash bar.
      {&UIAnimator::setingsPanel,
       "SettingsPanel",
       "SETTINGS",
       settings,
       palette::slate,
       fromBottom,
       toBottom,
       {0.5f, 0.5f},
       {0, kTopBandHeight * 0.5f + 22}},
      {&UIAnimator::giftPanel, "GiftPanel", "GIFTS", small, palette::purple, popIn, popOut},
      // The notices and the question come last, so they are drawn over the rest.
      {&UIAnimator::outOfCashPanel, "OutOfCashPanel", "OUT OF CASH", small, palette::red, popIn, popOut},
      {&UIAnimator::AmazingCashPanel, "AmazingCashPanel", "AMAZING CASH", small, palette::gold, popIn, popOut},
      {&UIAnimator::withdrawConsentPanel, "WithdrawConsentPanel", "WITHDRAW CONSENT", small, palette::red, popIn,
       popOut},
      {nullptr,
       "CashOfferPanel",
       "FREE CASH",
       small,
       palette::gold,
       popIn,
       popOut,
       {0.5f, 0.5f},
       {0, kTopBandHeight * 0.5f},
       &MenuInterface::cashOfferPanel},
      {nullptr,
       "QuitPanel",
       "QUIT?",
       small,
       palette::red,
       popIn,
       popOut,
       {0.5f, 0.5f},
       {0, kTopBandHeight * 0.5f},
       &MenuInterface::quitPanel},
  };

  // Tested before the animator is added, so a refused object is left as it was.
  if (!canvas.getComponent<ui::Canvas>() || canvas.parent())
    throw engine::ProgrammerError("the menu's panels go on a root object with a Canvas, not on '" + canvas.path() +
                                  "'");
  auto& animator = canvas.addComponent<UIAnimator>();
  // The two empty references are the panels that are not the animator's; their rows fill them in
  // the loop.
  MenuInterface made{canvas.ref(), animator.refAs(&animator), {}, {}};
  for (const Shell& s : shells) {
    ui::PanelMotion& motion =
        titledPanel(canvas, s.name, s.title, {s.size, s.accent, s.in, s.out, s.anchor, s.at}).motion;
    if (s.field)
      animator.*s.field = motion.refAs(&motion);
    else
      made.*s.own = motion.refAs(&motion);
  }
  // Inside the garage strip, so that SELECT slides away with it.
  engine::Object& next = filler(animator.garagePanel->object(), "NextPanel");
  next.setActive(false);
  animator.nextPanel = next.ref();
  return made;
}

}  // namespace scenes
