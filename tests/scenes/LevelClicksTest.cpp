// Every button of the level's interface clicks once when pressed, the
// steering tiles of its control panel too; the driving controls, held while
// driving, do not.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Controls.h"
#include "support/SmallLevelScene.h"

namespace {

class LevelClicks : public testing_support::SmallLevelScene {
 protected:
  static void collectButtons(engine::Object& object, std::vector<engine::ui::Button*>& out) {
    if (object.name() == "DrivingControls") return;
    if (auto* button = object.getComponent<engine::ui::Button>()) out.push_back(button);
    for (engine::Object* child : object.children()) collectButtons(*child, out);
  }
};

TEST_F(LevelClicks, EveryButtonOfTheLevelClicksOncePerPress) {
  startLevel(4);
  std::vector<engine::ui::Button*> buttons;
  collectButtons(*world.findByPath("Canvas"), buttons);
  ASSERT_GT(buttons.size(), 20u);
  for (engine::ui::Button* button : buttons) {
    SCOPED_TRACE(button->object().path());
    runtime.audio.clearPlays();
    button->press();
    const auto played = effectsPlayed();
    EXPECT_EQ(std::count(played.begin(), played.end(), "Click"), 1);
  }
}

}  // namespace
