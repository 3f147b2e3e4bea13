#include "scenes/MenuGifts.h"

#include <string>

#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "menu/GiftLabel.h"
#include "presentation/UIAnimator.h"
#include "scenes/InterfaceKit.h"

namespace scenes {
namespace {

using namespace interface_kit;
namespace ui = engine::ui;

const glm::vec2 kGiftButton{660, 100};

// A gift's button as the card shows it: its name, token, two labels, colour, icon and row.
struct GiftLook {
  const char* name;
  const char* token;
  const char* offer;
  const char* thanks;
  engine::Color color;
  Icon icon;
  float y;
};

// Pressing it calls GiftClicked with its token; its label follows whether
// the gift can still be taken.
ui::Button& giftButton(engine::Object& card, const GiftLook& gift) {
  ButtonLook look;
  look.color = gift.color;
  look.icon = gift.icon;
  look.fontSize = 42;
  ui::Button& button = labelledButton(card, gift.name, gift.offer, look, {0.5f, 0}, {0, gift.y}, kGiftButton);
  button.addBinding(std::string("GiftsManager.GiftClicked(") + gift.token + ")");
  auto& label = button.object().addComponent<menu::GiftLabel>();
  label.button = engine::refTo(button);
  label.label = engine::refTo(*button.object().findChild("Label")->getComponent<ui::Text>());
  label.offer = gift.offer;
  label.thanks = gift.thanks;
  return button;
}

}  // namespace

MenuGifts buildMenuGifts(const MenuInterface& menu) {
  engine::Object& card = menu.animator->giftPanel->object();
  // On the panel itself, so that its enable step runs each time the panel comes in.
  auto& gifts = card.addComponent<menu::GiftsManager>();
  gifts.rateLink = kRateLink;
  gifts.subLink = kSubscribeLink;

  TextLook look;
  look.color = palette::text;
  look.fontSize = 40;
  look.bold = false;
  text(card, "Line1", "Each pays 1000 cash, once.", look, {0.5f, 0}, {0, 110}, {820, 60});
  ui::Button& rate =
      giftButton(card, {"Rate", "rate", "RATE US  +1000", "RATED  THANK YOU", palette::blue, Icon::Star, 190});
  ui::Button& sub =
      giftButton(card, {"Sub", "sub", "SUBSCRIBE  +1000", "SUBSCRIBED  THANK YOU", palette::red, Icon::Heart, 305});
  gifts.rateGift = engine::refTo(rate);
  gifts.subGift = engine::refTo(sub);
  return MenuGifts{engine::refTo(gifts), gifts.rateGift, gifts.subGift};
}

}  // namespace scenes
