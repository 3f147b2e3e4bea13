// The full-screen ad and the banner strips: how an ad ends (watched, skipped,
// refused), the hold and the mute it puts on the game and gives back, and the
// overlay the player sees and presses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "services/AdScreen.h"
#include "support/UiFixture.h"

namespace {

namespace ui = engine::ui;
using services::AdEnding;
using services::FullScreenAd;

// Full-screen ads and banners are run one frame at a time, with seconds counted as 60 frames each.
// A show hands over a callback, the frames count the ad down, and the ad ends by running out or by
// a close from its skip time on; the callback then records how. The fixture adds the audio and the
// ad screen to the world as systems, so the tests can watch the hold and the mute as well as the
// overlay.
const FullScreenAd kInterstitial{"kestrel", "image", 5, 3};  // 300 frames, closable from frame 180

class AdScreenTest : public ui_testing::UiFixture {
 protected:
  AdScreenTest() {
    build([](engine::World&) {});
  }

  // Endings add up in the list until a test clears it. The result is show's own answer, false when
  // the ad was refused.
  bool showRecorded(const FullScreenAd& ad) {
    return screen.show(ad, [this](AdEnding how) { endings.push_back(how); });
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // The centre of the close control, in window pixels, at the last layout.
  glm::vec2 closeCentre() const {
    const engine::Object* close = screen.overlay().closeControl();
    glm::vec2 corners[4];
    close->getComponent<ui::Rect>()->worldCorners(corners);
    // Corners 0 and 2 lie on a diagonal, so their average is the centre.
    return (corners[0] + corners[2]) * 0.5f;
  }

  // Members are destroyed in reverse order, so each AddedSystem goes before the system it was
  // given, and the ad screen goes before the audio.
  engine::AudioSystem audio{world};
  engine::AddedSystem audioAdded{world, audio, engine::SystemSlot::Audio};
  services::AdScreen screen{world};
  engine::AddedSystem screenAdded{world, screen, engine::SystemSlot::Ui};  // after the interface
  std::vector<AdEnding> endings;
};

TEST_F(AdScreenTest, AnAdEndsWatchedOrSkippedByWhenAndHowItIsClosed) {
  enum class How { Nothing, Call, Escape, Back };
  struct Case {
    const char* name;
    FullScreenAd ad;
    // Zero means that no close is tried; the loop then runs for up to 1000 frames, more than the
    // 900 that the longest ad here lasts.
    int closeAtFrame;  // frames after the show; the close is tried in that frame
    How how;
    std::optional<AdEnding> ending;  // how it ended by then, if it did
    int framesShown;                 // frames it showed for, counting the one it ended in
  };
  // 15 s and 5 s make 900 frames, skippable from frame 300, so the back press at 301 is accepted.
  const FullScreenAd rewarded{"osprey", "rewarded", 15, 5};
  // With the skip time equal to the length there is no frame left to skip in: 239 is too early,
  // and at 240 the ad has been watched.
  const FullScreenAd unskippable{"merlin", "video", 4, 4};
  const Case cases[] = {
      {"watched to its end", kInterstitial, 0, How::Nothing, AdEnding::Watched, 300},
      {"skipped at the skip time", kInterstitial, 180, How::Call, AdEnding::Skipped, 180},
      {"skipped after it", kInterstitial, 240, How::Call, AdEnding::Skipped, 240},
      {"refused just before it", kInterstitial, 179, How::Call, std::nullopt, 0},
      {"Escape at the skip time", kInterstitial, 180, How::Escape, AdEnding::Skipped, 180},
      {"Escape before it", kInterstitial, 60, How::Escape, std::nullopt, 0},
      {"the gamepad's back button", rewarded, 301, How::Back, AdEnding::Skipped, 301},
      {"a rewarded video watched", rewarded, 0, How::Nothing, AdEnding::Watched, 900},
      {"no skip when it is at the length", unskippable, 239, How::Call, std::nullopt, 0},
      {"which then ends by itself", unskippable, 0, How::Nothing, AdEnding::Watched, 240},
  };
  // The cases share one screen, so each must leave it free or the next show would be refused.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    endings.clear();
    ASSERT_TRUE(showRecorded(c.ad));
    const std::int64_t shownAt = world.time().frame;
    std::int64_t endedAt = 0;
    const int frames = c.closeAtFrame > 0 ? c.closeAtFrame : 1000;
    for (int f = 1; f <= frames && endedAt == 0; ++f) {
      frame([&](engine::InputState& in) {
        if (f != c.closeAtFrame) return;
        if (c.how == How::Escape) in.keyDown(engine::Key::Escape);
        if (c.how == How::Back) in.padBackPressed = true;
      });
      // The call comes after the frame has run, so at f = 180 the ad has had its 180 frames; at
      // 179 it is one short and goes on.
      if (f == c.closeAtFrame && c.how == How::Call) screen.close();
      if (!endings.empty()) endedAt = world.time().frame;
    }
    // Released after every case, so that the next Escape is a new press.
    input.keyUp(engine::Key::Escape);
    if (c.ending) {
      EXPECT_THAT(endings, testing::ElementsAre(*c.ending));
      EXPECT_EQ(endedAt - shownAt, c.framesShown);
      EXPECT_FALSE(screen.showing());
    } else {
      EXPECT_THAT(endings, testing::IsEmpty());
      EXPECT_TRUE(screen.showing());
      while (screen.showing()) frame();  // watched out, for the next case
    }
  }
}

TEST_F(AdScreenTest, TheCountdownAndTheCloseControlFollowTheAd) {
  ASSERT_TRUE(showRecorded(kInterstitial));
  frame();
  // Whole seconds are rounded up: one frame in, about 4.98 s remain and the text says 5.
  EXPECT_EQ(screen.overlay().countdownText()->text, "5");
  EXPECT_EQ(screen.overlay().networkText()->text, "Kestrel \u00b7 Image");
  EXPECT_FALSE(screen.overlay().closeControl()->activeInHierarchy());
  frames(59);  // 1 s
  EXPECT_EQ(screen.overlay().countdownText()->text, "4");
  frames(120);  // 3 s: skippable
  EXPECT_EQ(screen.overlay().countdownText()->text, "2");
  EXPECT_TRUE(screen.closable());
  EXPECT_TRUE(screen.overlay().closeControl()->activeInHierarchy());
  EXPECT_NEAR(screen.remaining(), 2.0, 1e-9);
}

TEST_F(AdScreenTest, AClickOnTheCloseControlSkipsAndThePressReachesNothingBelow) {
  engine::Object& game = canvas(world, "Game");
  // At 1920 by 1080 it lies beneath the taps in this test, so a press that gets past the ad is
  // counted.
  engine::Object& under = element(world, game, "Under", {0, 0}, {1920, 1080});
  int gamePresses = 0;
  under.addComponent<ui::Image>();
  under.addComponent<ui::Button>().onPress([&] { ++gamePresses; });
  ASSERT_TRUE(showRecorded(kInterstitial));
  tap({960, 540});  // the backdrop keeps it from the game
  // Enough to reach the skip time, however few frames the tap itself took.
  frames(180);
  const glm::vec2 at = closeCentre();
  EXPECT_GT(at.x, 1600);
  EXPECT_LT(at.y, 300);
  tap(at);
  EXPECT_THAT(endings, testing::ElementsAre(AdEnding::Skipped));
  EXPECT_EQ(gamePresses, 0);
  EXPECT_FALSE(screen.overlay().closeControl()->activeInHierarchy());
  tap({960, 540});
  EXPECT_EQ(gamePresses, 1) << "with the ad gone the game's interface takes presses again";
}

TEST_F(AdScreenTest, ASecondShowIsRefusedWhileOneShows) {
  ASSERT_TRUE(showRecorded(kInterstitial));
  bool secondEnded = false;
  // A refused ad is dropped, not queued: its callback stays silent even once the screen is free.
  EXPECT_FALSE(screen.show({"osprey", "video", 1, 1}, [&](AdEnding) { secondEnded = true; }));
  EXPECT_EQ(screen.current()->network, "kestrel");
  while (screen.showing()) frame();
  EXPECT_FALSE(secondEnded);
  EXPECT_THAT(endings, testing::ElementsAre(AdEnding::Watched));
}

TEST_F(AdScreenTest, TheHoldAndTheMuteAreGivenBackAsTheyWere) {
  struct Case {
    bool heldBefore;
    bool mutedBefore;
  };
  // An ad that simply cleared both at its end would pass the first case and fail the other two.
  for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(testing::Message() << "held " << c.heldBefore << ", muted " << c.mutedBefore);
    world.setHeld(c.heldBefore);
    audio.setMuted(c.mutedBefore);
    const double gameTime = world.time().time;
    ASSERT_TRUE(showRecorded(kInterstitial));
    frame();
    EXPECT_TRUE(world.held());
    EXPECT_TRUE(audio.muted());
    // A held world adds nothing to its time, so the two doubles match exactly.
    EXPECT_EQ(world.time().time, gameTime);
    while (screen.showing()) frame();
    EXPECT_EQ(world.held(), c.heldBefore);
    EXPECT_EQ(audio.muted(), c.mutedBefore);
  }
  // The last case leaves the audio muted, and the check below needs a world that is not held.
  world.setHeld(false);
  audio.setMuted(false);
  const double before = world.time().time;
  frame();
  EXPECT_GT(world.time().time, before);
}

