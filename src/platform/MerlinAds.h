#pragma once
// The Merlin network's client: interstitials and videos fetched ahead of
// showing, the player's consent and the consent data it keeps.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// What the client tells a listener: the network it dealt with and the callback's name.
using MerlinListener = std::function<void(const std::string& network, const std::string& callback)>;
// Consent data: string keys to string values, in the order they were added;
// a key may hold no value at all.
using MerlinConsentData = std::vector<std::pair<std::string, std::optional<std::string>>>;

class MerlinAds {
 public:
  virtual ~MerlinAds() = default;
  virtual void setListener(MerlinListener listener) = 0;
  virtual void setDebugLogs(bool on) = 0;
  virtual void start(const std::string& publisherId, std::int32_t optionFlags) = 0;
  virtual void fetchInterstitial() = 0;
  virtual void fetchVideo() = 0;
  virtual bool isInterstitialAvailable() const = 0;
  virtual bool isVideoAvailable() const = 0;
  virtual void showInterstitial() = 0;
  virtual void showVideo() = 0;
  virtual void setConsent(bool given) = 0;
  virtual void setConsentData(const MerlinConsentData& data) = 0;
  virtual void clearConsentData() = 0;
};

}  // namespace platform
