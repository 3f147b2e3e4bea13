/*
 * Ties the settings switch to the analytics client's opt-out status. At start the client's status
 * sets the switch; after that a flip goes the other way, to the stored preference and then to the
 * client, whose listener reports back to OnOptOutStatus. The switch and the status are opposites:
 * on means not opted out.
 */
#include "ads/PrivacyController.h"

#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "platform/Analytics.h"

namespace ads {

void PrivacyController::describe(engine::ClassBuilder<PrivacyController>& c) {
  c.name("PrivacyController");
  CURBSIDE_FIELD(c, shareToggle);
  CURBSIDE_OPERATION(c, ShareDataToggled);
}
CURBSIDE_REGISTER_CLASS(PrivacyController)

void PrivacyController::Initialize() {}

void PrivacyController::onStart() {
  auto* analytics = world().findService<platform::Analytics>();
  if (!analytics) {
    engine::Log::error("PrivacyController on '" + object().path() +
                       "': no analytics client; the play-data switch does nothing");
    return;
  }
  analytics->setOptOutListener([this](bool optOut) { OnOptOutStatus(optOut); });
  // Set without notifying, so that showing the status does not count as a flip by the player.
  if (engine::ui::Toggle* toggle = shareToggle.get()) toggle->setIsOnWithoutNotify(!analytics->optedOut());
}

void PrivacyController::onDestroy() {
  // The listener holds a bare `this`, so it is replaced with an empty one before this controller
  // goes away.
  if (auto* analytics = world().findService<platform::Analytics>()) analytics->setOptOutListener({});
}

void PrivacyController::ShareDataToggled() {
  engine::ui::Toggle* toggle = shareToggle.get();
  auto* analytics = world().findService<platform::Analytics>();
  if (!toggle || !analytics) {
    engine::Log::error("PrivacyController on '" + object().path() + "': " +
                       (toggle ? "no analytics client" : "shareToggle is not set") + "; the choice is not changed");
    return;
  }
  // A switch turned off gives optOut true, which is stored as 1.
  const bool optOut = !toggle->isOn();
  core::Prefs(world().service<platform::PreferenceStore>()).set(core::keys::AnalyticsOptOut, optOut ? 1 : 0);
  analytics->setOptedOut(optOut);
}

void PrivacyController::OnOptOutStatus(bool optOut) {
  if (optOut) engine::Log::info("Player has opted-out of personal data collection.");
}

}  // namespace ads
