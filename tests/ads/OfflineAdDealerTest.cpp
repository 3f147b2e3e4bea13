// The house ads: the icon chosen once per creation and put up again by
// ShowIconAd, the click opening the address at the icon's own index, and a
// full-screen ad up for `adTime` seconds of game time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/OfflineAdDealer.h"
#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "support/WorldFixture.h"

namespace {

using ads::OfflineAdDealer;

// Makes a new texture object at each call. The tests tell icons apart by pointer, so two pictures
// stay distinct whatever their shade.
std::shared_ptr<const engine::UiTexture> picture(std::uint8_t shade) {
  auto t = std::make_shared<engine::UiTexture>();
  t->width = t->height = 1;
  t->rgba = {shade, shade, shade, 255};
  return t;
}

class OfflineAdDealerTest : public testing_support::WorldFixture {
 protected:
  // Registers a scene that makes a dealer with the given numbers of icons and full-screen ads.
  // Each load of scene 0 runs the builder again, giving a new dealer and a new draw.
  void buildDealer(int icons, int fullScreens, float adTime = 5) {
    // The counts and the time are captured by value because the builder runs again on later loads,
    // after this function has returned.
    build([this, icons, fullScreens, adTime](engine::World& w) {
      auto& place = w.createObject("IconPlace").addComponent<engine::ui::Image>();
      engine::Object& o = w.createObject("OfflineAdDealer");
      o.setActive(false);  // fields first: creation reads them
      auto& dealer = o.addComponent<OfflineAdDealer>();
      // Emptied at each run so that index i keeps matching the new dealer's icon i instead of
      // pointing at textures from an earlier load.
      pictures.clear();
      for (int i = 0; i < icons; ++i) {
        pictures.push_back(picture(static_cast<std::uint8_t>(10 * i)));
        dealer.iconAds.push_back(pictures.back());
        dealer.iconAdLinks.push_back("https://curbside.example/house/" + std::to_string(i));
      }
      for (int i = 0; i < fullScreens; ++i) {
        engine::Object& ad = w.createObject("FullScreen" + std::to_string(i));
        ad.setActive(false);
        dealer.fullScreenAds.push_back(ad.ref());
      }
      dealer.iconAdsPlace = engine::refTo(place);
      dealer.adTime = adTime;
      // Activated last: creation chooses and puts up an icon, which needs the lists and the place
      // to be filled in already.
      o.setActive(true);
    });
  }
  OfflineAdDealer& dealer() { return *OfflineAdDealer::Instance.get(); }
  // Gives the index of the texture now in the icon's place, or -1 if it is none of the dealer's.
  int iconShown() {
    for (std::size_t i = 0; i < pictures.size(); ++i)
      if (dealer().iconAdsPlace->sprite == pictures[i]) return static_cast<int>(i);
    return -1;
  }
  std::vector<int> fullScreensUp() {
    std::vector<int> up;
    for (std::size_t i = 0; i < dealer().fullScreenAds.size(); ++i)
      if (dealer().fullScreenAds[i]->activeSelf()) up.push_back(static_cast<int>(i));
    return up;
  }

  std::vector<std::shared_ptr<const engine::UiTexture>> pictures;
};

TEST_F(OfflineAdDealerTest, CreationPutsUpTheChosenIconAndShowIconAdPutsUpTheSameOne) {
  std::vector<int> chosen;
  buildDealer(4, 0);
  // Enough loads for each of four icons to turn up. If all are equally likely, one given icon is
  // missed with a chance of 0.75 to the power 30, about 0.0002.
  for (int load = 0; load < 30; ++load) {
    world.loadSceneNow(0);
    const int icon = iconShown();
    ASSERT_EQ(icon, dealer().randomAd);
    // Cleared so that the icon seen next must have been put there by ShowIconAd and is not left
    // over from creation.
    dealer().iconAdsPlace->sprite = nullptr;
    dealer().ShowIconAd();
    EXPECT_EQ(iconShown(), icon);
    chosen.push_back(icon);
  }
  for (int i = 0; i < 4; ++i) EXPECT_NE(std::find(chosen.begin(), chosen.end(), i), chosen.end()) << i;
}

TEST_F(OfflineAdDealerTest, AClickOpensTheAddressAtTheIconsOwnIndex) {
  buildDealer(3, 0);
  for (int load = 0; load < 10; ++load) {
    world.loadSceneNow(0);
    const std::string link = "open=https://curbside.example/house/" + std::to_string(iconShown());
    const std::size_t before = eventFrames(link).size();
    const std::size_t all = world.events().size();
    dealer().OnClickOnIconAd();
    EXPECT_EQ(eventFrames(link).size(), before + 1) << link;
    // Counting all events as well rules out a second address opened beside the right one.
    EXPECT_EQ(world.events().size(), all + 1) << "one address opened";
  }
}

TEST_F(OfflineAdDealerTest, AFullScreenAdStaysAdTimeOfGameTime) {
  buildDealer(1, 3, 4.0f);
  dealer().ShowFullScreenAd();
  const std::vector<int> up = fullScreensUp();
  ASSERT_EQ(up.size(), 1u);
  world.setTimeScale(0.5f);  // slowed: longer in real time
  // 477 frames at 60 a second and half speed are 477 / 120 = 3.975 s of game time, just short of
  // the 4 s. The four frames after that make 481 / 120, about 4.008 s, just past it.
  step(60 * 8 - 3);
  EXPECT_EQ(fullScreensUp(), up) << "3.97 s of game time";
  step(4);
  EXPECT_TRUE(fullScreensUp().empty());
  // With one icon the icon draw can be nothing but 0, while the full-screen draw has three
  // choices; sharing the field could leave 1 or 2 here.
  EXPECT_EQ(dealer().randomAd, 0) << "the full-screen draw is its own";
}

// Empty lists must not be indexed: each of the three paths logs an error and returns, and no
// address is opened.
TEST_F(OfflineAdDealerTest, EmptyListsShowNothingAndSaySo) {
  buildDealer(0, 0);
  dealer().ShowFullScreenAd();
  dealer().OnClickOnIconAd();
  EXPECT_EQ(logTexts(engine::LogLevel::Error).size(), 3u) << "icon at creation, full screen, click";
  EXPECT_TRUE(eventFrames("open=https://curbside.example/house/0").empty());
}

}  // namespace
