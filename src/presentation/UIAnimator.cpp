#include "presentation/UIAnimator.h"

namespace presentation {

void UIAnimator::describe(engine::ClassBuilder<UIAnimator>& c) {
  c.name("UIAnimator");
  c.classWideField("Instance", Instance);
  c.operation("PerAnimator", &UIAnimator::PerAnimator);
  c.operation("MainAnimator", &UIAnimator::MainAnimator);
  c.operation("LoadingAnimator", &UIAnimator::LoadingAnimator);
  c.operation("PrivacyAnimator", &UIAnimator::PrivacyAnimator);
  c.operation("ConsentAnimator", &UIAnimator::ConsentAnimator);
  c.operation("LevelAnimator", &UIAnimator::LevelAnimator);
  c.operation("GarageAnimator", &UIAnimator::GarageAnimator);
  c.operation("CarPurchase", &UIAnimator::CarPurchase);
  c.operation("OutOfCashAnimator", &UIAnimator::OutOfCashAnimator);
  c.operation("AmazingCash", &UIAnimator::AmazingCash);
  c.operation("SettingsAnimator", &UIAnimator::SettingsAnimator);
  c.operation("InfoAnimator", &UIAnimator::InfoAnimator);
  c.operation("GiftAnimator", &UIAnimator::GiftAnimator);
  c.field("loadingPanel", &UIAnimator::loadingPanel);
  c.field("privacyPanel", &UIAnimator::privacyPanel);
  c.field("withdrawConsentPanel", &UIAnimator::withdrawConsentPanel);
  c.field("outOfCashPanel", &UIAnimator::outOfCashPanel);
  c.field("AmazingCashPanel", &UIAnimator::AmazingCashPanel);
  c.field("mainPanel", &UIAnimator::mainPanel);
  c.field("creditsPanel", &UIAnimator::creditsPanel);
  c.field("permanentPanel", &UIAnimator::permanentPanel);
  c.field("garagePanel", &UIAnimator::garagePanel);
  c.field("nextPanel", &UIAnimator::nextPanel);
  c.field("carPurchasePanel", &UIAnimator::carPurchasePanel);
  c.field("levelPanel", &UIAnimator::levelPanel);
  c.field("setingsPanel", &UIAnimator::setingsPanel);
  c.field("giftPanel", &UIAnimator::giftPanel);
}
CURBSIDE_REGISTER_CLASS(UIAnimator)

void UIAnimator::onCreate() { Instance = refAs(this); }

// Every menu panel moves with the same waits.
engine::Routine UIAnimator::transition(const Panel& panel, std::string direction) const {
  return panelTransition(panel, std::move(direction), PanelWaits{1.0, 2.0});
}

void UIAnimator::PerAnimator(const std::string& d) { startRoutine(PPanelAnimator(d)); }
void UIAnimator::MainAnimator(const std::string& d) { startRoutine(MainMenuAnimator(d)); }
void UIAnimator::LoadingAnimator(const std::string& d) { startRoutine(LoadingPanelAnimator(d)); }
void UIAnimator::PrivacyAnimator(const std::string& d) { startRoutine(PrivacyPanelAnimator(d)); }
void UIAnimator::ConsentAnimator(const std::string& d) { startRoutine(ConsentPanelAnimator(d)); }
void UIAnimator::LevelAnimator(const std::string& d) { startRoutine(LevelPanelAnimator(d)); }
void UIAnimator::GarageAnimator(const std::string& d) { startRoutine(GaragePanelAnimator(d)); }
void UIAnimator::CarPurchase(const std::string& d) { startRoutine(CarPurchasePanelAnimator(d)); }
void UIAnimator::OutOfCashAnimator(const std::string& d) { startRoutine(OutOfCashPanelAnimator(d)); }
void UIAnimator::AmazingCash(const std::string& d) { startRoutine(AmazingCashPanelAnimator(d)); }
void UIAnimator::SettingsAnimator(const std::string& d) { startRoutine(SettingsPanelAnimator(d)); }
void UIAnimator::InfoAnimator(const std::string& d) { startRoutine(InfoPanelAnimator(d)); }
void UIAnimator::GiftAnimator(const std::string& d) { startRoutine(GiftPanelAnimator(d)); }

engine::Routine UIAnimator::PPanelAnimator(std::string d) { return transition(permanentPanel, std::move(d)); }
engine::Routine UIAnimator::MainMenuAnimator(std::string d) { return transition(mainPanel, std::move(d)); }
engine::Routine UIAnimator::LoadingPanelAnimator(std::string d) { return transition(loadingPanel, std::move(d)); }
engine::Routine UIAnimator::PrivacyPanelAnimator(std::string d) { return transition(privacyPanel, std::move(d)); }
engine::Routine UIAnimator::ConsentPanelAnimator(std::string d) { return transition(withdrawConsentPanel, std::move(d)); }
engine::Routine UIAnimator::LevelPanelAnimator(std::string d) { return transition(levelPanel, std::move(d)); }
engine::Routine UIAnimator::GaragePanelAnimator(std::string d) { return transition(garagePanel, std::move(d)); }
engine::Routine UIAnimator::CarPurchasePanelAnimator(std::string d) { return transition(carPurchasePanel, std::move(d)); }
engine::Routine UIAnimator::OutOfCashPanelAnimator(std::string d) { return transition(outOfCashPanel, std::move(d)); }
engine::Routine UIAnimator::AmazingCashPanelAnimator(std::string d) { return transition(AmazingCashPanel, std::move(d)); }
engine::Routine UIAnimator::SettingsPanelAnimator(std::string d) { return transition(setingsPanel, std::move(d)); }
engine::Routine UIAnimator::InfoPanelAnimator(std::string d) { return transition(creditsPanel, std::move(d)); }
engine::Routine UIAnimator::GiftPanelAnimator(std::string d) { return transition(giftPanel, std::move(d)); }

}  // namespace presentation
