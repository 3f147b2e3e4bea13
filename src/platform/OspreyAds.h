#pragma once
// The Osprey network's client: placements that hold video or rewarded-video
// content, a banner service of its own, and metadata records (the player's
// consent). A world without this service has no Osprey network at all: it
// never reports itself initialised and no placement is ever ready.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

enum class OspreyShowResult { Failed, Skipped, Finished };

// What a placement holds at the moment it was asked.
class OspreyContent {
 public:
  virtual ~OspreyContent() = default;
  virtual bool isShowableAd() const = 0;
  virtual void show() = 0;
  // The client reports exactly one result, on the game's thread, when the ad ends.
  virtual void show(std::function<void(OspreyShowResult)> finished) = 0;
};

// A metadata record: a category and its key-value entries ("gdpr": "consent" -> "true").
struct OspreyMetaData {
  std::string category;
  std::vector<std::pair<std::string, std::string>> entries;
};

class OspreyAds {
 public:
  virtual ~OspreyAds() = default;
  virtual void initialize(const std::string& gameId, bool testMode) = 0;
  virtual bool initialized() const = 0;
  // Whether the placement has an ad ready to show.
  virtual bool ready(std::string_view placement) const = 0;
  // The placement's content, or none for a placement the client does not know.
  virtual std::shared_ptr<OspreyContent> placementContent(std::string_view placementId) = 0;
  virtual void setMetaData(const OspreyMetaData& record) = 0;

  // The banner service.
  virtual void initializeBanner(const std::string& gameId, bool testMode) = 0;
  virtual bool bannerReady(std::string_view placement) const = 0;
  virtual void loadBanner(const std::string& placementId) = 0;
  virtual void showBanner(std::string_view placement) = 0;
};

}  // namespace platform