TEST_F(AdScreenTest, AnAdShownFromInsideEndedTakesTheScreenAndKeepsTheHold) {
  std::vector<std::string> ended;
  ASSERT_TRUE(screen.show(kInterstitial, [&](AdEnding) {
    ended.emplace_back("first");
    // The first ad must already have given up the screen when its callback runs, or this show
    // would be refused.
    EXPECT_TRUE(screen.show({"merlin", "video", 1, 1}, [&](AdEnding) { ended.emplace_back("second"); }));
  }));
  while (ended.empty()) frame();
  EXPECT_TRUE(screen.showing());
  EXPECT_EQ(screen.current()->network, "merlin");
  EXPECT_TRUE(world.held());
  EXPECT_TRUE(audio.muted());
  EXPECT_TRUE(screen.overlay().countdownText() != nullptr);
  EXPECT_EQ(screen.overlay().networkText()->text, "Merlin \u00b7 Video");
  frames(60);
  EXPECT_THAT(ended, testing::ElementsAre("first", "second"));
  // What comes back is the state from before the first ad. Had the second show taken the first
  // one's hold and mute for the state to restore, both would stay on for good.
  EXPECT_FALSE(world.held());
  EXPECT_FALSE(audio.muted());
}

TEST_F(AdScreenTest, EscapeThatClosesTheAdIsNotSeenByTheGame) {
  ASSERT_TRUE(showRecorded(kInterstitial));
  frames(180);
  frame([](engine::InputState& in) { in.keyDown(engine::Key::Escape); });
  EXPECT_THAT(endings, testing::ElementsAre(AdEnding::Skipped));
  // The ad uses up the press within the frame, so code that asks afterwards finds none.
  EXPECT_FALSE(input.keyPressed(engine::Key::Escape));
}

