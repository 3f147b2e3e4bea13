#pragma once
// The game's own house ads, no network involved: an icon ad whose click
// opens its web address in the browser, and full-screen ads that stay up
// for `adTime` seconds of game time. The icon is chosen once per creation
// (`randomAd`), so the icon shown and the address opened always match;
// each full-screen show draws its own. The scene holds the full-screen ads
// inactive until one is shown; scene buttons call the operations.
//
// An empty list shows nothing (with an error naming the list); an icon with
// no address at its index opens nothing (likewise).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ClassWide.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"

namespace ads {

class OfflineAdDealer : public engine::Behaviour {
 public:
  inline static engine::InstanceSlot<OfflineAdDealer> Instance;
  static void describe(engine::ClassBuilder<OfflineAdDealer>& c);

  std::vector<engine::ObjectRef> fullScreenAds;
  std::vector<std::shared_ptr<const engine::UiTexture>> iconAds;
  std::vector<std::string> iconAdLinks;  // iconAdLinks[i] is iconAds[i]'s
  engine::Ref<engine::ui::Image> iconAdsPlace;
  float adTime = 5.0f;      // s of game time a full-screen ad stays
  float iconAdTime = 0.0f;  // set in the scene; nothing reads it
  std::int32_t randomAd = 0;

  void ShowIconAd();
  void ShowFullScreenAd();
  void OnClickOnIconAd();

  void onCreate() override;

 private:
  engine::Routine ShowRandomIconAd();
  engine::Routine ShowRandomFullScreenAd();
};

}  // namespace ads
