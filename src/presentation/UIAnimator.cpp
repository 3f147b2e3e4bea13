/*
 * Gives each menu panel an operation, which callers use, and a routine, which picks the panel's
 * field. A call runs from the operation through its routine to transition, which adds the shared
 * waits and hands over to panelTransition, where the panel is actually moved. The animator itself
 * records nothing about running transitions; its state is the panel references and the class-wide
 * Instance, which onCreate points at the animator created last.
 */
#include "presentation/UIAnimator.h"

namespace presentation {

void UIAnimator::describe(engine::ClassBuilder<UIAnimator>& c) {
  c.name("UIAnimator");
  // Instance is static, one slot for the whole class, so it is registered apart from the
  // per-object fields.
  CURBSIDE_CLASS_WIDE_FIELD(c, Instance);
  // The operations are registered; the routines behind them are not.
  CURBSIDE_OPERATION(c, PerAnimator);
  CURBSIDE_OPERATION(c, MainAnimator);
  CURBSIDE_OPERATION(c, LoadingAnimator);
  CURBSIDE_OPERATION(c, PrivacyAnimator);
  CURBSIDE_OPERATION(c, ConsentAnimator);
  CURBSIDE_OPERATION(c, LevelAnimator);
  CURBSIDE_OPERATION(c, GarageAnimator);
  CURBSIDE_OPERATION(c, CarPurchase);
  CURBSIDE_OPERATION(c, OutOfCashAnimator);
  CURBSIDE_OPERATION(c, AmazingCash);
  CURBSIDE_OPERATION(c, SettingsAnimator);
  CURBSIDE_OPERATION(c, InfoAnimator);
  CURBSIDE_OPERATION(c, GiftAnimator);
  CURBSIDE_FIELD(c, loadingPanel);
  CURBSIDE_FIELD(c, privacyPanel);
  CURBSIDE_FIELD(c, withdrawConsentPanel);
  CURBSIDE_FIELD(c, outOfCashPanel);
  CURBSIDE_FIELD(c, AmazingCashPanel);
  CURBSIDE_FIELD(c, mainPanel);
  CURBSIDE_FIELD(c, creditsPanel);
  CURBSIDE_FIELD(c, permanentPanel);
  CURBSIDE_FIELD(c, garagePanel);
  // An ObjectRef and not a Panel, so transition cannot take it.
  CURBSIDE_FIELD(c, nextPanel);
  CURBSIDE_FIELD(c, carPurchasePanel);
  CURBSIDE_FIELD(c, levelPanel);
  CURBSIDE_FIELD(c, setingsPanel);
  CURBSIDE_FIELD(c, giftPanel);
}
CURBSIDE_REGISTER_CLASS(UIAnimator)

void UIAnimator::onCreate() { Instance = refAs(this); }

// Every menu panel moves with the same waits.
engine::Routine UIAnimator::transition(const Panel& panel, std::string direction) const {
  // Not a coroutine itself: it returns the routine panelTransition creates. That one takes the
  // panel by value and keeps its own copy across the waits, so the reference passed in here need
  // not outlive the call. The waits are written out, so changing the defaults in PanelWaits leaves
  // the menu as it is.
  return panelTransition(panel, std::move(direction), PanelWaits{1.0, 2.0});
}

// Each operation returns while its routine may still be waiting. After "in" the panel is already
// active but its animation is 1 s away; after "out" the animation has begun and the object stays
// active for 2 s more.
void UIAnimator::PerAnimator(const std::string& d) { startRoutine(PPanelAnimator(d)); }
void UIAnimator::MainAnimator(const std::string& d) { startRoutine(MainMenuAnimator(d)); }
void UIAnimator::LoadingAnimator(const std::string& d) { startRoutine(LoadingPanelAnimator(d)); }
void UIAnimator::PrivacyAnimator(const std::string& d) { startRoutine(PrivacyPanelAnimator(d)); }
void UIAnimator::ConsentAnimator(const std::string& d) { startRoutine(ConsentPanelAnimator(d)); }
void UIAnimator::LevelAnimator(const std::string& d) { startRoutine(LevelPanelAnimator(d)); }
void UIAnimator::GarageAnimator(const std::string& d) { startRoutine(GaragePanelAnimator(d)); }
// Operation names do not all end in Animator: this one and AmazingCash are the exceptions.
void UIAnimator::CarPurchase(const std::string& d) { startRoutine(CarPurchasePanelAnimator(d)); }
void UIAnimator::OutOfCashAnimator(const std::string& d) { startRoutine(OutOfCashPanelAnimator(d)); }
void UIAnimator::AmazingCash(const std::string& d) { startRoutine(AmazingCashPanelAnimator(d)); }
void UIAnimator::SettingsAnimator(const std::string& d) { startRoutine(SettingsPanelAnimator(d)); }
void UIAnimator::InfoAnimator(const std::string& d) { startRoutine(InfoPanelAnimator(d)); }
// The token is not checked on the way: "In" travels down to panelTransition and ends there with no
// effect.
void UIAnimator::GiftAnimator(const std::string& d) { startRoutine(GiftPanelAnimator(d)); }

// Taking the direction by value lets each routine move its own string onward.
engine::Routine UIAnimator::PPanelAnimator(std::string d) { return transition(permanentPanel, std::move(d)); }
engine::Routine UIAnimator::MainMenuAnimator(std::string d) { return transition(mainPanel, std::move(d)); }
engine::Routine UIAnimator::LoadingPanelAnimator(std::string d) { return transition(loadingPanel, std::move(d)); }
engine::Routine UIAnimator::PrivacyPanelAnimator(std::string d) { return transition(privacyPanel, std::move(d)); }
engine::Routine UIAnimator::ConsentPanelAnimator(std::string d) {
  return transition(withdrawConsentPanel, std::move(d));
}
engine::Routine UIAnimator::LevelPanelAnimator(std::string d) { return transition(levelPanel, std::move(d)); }
engine::Routine UIAnimator::GaragePanelAnimator(std::string d) { return transition(garagePanel, std::move(d)); }
engine::Routine UIAnimator::CarPurchasePanelAnimator(std::string d) {
  return transition(carPurchasePanel, std::move(d));
}
engine::Routine UIAnimator::OutOfCashPanelAnimator(std::string d) { return transition(outOfCashPanel, std::move(d)); }
engine::Routine UIAnimator::AmazingCashPanelAnimator(std::string d) {
  return transition(AmazingCashPanel, std::move(d));
}
engine::Routine UIAnimator::SettingsPanelAnimator(std::string d) { return transition(setingsPanel, std::move(d)); }
// The info operation drives creditsPanel, so the field to set differs in name from the operation.
engine::Routine UIAnimator::InfoPanelAnimator(std::string d) { return transition(creditsPanel, std::move(d)); }
// An unset panel is not caught here; panelTransition logs it with the direction but without the
// panel's name.
engine::Routine UIAnimator::GiftPanelAnimator(std::string d) { return transition(giftPanel, std::move(d)); }

}  // namespace presentation