TEST_F(AdScreenTest, BannersShowUntilHiddenWithIdsNeverReused) {
  // The id is the number returned, not the 0 passed in, and it also names the banner's object.
  const std::uint32_t top = screen.showBanner({0, "kestrel", {320, 50}, true});
  const std::uint32_t bottom = screen.showBanner({0, "osprey", {320, 50}, false});
  EXPECT_NE(top, bottom);
  frame();
  engine::Object* strip = world.findByPath("AdBanners/Banner" + std::to_string(top));
  ASSERT_NE(strip, nullptr);
  glm::vec2 corners[4];
  strip->getComponent<ui::Rect>()->worldCorners(corners);
  EXPECT_FLOAT_EQ(corners[0].y, 0);
  EXPECT_EQ(strip->findChild("Network/Text")->getComponent<ui::Text>()->text, "Kestrel");
  screen.hideBanner(top);
  frame();
  EXPECT_EQ(world.findByPath("AdBanners/Banner" + std::to_string(top)), nullptr);
  ASSERT_EQ(screen.banners().size(), 1u);
  EXPECT_EQ(screen.banners()[0].network, "osprey");
  // The new id must be above the last one given, although an earlier banner has gone.
  EXPECT_GT(screen.showBanner({0, "merlin", {320, 50}, true}), bottom);
}

}  // namespace
