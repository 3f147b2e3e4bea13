/*
 * Takes the menu from the stored Privacy value to either the consent panel or the timed loading
 * steps, and carries a changed answer to the networks. onStart enters through FirstRun;
 * ConsentGiven joins the same Loading routine later, while ConsentWithDrawn ends by loading the
 * menu scene. The stored preference is what links one start to the next. Banners and network
 * start-up are reached through AdsStarter's instance and panels through UIAnimator's; either may
 * be missing, so each use tests for it.
 */
#include "ads/GDPRCompliance.h"

#include "ads/AdsStarter.h"
#include "ads/ConsentCalls.h"
#include "core/GameShape.h"
#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "platform/Browser.h"
#include "presentation/PanelTransition.h"
#include "presentation/UIAnimator.h"

namespace ads {
namespace {

using presentation::UIAnimator;

core::Prefs prefsOf(engine::World& world) { return core::Prefs(world.service<platform::PreferenceStore>()); }

}  // namespace

void GDPRCompliance::describe(engine::ClassBuilder<GDPRCompliance>& c) {
  c.name("GDPRCompliance");
  CURBSIDE_CLASS_WIDE_FIELD(c, Instance);
  CURBSIDE_OPERATION(c, FirstRun);
  CURBSIDE_OPERATION(c, ConsentGiven);
  CURBSIDE_OPERATION(c, ConsentWithDrawn);
  CURBSIDE_OPERATION(c, OpenURL);
  CURBSIDE_OPERATION(c, SetGdprDataA);
  CURBSIDE_OPERATION(c, SetGdprDataB);
  CURBSIDE_OPERATION(c, ClearGdprData);
}
CURBSIDE_REGISTER_CLASS(GDPRCompliance)

void GDPRCompliance::onCreate() {
  // Loading waits in game seconds, so a time scale left at 0 would hold back the banner and the
  // main menu.
  world().setTimeScale(1.0f);
  Instance = refAs(this);
}

void GDPRCompliance::onStart() { FirstRun(); }

void GDPRCompliance::FirstRun() {
  core::Prefs prefs = prefsOf(world());
  // Rewards doubles as the first-run mark: once it is 1, later starts pass this block by and the 2
  // skips are not granted again.
  if (prefs.get(core::keys::Rewards) == 0) {
    prefs.set(core::keys::Rewards, 1);
    prefs.set(core::keys::Skip, 2);
  }
  const std::int32_t privacy = prefs.get(core::keys::Privacy);
  if (privacy == 0) {
    prefs.set(core::keys::ControlSelected, 1);
    hideBanners();
    slide(&UIAnimator::PrivacyAnimator, "privacy", presentation::kIn);
  } else if (privacy == 1) {
    startRoutine(Loading());
  } else {
    engine::Log::warning("GDPRCompliance: the stored Privacy is " + std::to_string(privacy) +
                         ", neither 0 (not asked) nor 1 (given); neither the consent screen nor the menu is shown");
  }
}

void GDPRCompliance::ConsentGiven() {
  prefsOf(world()).set(core::keys::Privacy, 1);
  MerlinGDPRCompliance();
  OspreyGDPRCompliance();
  // Must come last: Loading runs up to its first wait inside this call, so InitiliazeAds would
  // otherwise run before the networks have the consent.
  startRoutine(Loading());
}

void GDPRCompliance::ConsentWithDrawn() {
  // Stored before the reload because the next FirstRun reads it: a Privacy still at 1 would go
  // straight to Loading without asking.
  prefsOf(world()).set(core::keys::Privacy, 0);
  MerlinConsentWithDrawn();
  OspreyConsentWithDrawn();
  world().loadScene(core::kMenuScene);
}

// The first step runs inside the call that starts it: on a start with
// consent given, the networks start in the scene's first frame.
engine::Routine GDPRCompliance::Loading() {
  // Also runs on a start with consent already given, when FirstRun has not brought this panel in.
  slide(&UIAnimator::PrivacyAnimator, "privacy", presentation::kOut);
  slide(&UIAnimator::LoadingAnimator, "loading", presentation::kIn);
  if (AdsStarter* starter = AdsStarter::Instance.get())
    starter->InitiliazeAds();
  else
    engine::Log::error("GDPRCompliance: no AdsStarter; the ad networks are not started");
  co_await engine::Seconds{kBannerAfter};

  // The starter is looked up again after the wait, as the one found before it may be gone by now.
  if (AdsStarter* starter = AdsStarter::Instance.get(); starter && starter->smallBanner)
    starter->smallBanner->show();
  else
    engine::Log::warning("GDPRCompliance: no small banner was requested; none is shown");
  slide(&UIAnimator::LoadingAnimator, "loading", presentation::kOut);
  co_await engine::Seconds{kMenuAfter};

  slide(&UIAnimator::MainAnimator, "main menu", presentation::kIn);
  slide(&UIAnimator::PerAnimator, "permanent", presentation::kIn);
}

// After a withdrawal the run still holds the banners it showed before:
// the consent screen has no ad beside it.
void GDPRCompliance::hideBanners() {
  const AdsStarter* starter = AdsStarter::Instance.get();
  if (!starter) return;
  // The list holds the addresses of the three members, so *banner is the member itself, empty for
  // a size the starter does not hold.
  for (const auto* banner : {&starter->smallBanner, &starter->mediumBanner, &starter->largeBanner})
    if (*banner) (*banner)->hide();
}

// Taking the move as a method pointer lets one test for a missing animator serve all the panels;
// `panel` is used only in the log text.
void GDPRCompliance::slide(void (UIAnimator::*move)(const std::string&), const char* panel, const char* direction) {
  if (UIAnimator* animator = UIAnimator::Instance.get())
    (animator->*move)(direction);
  else
    engine::Log::error(std::string("GDPRCompliance: no UIAnimator; the ") + panel + " panel is not moved " + direction);
}

void GDPRCompliance::MerlinGDPRCompliance() { tellMerlinConsent(world(), true, "GDPRCompliance.MerlinGDPRCompliance"); }
void GDPRCompliance::MerlinConsentWithDrawn() {
  tellMerlinConsent(world(), false, "GDPRCompliance.MerlinConsentWithDrawn");
}
// Clears Merlin's consent data only; the stored Privacy and the flag sent through setConsent are
// not touched here.
void GDPRCompliance::MerlinConsentClear() { clearMerlinConsentData(world(), "GDPRCompliance.MerlinConsentClear"); }
void GDPRCompliance::OspreyGDPRCompliance() { tellOspreyConsent(world(), true, "GDPRCompliance.OspreyGDPRCompliance"); }
void GDPRCompliance::OspreyConsentWithDrawn() {
  tellOspreyConsent(world(), false, "GDPRCompliance.OspreyConsentWithDrawn");
}

void GDPRCompliance::OpenURL(const std::string& url) {
  auto* browser = world().findService<platform::Browser>();
  if (!browser) {
    engine::Log::error("GDPRCompliance.OpenURL: no browser; '" + url + "' is not opened");
    return;
  }
  browser->open(url);  // a refused address is logged by the browser itself
}

platform::MerlinConsentData GDPRCompliance::GetGdprConsentDataA() {
  // The third entry has a key but no value: nullopt says so, which an empty string would not.
  return {{"key_A1", "value_A1"}, {"key_A2", "value_A2"}, {"key_A3", std::nullopt}};
}
platform::MerlinConsentData GDPRCompliance::GetGdprConsentDataB() { return {{"key_B1", "value_B1"}}; }

void GDPRCompliance::SetGdprDataA() { SetGdprData(GetGdprConsentDataA()); }
void GDPRCompliance::SetGdprDataB() { SetGdprData(GetGdprConsentDataB()); }
// Both sets pass through here, so a missing Merlin is logged under SetGdprData whichever set was
// asked for.
void GDPRCompliance::SetGdprData(const platform::MerlinConsentData& gdprConsentData) {
  tellMerlinConsentData(world(), gdprConsentData, "GDPRCompliance.SetGdprData");
}
void GDPRCompliance::ClearGdprData() { MerlinConsentClear(); }

}  // namespace ads
