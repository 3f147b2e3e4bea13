/*
 * Passes consent answers and consent data on to the ad network services that the world holds.
 * Every call looks its service up afresh through one shared template, which logs an error and
 * returns null when there is none. The caller then skips the call, and nothing is kept to be sent
 * later.
 */
#include "ads/ConsentCalls.h"

#include <string>

#include "engine/Log.h"
#include "platform/OspreyAds.h"

namespace ads {
namespace {

template <class T>
T* network(engine::World& world, const char* operation, const char* name) {
  T* client = world.findService<T>();
  if (!client) engine::Log::error(std::string(operation) + ": no " + name + " network; it is not told");
  return client;
}

}  // namespace

void tellMerlinConsent(engine::World& world, bool given, const char* operation) {
  if (auto* merlin = network<platform::MerlinAds>(world, operation, "Merlin")) merlin->setConsent(given);
}

void tellMerlinConsentData(engine::World& world, const platform::MerlinConsentData& data, const char* operation) {
  if (auto* merlin = network<platform::MerlinAds>(world, operation, "Merlin")) merlin->setConsentData(data);
}

void clearMerlinConsentData(engine::World& world, const char* operation) {
  if (auto* merlin = network<platform::MerlinAds>(world, operation, "Merlin")) merlin->clearConsentData();
}

void tellOspreyConsent(engine::World& world, bool given, const char* operation) {
  // A withdrawal is sent as an explicit "false"; the entry is not left out.
  if (auto* osprey = network<platform::OspreyAds>(world, operation, "Osprey"))
    osprey->setMetaData({"gdpr", {{"consent", given ? "true" : "false"}}});
}

}  // namespace ads
