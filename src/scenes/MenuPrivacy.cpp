/*
 * Fills three areas that already exist: the consent panel, the withdrawal panel and the privacy
 * section of the settings card. Buttons act through binding strings that name calls on
 * GDPRCompliance and UIAnimator, while the toggle is bound straight to the PrivacyController made
 * here. References to the controls are gathered in one MenuPrivacy, which the menu scene keeps.
 * The GDPRCompliance component comes from addConsentFlow, which the scene builder calls well
 * before buildMenuPrivacy.
 */
#include "scenes/MenuPrivacy.h"

#include <initializer_list>
#include <string>

#include "engine/Object.h"
#include "presentation/UIAnimator.h"
#include "scenes/InterfaceKit.h"

namespace scenes {
namespace {

using namespace interface_kit;
namespace ui = engine::ui;

// Shared by both policy buttons, so the consent screen and the settings open the same page; the
// link is the call's argument.
const std::string kOpenPolicy = std::string("GDPRCompliance.OpenURL(") + kPrivacyPageLink + ")";

// Lines of a card, one under another from `top`.
void lines(engine::Object& card, std::initializer_list<const char*> content, float top) {
  TextLook look;
  look.fontSize = 36;
  look.bold = false;
  float y = top;
  int n = 0;
  for (const char* l : content) {
    // Names count from Line1. With `top` at 100, five lines start at 100, 158, 216, 274 and 332,
    // each 52 high with a gap of 6.
    text(card, "Line" + std::to_string(++n), l, look, {0.5f, 0}, {0, y}, {1000, 52});
    y += 58;
  }
}

ui::Button& button(engine::Object& parent, const char* name, const char* label, engine::Color color, float fontSize,
                   glm::vec2 anchor, glm::vec2 at, glm::vec2 size, std::initializer_list<std::string> calls) {
  ButtonLook look;
  look.color = color;
  look.fontSize = fontSize;
  ui::Button& b = labelledButton(parent, name, label, look, anchor, at, size);
  // Bindings are added in the order listed, so a caller lists its steps in the order it wants
  // them.
  for (const std::string& call : calls) b.addBinding(call);
  return b;
}

void buildConsentScreen(engine::Object& card, MenuPrivacy& out) {
  lines(card,
        {"Curbside is free to play because it shows ads.", "Three ad networks choose them, and may use your",
         "device's advertising identifier and what you play.", "We also note the levels you start, win and lose",
         "to make them better: Settings can turn that off."},
        100);
  out.policy = engine::refTo(
      button(card, "Policy", "PRIVACY POLICY", palette::blue, 38, {0.5f, 1}, {-230, -40}, {400, 100}, {kOpenPolicy}));
  // Offsets of -230 and 230 with widths of 400 leave 60 between the two buttons.
  out.agree = engine::refTo(button(card, "Agree", "I AGREE", palette::green, 44, {0.5f, 1}, {230, -40}, {400, 100},
                                   {"GDPRCompliance.ConsentGiven"}));
}

void buildWithdrawQuestion(const presentation::UIAnimator& a, MenuPrivacy& out) {
  engine::Object& card = a.withdrawConsentPanel->object();
  lines(card, {"Ads will no longer use your data.", "The game asks for your consent again", "before it goes on."}, 120);
  out.withdrawYes = engine::refTo(button(card, "Withdraw", "WITHDRAW", palette::red, 44, {0.5f, 1}, {-200, -40},
                                         {360, 100}, {"GDPRCompliance.ConsentWithDrawn"}));
  // KEEP only moves the question out and makes no consent call, so it can serve as the way back
  // below.
  out.withdrawKeep = engine::refTo(button(card, "Keep", "KEEP", palette::green, 44, {0.5f, 1}, {200, -40}, {360, 100},
                                          {"UIAnimator.ConsentAnimator(out)"}));
  // The menu scene puts this pair first among the key handler's ways back, ahead of the settings
  // card's.
  out.question = {a.withdrawConsentPanel, out.withdrawKeep};
}

void buildPrivacySection(engine::Object& section, MenuPrivacy& out) {
  // On a root object of its own, so that it hears the client from the menu's
  // start, not only once the settings have been opened.
  auto& privacy = section.world().createObject("PrivacyController").addComponent<ads::PrivacyController>();
  ui::Toggle& share = checkBox(section, "ShareData", "Share play data", {0, 1}, {30, -12}, {400, 70});
  share.addBinding("PrivacyController.ShareDataToggled", privacy);
  // The controller and the toggle refer to each other, so both links are set here, before
  // shareData copies the reference.
  privacy.shareToggle = engine::refTo(share);
  out.privacy = engine::refTo(privacy);
  out.shareData = privacy.shareToggle;
  out.settingsPolicy = engine::refTo(
      button(section, "Policy", "PRIVACY POLICY", palette::blue, 32, {1, 1}, {-340, -12}, {290, 70}, {kOpenPolicy}));
  // This button withdraws nothing itself: it swaps the settings card for the question, whose own
  // WITHDRAW makes the consent call.
  out.withdraw =
      engine::refTo(button(section, "Withdraw", "WITHDRAW CONSENT", palette::red, 30, {1, 1}, {-20, -12}, {300, 70},
                           {"UIAnimator.SettingsAnimator(out)", "UIAnimator.ConsentAnimator(in)"}));
}

}  // namespace

ads::GDPRCompliance& addConsentFlow(engine::World& world) {
  return world.createObject("GDPRCompliance").addComponent<ads::GDPRCompliance>();
}

// Needs a live animator with its privacy and withdrawal panels set, as they are dereferenced
// unchecked.
MenuPrivacy buildMenuPrivacy(const MenuInterface& menu, engine::Object& privacySection) {
  const presentation::UIAnimator& a = *menu.animator.get();
  MenuPrivacy out;
  buildConsentScreen(a.privacyPanel->object(), out);
  buildWithdrawQuestion(a, out);
  buildPrivacySection(privacySection, out);
  return out;
}

}  // namespace scenes
