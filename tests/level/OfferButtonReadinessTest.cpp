// The level's offer buttons follow Osprey's rewarded video frame by frame:
// seen and pressable while it is ready, invisible and out of reach while it
// is not, from the first frame; their objects' own active flags untouched.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Object.h"
#include "engine/ui/Rect.h"
#include "level/OfferButtonReadiness.h"
#include "support/OfferAds.h"
#include "support/WorldFixture.h"

namespace {

namespace ui = engine::ui;

// The fixture builds one readiness component that drives two opacity groups. Tests set the ad
// state through offerAds, step the world, then read the result back from the groups.
class OfferButtonReadinessTest : public testing_support::WorldFixture {
 protected:
  void buildOffers() {
    build([this](engine::World& w) {
      auto& readiness = w.createObject("OfferButtonReadiness").addComponent<level::OfferButtonReadiness>();
      // Dropping pointers from an earlier build keeps index 0 as Chance and index 1 as Skip.
      groups.clear();
      for (const char* name : {"Chance", "Skip"}) {
        auto& g = w.createObject(name).addComponent<ui::OpacityGroup>();
        readiness.offers.push_back(engine::refTo(g));
        groups.push_back(&g);
      }
    });
  }
  bool offered(int i) const {
    const ui::OpacityGroup& g = *groups[static_cast<std::size_t>(i)];
    return g.alpha == 1.0f && g.interactable && g.receivesPointer;
  }
  // Not simply the opposite of offered: a group at alpha 0 that still receives the pointer
  // satisfies neither, so a half-switched button fails whichever check is made.
  bool hidden(int i) const {
    const ui::OpacityGroup& g = *groups[static_cast<std::size_t>(i)];
    return g.alpha == 0.0f && !g.interactable && !g.receivesPointer;
  }

  testing_support::OfferAds offerAds{world};
  std::vector<ui::OpacityGroup*> groups;
};

struct StartCase {
  bool starter, ready;
  bool offered;
};

class OfferStart : public OfferButtonReadinessTest, public testing::WithParamInterface<StartCase> {};

TEST_P(OfferStart, TheFirstFrameShowsWhatHoldsThen) {
  if (GetParam().starter) offerAds.start();
  offerAds.ospreyReady(GetParam().ready);
  buildOffers();
  step();
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(offered(i), GetParam().offered);
    EXPECT_EQ(hidden(i), !GetParam().offered);
  }
}
// The last case has a video ready but offerAds never started, and the buttons must still be
// hidden.
INSTANTIATE_TEST_SUITE_P(States, OfferStart,
                         testing::Values(StartCase{true, true, true}, StartCase{true, false, false},
                                         StartCase{false, true, false}));

TEST_F(OfferButtonReadinessTest, TheButtonsFollowEveryChangeInTheNextFrameAndLeaveActiveFlagsAlone) {
  offerAds.start();
  buildOffers();
  step();
  // From here only group 0 is checked for visibility; group 1 is there to show that three rounds
  // of ready and not ready never switch its object back on.
  groups[1]->object().setActive(false);  // the level controller hid this one
  for (int round = 0; round < 3; ++round) {
    offerAds.ospreyReady(true);
    step();
    EXPECT_TRUE(offered(0));
    offerAds.ospreyReady(false);
    step();
    EXPECT_TRUE(hidden(0));
  }
  EXPECT_FALSE(groups[1]->object().activeSelf());
}

}  // namespace
