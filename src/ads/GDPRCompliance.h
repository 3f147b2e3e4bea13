#pragma once
// The consent flow that opens every menu scene. With no answer yet (Privacy
// 0) it brings the consent screen in and waits for a button; with consent
// given (Privacy 1) it goes straight to the loading step: the loading panel,
// the ad networks' start-up, the small banner at 2 s, the main menu at 3 s.
// Giving consent tells Merlin and Osprey before the networks start;
// withdrawing tells both and reloads the menu, which asks again.
//
// The first menu of a player also gives two first-run defaults (Rewards 1,
// two level skips), and every showing of the consent screen makes the
// on-screen buttons the steering (ControlSelected 1) and hides any banner the
// run showed before a withdrawal.
//
// Start rule on the stored Privacy: 0 asks, 1 loads, any other value does
// neither (the scene then shows nothing of the menu, and says so in the log).
#include <cstdint>
#include <string>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ClassWide.h"
#include "engine/Routine.h"
#include "platform/MerlinAds.h"

namespace presentation {
class UIAnimator;
}

namespace ads {

class GDPRCompliance : public engine::Behaviour {
 public:
  static constexpr double kBannerAfter = 2.0;  // game seconds from the loading step to the banner
  static constexpr double kMenuAfter = 1.0;    // and from the banner to the main menu

  inline static engine::InstanceSlot<GDPRCompliance> Instance;
  static void describe(engine::ClassBuilder<GDPRCompliance>& c);

  void FirstRun();
  void ConsentGiven();
  void ConsentWithDrawn();
  // Opens `url` in the device's browser (the address is the calling button's).
  void OpenURL(const std::string& url);
  void SetGdprDataA();
  void SetGdprDataB();
  void ClearGdprData();

  void onCreate() override;
  void onStart() override;

 private:
  engine::Routine Loading();
  // The two fixed sets of consent data, each built anew.
  static platform::MerlinConsentData GetGdprConsentDataA();
  static platform::MerlinConsentData GetGdprConsentDataB();
  void MerlinGDPRCompliance();
  void MerlinConsentWithDrawn();
  void MerlinConsentClear();
  void OspreyGDPRCompliance();
  void OspreyConsentWithDrawn();
  void SetGdprData(const platform::MerlinConsentData& gdprConsentData);
  void hideBanners();
  // Runs one of the menu animator's panel moves; with no animator, an error naming it.
  void slide(void (presentation::UIAnimator::*move)(const std::string&), const char* panel, const char* direction);
};

}  // namespace ads
