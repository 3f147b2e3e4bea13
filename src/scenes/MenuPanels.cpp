/*
 * Fills the menu's panels with their buttons and fixed lines, and lists for each panel the button
 * that leads back from it. Most buttons carry named calls that send one panel out and bring
 * another in; the quit question is instead driven by callbacks on its own motion and active state.
 * The main menu is built first, because its Quit button is wired to the question later and also
 * ends the list of ways back. Some cards get only their close button here, and their content is
 * added elsewhere.
 */
#include "scenes/MenuPanels.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "presentation/UIAnimator.h"
#include "scenes/InterfaceKit.h"

namespace scenes {
namespace {

using namespace interface_kit;
namespace ui = engine::ui;
using presentation::UIAnimator;

struct ButtonPlace {
  // Anchor parts run from 0 to 1, with y growing downwards, so a button at the foot has anchor y 1
  // and a negative offset.
  glm::vec2 anchor, at, size;
};

ui::Button& boundButton(engine::Object& panel, const std::string& name, const std::string& label, engine::Color color,
                        const ButtonPlace& place, std::initializer_list<std::string_view> calls) {
  ButtonLook look;
  look.color = color;
  look.fontSize = 44;
  ui::Button& button = labelledButton(panel, name, label, look, place.anchor, place.at, place.size);
  // Bindings are added in the order given. With an empty list the button does nothing until the
  // caller adds an onPress, as Quit and No do.
  for (std::string_view call : calls) button.addBinding(call);
  return button;
}

void line(engine::Object& panel, const std::string& name, const std::string& content, float y,
          engine::Color color = palette::text, float fontSize = 40) {
  TextLook look;
  look.color = color;
  look.fontSize = fontSize;
  look.bold = false;
  text(panel, name, content, look, {0.5f, 0}, {0, y}, {820, 60});
}

engine::Object& of(const UIAnimator::Panel& panel) { return panel->object(); }

// The main menu: a column of buttons on the left card.
void buildMainMenu(const UIAnimator& a, MenuPanels& out) {
  engine::Object& main = of(a.mainPanel);
  const glm::vec2 size{440, 104};
  // Five rows fit this way: row 4 starts at 100 + 4 * 118 = 572 and ends at 676, and the pitch
  // leaves 14 between buttons 104 high.
  auto place = [&](int row) { return ButtonPlace{{0.5f, 0}, {0, 100 + 118.0f * static_cast<float>(row)}, size}; };
  out.play = engine::refTo(
      boundButton(main, "Play", "PLAY", palette::green, place(0),
                  {"UIAnimator.MainAnimator(out)", "UIAnimator.GarageAnimator(in)", "AnimationController.GoToGarage"}));
  out.settings = engine::refTo(
      boundButton(main, "Settings", "SETTINGS", palette::slate, place(1), {"UIAnimator.SettingsAnimator(in)"}));
  out.gifts =
      engine::refTo(boundButton(main, "Gifts", "GIFTS", palette::purple, place(2), {"UIAnimator.GiftAnimator(in)"}));
  out.credits =
      engine::refTo(boundButton(main, "Credits", "CREDITS", palette::blue, place(3), {"UIAnimator.InfoAnimator(in)"}));
  // Left without a call here, since its press needs the question's card, which buildMenuPanels()
  // sets up.
  ui::Button& quit = boundButton(main, "Quit", "QUIT", palette::red, place(4), {});
  out.quit = engine::refTo(quit);
}

// A card that says what it holds, with a close at its foot.
ui::Button& closableCard(const UIAnimator::Panel& panel, std::initializer_list<const char*> lines,
                         const std::string& closeCall, const char* closeName = "Close",
                         const char* closeLabel = "CLOSE") {
  engine::Object& card = of(panel);
  float y = 110;
  for (const char* l : lines) {
    // The line's number is worked back from its height: y 180 gives (180 - 110) / 70 + 1 = 2, so
    // "Line2". The 110 and 70 here must match the start and the step of y.
    line(card, "Line" + std::to_string(static_cast<int>((y - 110) / 70) + 1), l, y);
    y += 70;
  }
  return boundButton(card, closeName, closeLabel, palette::green, {{0.5f, 1}, {0, -40}, {320, 100}}, {closeCall});
}

}  // namespace

MenuPanels buildMenuPanels(const MenuInterface& menu) {
  const UIAnimator& a = *menu.animator.get();
  MenuPanels out;
  buildMainMenu(a, out);

  // Undoes what Play did, call for call: the garage goes out, the main panel comes in and the
  // controller goes back.
  ui::Button& garageBack =
      boundButton(of(a.garagePanel), "Back", "BACK", palette::slate, {{0, 1}, {40, -30}, {240, 96}},
                  {"UIAnimator.GarageAnimator(out)", "UIAnimator.MainAnimator(in)", "AnimationController.BackToMain"});
  // One step back only: from the levels to the garage, not to the main menu.
  ui::Button& levelsBack = boundButton(of(a.levelPanel), "Back", "BACK", palette::slate, {{0, 1}, {40, -20}, {240, 88}},
                                       {"UIAnimator.LevelAnimator(out)", "UIAnimator.GarageAnimator(in)",
                                        "AnimationController.BackToGarage"});
  TextLook hintLook;
  hintLook.color = palette::mutedText;
  hintLook.fontSize = 36;
  hintLook.bold = false;
  // Made empty and handed out as levelHint, for other code to fill.
  ui::Text& hint = text(of(a.levelPanel), "Hint", "", hintLook, {0.5f, 1}, {60, -36}, {760, 56});
  out.levelHint = engine::refTo(hint);

  // The settings themselves: scenes/MenuSettings.h.
  ui::Button& settingsClose = boundButton(of(a.setingsPanel), "Close", "CLOSE", palette::green,
                                          {{1, 1}, {-40, -36}, {300, 100}}, {"UIAnimator.SettingsAnimator(out)"});
  // The gifts themselves: scenes/MenuGifts.h.
  ui::Button& giftsClose = closableCard(a.giftPanel, {}, "UIAnimator.GiftAnimator(out)");
  ui::Button& creditsClose =
      closableCard(a.creditsPanel, {"CURBSIDE", "a parking game", "Made with SDL2, OpenGL, Bullet and SQLite"},
                   "UIAnimator.InfoAnimator(out)");
  ui::Button& cashOk = closableCard(a.outOfCashPanel, {"You do not have enough cash", "to pay this price yet."},
                                    "UIAnimator.OutOfCashAnimator(out)", "Ok", "OK");
  // The Osprey cash offer's lines and its WATCH: scenes/MenuOffers.h.
  ui::Button& offerClose = closableCard(a.AmazingCashPanel, {}, "UIAnimator.AmazingCash(out)");

  // The quit question is no animator's panel: it comes in as it is shown and
  // is put away once it has gone out.
  ui::PanelMotion& quitMotion = *menu.quitPanel.get();
  // The slide in starts on enabling, so the card has to be inactive again before the next press of
  // Quit can bring it back. The callback below sees to that.
  quitMotion.playInOnEnable = true;
  quitMotion.onFinished([object = quitMotion.object().ref()](ui::PanelMotion::Direction d) {
    // The callback gets the direction because coming in finishes too; without the test the card
    // would vanish as soon as it had arrived.
    if (d == ui::PanelMotion::Direction::Out && object) object->setActive(false);
  });
  engine::Object& quitCard = quitMotion.object();
  line(quitCard, "Line1", "Leave the game?", 150);
  boundButton(quitCard, "Yes", "QUIT", palette::red, {{0.5f, 1}, {-180, -60}, {300, 100}}, {"UIManager.Exit"});
  ui::Button& quitNo = boundButton(quitCard, "No", "STAY", palette::green, {{0.5f, 1}, {180, -60}, {300, 100}}, {});
  // Only starts the slide out. Deactivating the card here would cut the motion short, so that is
  // left to the finished callback above.
  quitNo.onPress([motion = engine::refTo(quitMotion)] {
    if (motion) motion->playOut();
  });
  out.quit->onPress([object = quitCard.ref()] {
    if (object) object->setActive(true);
  });

  // The question over everything, then the notices, then the cards over the
  // main menu, then the steps of the way to a level.
  out.backs = {{menu.quitPanel, engine::refTo(quitNo)},
               {a.outOfCashPanel, engine::refTo(cashOk)},
               {a.AmazingCashPanel, engine::refTo(offerClose)},
               {a.setingsPanel, engine::refTo(settingsClose)},
               {a.giftPanel, engine::refTo(giftsClose)},
               {a.creditsPanel, engine::refTo(creditsClose)},
               {a.levelPanel, engine::refTo(levelsBack)},
               {a.garagePanel, engine::refTo(garageBack)},
               {a.mainPanel, out.quit}};
  // buildMenuOffers() inserts the Kestrel card at index 1 of `backs`, so the quit question must
  // stay first and the list must not be empty by then.
  return out;
}

}  // namespace scenes
