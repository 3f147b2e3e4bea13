#pragma once
// The consent screen, the withdrawal question and the settings' privacy
// section, with the consent flow (ads/GDPRCompliance.h) and the play-data
// choice (ads/PrivacyController.h). Object names, under Canvas/:
//   PrivacyPanel/Line1..Line5, PrivacyPanel/Policy, PrivacyPanel/Agree
//   WithdrawConsentPanel/Line1..Line2, WithdrawConsentPanel/Withdraw, WithdrawConsentPanel/Keep
//   SettingsPanel/Privacy/ShareData (a toggle), SettingsPanel/Privacy/Policy, SettingsPanel/Privacy/Withdraw
// The consent flow sits on the root object "GDPRCompliance", the play-data
// choice on "PrivacyController".
#include "ads/GDPRCompliance.h"
#include "ads/PrivacyController.h"
#include "engine/Ref.h"
#include "engine/ui/Controls.h"
#include "scenes/MenuInterface.h"
#include "scenes/MenuPanels.h"

namespace scenes {

inline constexpr const char* kPrivacyPageLink = "https://curbside.example/privacy";

// The consent flow, made before anything else of the menu so that it starts
// first: with consent given, the networks are started before the menu
// controller's start-up looks at them.
ads::GDPRCompliance& addConsentFlow(engine::World& world);

struct MenuPrivacy {
  engine::Ref<engine::ui::Button> agree, policy;  // the consent screen's
  engine::Ref<engine::ui::Toggle> shareData;      // on: play data is kept
  engine::Ref<engine::ui::Button> settingsPolicy, withdraw;
  engine::Ref<engine::ui::Button> withdrawYes, withdrawKeep;
  engine::Ref<ads::PrivacyController> privacy;
  PanelBack question;  // the withdrawal question and its KEEP
};

MenuPrivacy buildMenuPrivacy(const MenuInterface& ui, engine::Object& privacySection);

}  // namespace scenes
