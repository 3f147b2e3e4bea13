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

struct Shell {
  UIAnimator::Panel UIAnimator::*field;
  const char* name;
  const char* title;
  glm::vec2 size;
  engine::Color accent;
  ui::Motion in, out;
};

}  // namespace

MenuInterface buildMenuInterface(engine::World& world) { return buildMenuInterface(buildCanvas(world)); }

MenuInterface buildMenuInterface(engine::Object& canvas) {
  using ui::Easing;
  using ui::Edge;
  const glm::vec2 wide{1300, 680}, medium{1100, 640}, small{900, 560};
  const ui::Motion fromLeft = slide(Edge::Left, 0.45f, Easing::EaseOutCubic);
  const ui::Motion toLeft = slide(Edge::Left, 0.35f, Easing::EaseInCubic);
  const ui::Motion fromRight = slide(Edge::Right, 0.45f, Easing::EaseOutCubic);
  const ui::Motion toRight = slide(Edge::Right, 0.35f, Easing::EaseInCubic);
  const ui::Motion fromBottom = slide(Edge::Bottom, 0.45f, Easing::EaseOutBack);
  const ui::Motion toBottom = slide(Edge::Bottom, 0.35f, Easing::EaseInCubic);
  const ui::Motion fromTop = slide(Edge::Top, 0.45f, Easing::EaseOutCubic);
  const ui::Motion toTop = slide(Edge::Top, 0.35f, Easing::EaseInCubic);
  const ui::Motion popIn = pop(0.2f, 0.4f, Easing::EaseOutBack), popOut = pop(0.2f, 0.3f, Easing::EaseInCubic);
  const ui::Motion fadeIn = fade(0.4f), fadeOut = fade(0.3f);
  const Shell shells[] = {
      {&UIAnimator::loadingPanel, "LoadingPanel", "LOADING", small, palette::blue, fadeIn, fadeOut},
      {&UIAnimator::privacyPanel, "PrivacyPanel", "PRIVACY", medium, palette::blue, popIn, popOut},
      {&UIAnimator::withdrawConsentPanel, "WithdrawConsentPanel", "WITHDRAW CONSENT", medium, palette::red, popIn,
       popOut},
      {&UIAnimator::outOfCashPanel, "OutOfCashPanel", "OUT OF CASH", small, palette::red, popIn, popOut},
      {&UIAnimator::AmazingCashPanel, "AmazingCashPanel", "AMAZING CASH", small, palette::gold, popIn, popOut},
      {&UIAnimator::mainPanel, "MainPanel", "CURBSIDE", wide, palette::green, fromLeft, toLeft},
      {&UIAnimator::creditsPanel, "CreditsPanel", "CREDITS", medium, palette::purple, fromBottom, toBottom},
      {&UIAnimator::permanentPanel, "PermanentPanel", "MENU BAR", small, palette::slate, fromTop, toTop},
      {&UIAnimator::garagePanel, "GaragePanel", "GARAGE", wide, palette::orange, fromRight, toRight},
      {&UIAnimator::carPurchasePanel, "CarPurchasePanel", "BUY THIS CAR", small, palette::green, popIn, popOut},
      {&UIAnimator::levelPanel, "LevelPanel", "SELECT LEVEL", wide, palette::blue, fromRight, toRight},
      {&UIAnimator::setingsPanel, "SettingsPanel", "SETTINGS", medium, palette::slate, fromBottom, toBottom},
      {&UIAnimator::giftPanel, "GiftPanel", "DAILY GIFT", small, palette::purple, popIn, popOut},
  };

  if (!canvas.getComponent<ui::Canvas>() || canvas.parent())
    throw engine::ProgrammerError("the menu's panels go on a root object with a Canvas, not on '" + canvas.path() +
                                  "'");
  auto& animator = canvas.addComponent<UIAnimator>();
  for (const Shell& s : shells)
    animator.*s.field = [](ui::PanelMotion& m) {
      return m.refAs(&m);
    }(titledPanel(canvas, s.name, s.title, {s.size, s.accent, s.in, s.out}).motion);
  engine::Object& next = filler(canvas, "NextPanel");
  next.setActive(false);
  animator.nextPanel = next.ref();
  return {canvas.ref(), animator.refAs(&animator)};
}

}  // namespace scenes
