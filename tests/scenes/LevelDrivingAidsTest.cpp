// The driving aids in the game's level scene: they come in with the driving
// controls, their words lie under the play panel, they go when the level is
// won, and the next level's scene brings them back.
#include <gtest/gtest.h>

#include <string>

#include "core/PlayerOptions.h"
#include "level/GuideLines.h"
#include "level/ParkingSensor.h"
#include "support/SmallLevelScene.h"

namespace {

class LevelDrivingAids : public testing_support::SmallLevelScene {
 protected:
  level::GuideLines* guides() { return world.findFirst<level::GuideLines>(); }
  bool playPanelUp() { return active(animator->playPanel); }
};

TEST_F(LevelDrivingAids, ComeWithTheDrivingControlsAndGoWithTheWin) {
  stored().set(core::keys::ShowControl, 0);
  startLevel(2);
  EXPECT_FALSE(guides()->shown()) << "not before the driving controls are up";
  ASSERT_TRUE(runUntil([this] { return playPanelUp(); }, 120));
  step();
  EXPECT_TRUE(guides()->shown());
  engine::Object* mark = world.findByPath("Canvas/PlayPanel/GuideMark1");
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->getComponent<engine::ui::Text>()->text, "1 m");
  EXPECT_TRUE(mark->activeSelf()) << "the chase camera sees the mark ahead of the car";
  // Seen from behind the car, a nearer mark lies lower on the screen than a
  // farther one; the words of a mark the cabin hides from the chase camera's
  // height are not shown, and those shown lie on the screen.
  const auto markNumbered = [this](int i) {
    return world.findByPath("Canvas/PlayPanel/GuideMark" + std::to_string(i));
  };
  const auto markAt = [&](int i) { return markNumbered(i)->getComponent<engine::ui::Rect>()->anchoredPosition; };
  ASSERT_TRUE(markNumbered(0)->activeSelf());
  EXPECT_GT(markAt(0).y, markAt(1).y);
  for (int i = 0; i < 3; ++i) {
    if (!markNumbered(i)->activeSelf()) continue;
    EXPECT_GT(markAt(i).x, 0);
    EXPECT_LT(markAt(i).x, 1920);
    EXPECT_GT(markAt(i).y, 0);
    EXPECT_LT(markAt(i).y, 1080);
  }
  auto* sensor = world.findFirst<level::ParkingSensor>();
  EXPECT_FALSE(sensor->measured().has_value());
  EXPECT_FALSE(sensor->bar->activeSelf()) << "nothing is near: the bar is hidden";

  manager->LevelComplete();
  step();
  EXPECT_FALSE(guides()->shown()) << "the celebration has the screen";

  manager->LoadNextLevel();
  ASSERT_TRUE(runUntil([this] { return playPanelUp() && guides()->shown(); }, 300))
      << "the next level drives with its guides again";
}

// From the bumper view's place, low behind the car, the body hides the
// marks ahead on the ground, so their words are not written over the car.
TEST_F(LevelDrivingAids, MarksTheBodyHidesHaveNoWordsOnScreen) {
  stored().set(core::keys::ShowControl, 0);
  stored().set(core::options::CameraView, 2);  // the bumper view
  startLevel(2);
  ASSERT_TRUE(runUntil([this] { return playPanelUp(); }, 120));
  step();
  ASSERT_TRUE(guides()->shown());
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(world.findByPath("Canvas/PlayPanel/GuideMark" + std::to_string(i))->activeSelf());
  }
}

}  // namespace
