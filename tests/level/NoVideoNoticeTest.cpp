// The notice line a press brings up when its network has no rewarded video:
// shown at once, gone after its time in real seconds even while a failed
// level runs the game 10,000-fold slower, silent while a video is ready.
#include <gtest/gtest.h>

#include "engine/Object.h"
#include "engine/OperationCall.h"
#include "level/NoVideoNotice.h"
#include "support/OfferAds.h"
#include "support/WorldFixture.h"

namespace {

class NoVideoNoticeTest : public testing_support::WorldFixture {
 protected:
  NoVideoNoticeTest() {
    offerAds.start();
    build([this](engine::World& w) {
      line = &w.createObject("Line");
      auto& n = w.createObject("Notice").addComponent<level::NoVideoNotice>();
      n.notice = line->ref();
      notice = &n;
    });
    step();
  }
  void press(const char* call) { engine::OperationCall::parse(call).callOn(*notice); }

  testing_support::OfferAds offerAds{world};
  engine::Object* line = nullptr;
  level::NoVideoNotice* notice = nullptr;
};

struct PressCase {
  const char* call;
  bool ospreyReady, kestrelLoaded;
  bool says;
};

class NoVideoPresses : public NoVideoNoticeTest, public testing::WithParamInterface<PressCase> {};

TEST_P(NoVideoPresses, APressSaysSoOnlyWhenItsNetworkHasNoVideo) {
  offerAds.ospreyReady(GetParam().ospreyReady);
  if (GetParam().kestrelLoaded) {
    offerAds.loadKestrel();
    step();
  }
  EXPECT_FALSE(line->activeSelf()) << "hidden from the start";
  press(GetParam().call);
  EXPECT_EQ(line->activeSelf(), GetParam().says);
}
INSTANTIATE_TEST_SUITE_P(Networks, NoVideoPresses,
                         testing::Values(PressCase{"NoVideoNotice.OspreyVideo", false, true, true},
                                         PressCase{"NoVideoNotice.OspreyVideo", true, false, false},
                                         PressCase{"NoVideoNotice.KestrelVideo", true, false, true},
                                         PressCase{"NoVideoNotice.KestrelVideo", false, true, false}));

TEST_F(NoVideoNoticeTest, TheLineGoesAfterItsRealTimeEvenWhileTheGameIsSlowed) {
  world.setTimeScale(0.0001f);
  press("NoVideoNotice.OspreyVideo");
  step(static_cast<int>(notice->showFor * 60) - 2);
  EXPECT_TRUE(line->activeSelf());
  press("NoVideoNotice.OspreyVideo");  // a second press: the full time again
  step(static_cast<int>(notice->showFor * 60) - 2);
  EXPECT_TRUE(line->activeSelf());
  step(3);
  EXPECT_FALSE(line->activeSelf());
}

}  // namespace
