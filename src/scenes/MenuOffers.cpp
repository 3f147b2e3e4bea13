#include "scenes/MenuOffers.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "ads/OfflineAdDealer.h"
#include "engine/Assets.h"
#include "engine/ui/Rect.h"
#include "level/NoVideoNotice.h"
#include "menu/RewardCheck.h"
#include "menu/RewardCheckCar.h"
#include "menu/RewardedCheckOsprey.h"
#include "menu/RewardedVideoCheck.h"
#include "menu/RewardedVideoManager.h"
#include "presentation/UIAnimator.h"
#include "scenes/InterfaceKit.h"

namespace scenes {
namespace {

using namespace interface_kit;
namespace ui = engine::ui;

// The house ads: the icons with the page each opens (the game's own page,
// a placeholder until the game has one), and the full-screen pictures.
constexpr std::pair<const char*, const char*> kHouseIcons[] = {
    {"houseIcon1.png", "https://curbside.example/"},
    {"houseIcon2.png", "https://curbside.example/levels"},
    {"houseIcon3.png", "https://curbside.example/cars"},
};
constexpr const char* kHouseFullScreens[] = {"houseFull1.png", "houseFull2.png"};

// What each cash offer may pay: scene content.
const std::vector<std::int32_t> kKestrelCashAmounts{300, 400, 500, 600};
const std::vector<std::int32_t> kOspreyCashAmounts{500, 750, 1000};

ButtonLook videoLook(engine::Color color, float fontSize) {
  ButtonLook look;
  look.color = color;
  look.fontSize = fontSize;
  look.icon = Icon::Video;
  return look;
}

TextLook lineLook(float fontSize, engine::Color color = palette::text) {
  TextLook look;
  look.fontSize = fontSize;
  look.color = color;
  look.bold = false;
  return look;
}

// A Kestrel video: the token first, then the check that tells the player
// when there is none. The ad controller shows the video it holds.
void bindKestrelVideo(ui::Button& button, const std::string& token) {
  // The notice looks before the show: once shown, the video is no longer loaded.
  button.addBinding("NoVideoNotice.KestrelVideo")
      .addBinding("UIManager.ShowKestrelRewarded(" + token + ")")
      .addBinding("AdsController.ShowKestrelRewarded");
}

// The body of a cash offer card: three lines, the amount beside its coin and
// the WATCH button, wired to the offer.
ui::Button& cashOfferBody(engine::Object& card, menu::CashVideoOffer& offer) {
  const auto line = [&](const char* name, float y, float size) {
    return engine::refTo(text(card, name, "", lineLook(size), {0.5f, 0}, {0, y}, {820, 60}));
  };
  // Top to bottom, clear of each other and of the card's CLOSE at its foot.
  offer.txt1 = line("Txt1", 92, 40);
  offer.txt2 = line("Txt2", 146, 36);
  offer.txt3 = line("Txt3", 196, 36);
  offer.amountCoins = engine::refTo(
      text(card, "Amount", "", TextLook{.fontSize = 60, .color = palette::gold}, {0.5f, 0}, {40, 246}, {300, 72}));
  offer.coinImage = iconImage(card, "Coin", Icon::Coin, {0.5f, 0}, {-130, 250}, 64, palette::gold).object().ref();
  ui::Button& watch =
      labelledButton(card, "Watch", "WATCH", videoLook(palette::purple, 42), {0.5f, 1}, {0, -146}, {340, 84});
  offer.videoButton = watch.object().ref();
  return watch;
}

// The house ads' pictures (drawn by `curbside-levels houseads`), read once per
// run: every menu build shows the same ones.
std::shared_ptr<const engine::UiTexture> houseAdPicture(const std::string& file) {
  static std::map<std::string, std::shared_ptr<const engine::UiTexture>> loaded;
  auto [at, added] = loaded.try_emplace(file);
  if (added) at->second = ui::loadPngTexture(engine::assetPath("houseads/" + file).string());
  return at->second;
}

// The game's own ads: an icon beside the main menu that opens the game's
// page, and full-screen pictures that scene buttons may show (none does yet:
// they wait inactive).
void buildHouseAds(const MenuInterface& menu, MenuOffers& out) {
  engine::World& world = menu.canvas->world();
  engine::Object& main = menu.animator->mainPanel->object();
  ui::Button& icon = labelledButton(main, "HouseAd", "", ButtonLook{}, {1, 1}, {170, 0}, {150, 150});
  // The picture fills the button's face; a tap goes through it to the button.
  auto& picture = filler(icon.object(), "Picture", {10, 10}).addComponent<ui::Image>();
  picture.blocksPointer = false;
  icon.addBinding("OfflineAdDealer.OnClickOnIconAd");

  auto& dealer = world.createObject("OfflineAdDealer").addComponent<ads::OfflineAdDealer>();
  for (const auto& [file, link] : kHouseIcons) {
    dealer.iconAds.push_back(houseAdPicture(file));
    dealer.iconAdLinks.emplace_back(link);
  }
  for (const char* file : kHouseFullScreens) {
    engine::Object& ad = filler(*menu.canvas.get(), std::string("HouseFull") + file[9]);
    ad.addComponent<ui::Image>().sprite = houseAdPicture(file);
    ad.setActive(false);
    dealer.fullScreenAds.push_back(ad.ref());
  }
  dealer.iconAdsPlace = engine::refTo(picture);
  dealer.adTime = 5.0f;
  dealer.iconAdTime = 5.0f;
  out.houseAd = engine::refTo(icon);
}

}  // namespace

MenuOffers buildMenuOffers(const MenuInterface& menu, MenuPanels& panels) {
  const presentation::UIAnimator& a = *menu.animator.get();
  engine::World& world = menu.canvas->world();
  MenuOffers out;

  // One notice line for the whole menu, under the menu bar and over the panels.
  engine::Object& canvas = *menu.canvas.get();
  ui::Text& line = text(canvas, "Notice", level::kNoVideoText, TextLook{.fontSize = 44, .color = palette::gold},
                        {0.5f, 0}, {0, 196}, {1000, 70});
  auto& say = world.createObject("NoVideoNotice").addComponent<level::NoVideoNotice>();
  say.notice = line.object().ref();
  out.notice = line.object().ref();

  // The Kestrel cash offer: its card comes in as it is shown and is put
  // away once it has gone out, as the quit question is.
  ui::PanelMotion& card = *menu.cashOfferPanel.get();
  card.playInOnEnable = true;
  card.onFinished([object = card.object().ref()](ui::PanelMotion::Direction d) {
    if (d == ui::PanelMotion::Direction::Out && object) object->setActive(false);
  });
  auto& kestrel = card.object().addComponent<menu::RewardCheck>();
  kestrel.rewardList = kKestrelCashAmounts;
  ui::Button& kestrelWatch = cashOfferBody(card.object(), kestrel);
  bindKestrelVideo(kestrelWatch, "cash");
  ButtonLook closeLook;
  ui::Button& close = labelledButton(card.object(), "Close", "CLOSE", closeLook, {0.5f, 1}, {0, -40}, {320, 100});
  close.onPress([motion = engine::refTo(card)] {
    if (motion) motion->playOut();
  });
  out.kestrelWatch = engine::refTo(kestrelWatch);
  out.kestrelClose = engine::refTo(close);

  // The menu bar's video button: hidden until Kestrel has a video loaded.
  ui::Button& freeCash = labelledButton(a.permanentPanel->object(), "FreeCash", "FREE", videoLook(palette::purple, 36),
                                        {1, 0.5f}, {244, 0}, {220, 84});  // right of the bar, clear of the energy row
  freeCash.object().setActive(false);
  freeCash.onPress([object = card.object().ref()] {
    if (object) object->setActive(true);
  });
  // On the bar, which is active from the start: the button itself waits hidden.
  a.permanentPanel->object().addComponent<menu::RewardedVideoCheck>().videoButton = freeCash.object().ref();
  out.freeCash = engine::refTo(freeCash);

  // The Osprey cash offer on the panel the menu controller slides in.
  engine::Object& amazing = a.AmazingCashPanel->object();
  auto& osprey = amazing.addComponent<menu::RewardedCheckOsprey>();
  osprey.rewardList = kOspreyCashAmounts;
  ui::Button& ospreyWatch = cashOfferBody(amazing, osprey);
  ospreyWatch.addBinding("NoVideoNotice.OspreyVideo").addBinding("AdsController.ShowOspreyRewardedVideo");
  ospreyWatch.object().addComponent<menu::RewardedVideoManager>().videoButton = engine::refTo(ospreyWatch);
  out.ospreyWatch = engine::refTo(ospreyWatch);

  buildHouseAds(menu, out);

  // Over the cash notice, under the quit question.
  panels.backs.insert(panels.backs.begin() + 1, PanelBack{menu.cashOfferPanel, out.kestrelClose});
  return out;
}

void makeCarUnlockOffer(engine::Object& priceObject, ui::Text& price, ui::Button& watch, const std::string& token) {
  auto& offer = priceObject.addComponent<menu::RewardCheckCar>();
  // The two lines share the room the price took.
  price.fontSize = 30;
  if (auto* rect = price.object().getComponent<ui::Rect>()) rect->anchorAt({0, 0}, {20, 8}, {440, 52});
  offer.txt1 = engine::refTo(price);
  offer.txt2 =
      engine::refTo(text(priceObject, "Line2", "", lineLook(28, palette::mutedText), {0, 1}, {20, -6}, {440, 40}));
  offer.videoButton = watch.object().ref();
  bindKestrelVideo(watch, token);
}

}  // namespace scenes
