#pragma once
// The menu scene's panel transitions: one operation per panel, each starting
// that panel's routine on this animator with a direction token ("in"/"out").
// Every menu panel waits 1 s before its in animation and 2 s before it is
// deactivated. `nextPanel` has no transition: the garage shows and hides it.
#include <string>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ClassWide.h"
#include "engine/ui/PanelMotion.h"
#include "presentation/PanelTransition.h"

namespace presentation {

class UIAnimator : public engine::Behaviour {
 public:
  inline static engine::InstanceSlot<UIAnimator> Instance;
  static void describe(engine::ClassBuilder<UIAnimator>& c);

  using Panel = engine::Ref<engine::ui::PanelMotion>;
  Panel loadingPanel, privacyPanel, withdrawConsentPanel, outOfCashPanel, AmazingCashPanel, mainPanel, creditsPanel,
      permanentPanel, garagePanel;
  engine::ObjectRef nextPanel;
  // `setingsPanel` is spelt so on purpose: the interface binds the field by this name.
  Panel carPurchasePanel, levelPanel, setingsPanel, giftPanel;

  void PerAnimator(const std::string& direction);
  void MainAnimator(const std::string& direction);
  void LoadingAnimator(const std::string& direction);
  void PrivacyAnimator(const std::string& direction);
  void ConsentAnimator(const std::string& direction);
  void LevelAnimator(const std::string& direction);
  void GarageAnimator(const std::string& direction);
  void CarPurchase(const std::string& direction);
  void OutOfCashAnimator(const std::string& direction);
  void AmazingCash(const std::string& direction);
  void SettingsAnimator(const std::string& direction);
  void InfoAnimator(const std::string& direction);
  void GiftAnimator(const std::string& direction);

  engine::Routine PPanelAnimator(std::string direction);
  engine::Routine MainMenuAnimator(std::string direction);
  engine::Routine LoadingPanelAnimator(std::string direction);
  engine::Routine PrivacyPanelAnimator(std::string direction);
  engine::Routine ConsentPanelAnimator(std::string direction);
  engine::Routine LevelPanelAnimator(std::string direction);
  engine::Routine GaragePanelAnimator(std::string direction);
  engine::Routine CarPurchasePanelAnimator(std::string direction);
  engine::Routine OutOfCashPanelAnimator(std::string direction);
  engine::Routine AmazingCashPanelAnimator(std::string direction);
  engine::Routine SettingsPanelAnimator(std::string direction);
  engine::Routine InfoPanelAnimator(std::string direction);
  engine::Routine GiftPanelAnimator(std::string direction);

  void onCreate() override;

 private:
  engine::Routine transition(const Panel& panel, std::string direction) const;
};

}  // namespace presentation
