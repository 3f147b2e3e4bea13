// The screenshot's line: shown with its words, for its seconds of unscaled
// time (a paused level runs at 0.0001 and the line must still go), a newer
// notice starting the count again, and kept across a scene load.
#include "scenes/ScreenshotNotice.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Object.h"
#include "host/GameHost.h"

namespace {

class ScreenshotNoticeOnScreen : public testing::Test {
 protected:
  scenes::ScreenshotNotice* notice = nullptr;  // before the host, whose scene setup fills it
  host::GameHost host{host::HostOptions{.scenes = [this](engine::World& w) {
    w.addScene("A", [](engine::World&) {});
    notice = &scenes::buildScreenshotNotice(w);
  }}};
  engine::World& world = host.world();

  bool shown() const { return notice->band.get()->activeInHierarchy(); }
  static constexpr int kFrames = static_cast<int>(scenes::kScreenshotNoticeSeconds * 60);
};

TEST_F(ScreenshotNoticeOnScreen, ShowsItsWordsForItsSecondsWhateverTheTimeScale) {
  for (const float scale : {1.0f, 0.0001f}) {
    SCOPED_TRACE(scale);
    world.loadSceneNow(0);
    world.frame();
    EXPECT_FALSE(shown());
    world.setTimeScale(scale);
    notice->show("Screenshot saved: /tmp/a.png");
    EXPECT_TRUE(shown());
    EXPECT_EQ(notice->line->text, "Screenshot saved: /tmp/a.png");
    for (int i = 0; i < kFrames - 2; ++i) world.frame();
    EXPECT_TRUE(shown());
    for (int i = 0; i < 3; ++i) world.frame();
    EXPECT_FALSE(shown()) << "still up after its seconds";
  }
}

TEST_F(ScreenshotNoticeOnScreen, ANewerNoticeStartsTheCountAgain) {
  world.loadSceneNow(0);
  notice->show("first");
  for (int i = 0; i < kFrames / 2; ++i) world.frame();
  notice->show("second");
  for (int i = 0; i < kFrames - 2; ++i) world.frame();
  EXPECT_TRUE(shown());
  EXPECT_EQ(notice->line->text, "second");
}

}  // namespace
