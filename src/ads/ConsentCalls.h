#pragma once
// What the networks are told of the player's consent, for the consent flow
// and the ad controller alike. Each call names the operation it serves, so a
// missing network is logged as an error saying which operation went untold.
#include "engine/World.h"
#include "platform/MerlinAds.h"

namespace ads {

void tellMerlinConsent(engine::World& world, bool given, const char* operation);
void tellMerlinConsentData(engine::World& world, const platform::MerlinConsentData& data, const char* operation);
void clearMerlinConsentData(engine::World& world, const char* operation);
// Osprey's consent record: category "gdpr", "consent" -> "true" or "false".
void tellOspreyConsent(engine::World& world, bool given, const char* operation);

}  // namespace ads
