// The counting display: start at once, the truncated 32-bit share of the way
// every frame in game time, the target exactly after 2 s, up or down.
#include <gtest/gtest.h>

#include "core/CountUp.h"
#include "engine/ui/Text.h"
#include "support/WorldFixture.h"

namespace {

struct ValueCase {
  std::int32_t from, to;
  float elapsed;
  std::int32_t shown;
};

TEST(CountUpValue, IsTheTruncatedShareOfTheWay) {
  const ValueCase cases[] = {
      {0, 700, 0.0f, 0},
      {0, 700, 1.0f, 350},
      {0, 700, 0.5f, 175},
      {1200, 1900, 1.0f, 1550},
      {1900, 1200, 1.0f, 1550},                    // down as well
      {0, 999, 0.7f, 349},                         // 349.65 truncated
      {-5, 5, 0.5f, -2},                           // -2.5 toward zero
      {0, 700, 5.0f, 700},                         // held to the target
      {2147483000, 2147483600, 1.0f, 2147483264},  // 32-bit floats, 128 apart up here, as the display has it
  };
  for (const ValueCase& c : cases)
    EXPECT_EQ(core::countUpValue(c.from, c.to, c.elapsed), c.shown) << c.from << " -> " << c.to << " at " << c.elapsed;
}

struct Counter : engine::Behaviour {};

class CountTo : public testing_support::WorldFixture {
 protected:
  CountTo() {
    build([this](engine::World& w) {
      text = &w.createObject("Balance").addComponent<engine::ui::Text>();
      owner = &w.createObject("Counter").addComponent<Counter>();
    });
  }
  void count(std::int32_t from, std::int32_t to) {
    owner->startRoutine(core::countTo(world, from, to, text->refAs(text)));
  }
  engine::ui::Text* text = nullptr;
  Counter* owner = nullptr;
};

TEST_F(CountTo, ShowsTheStartAtOnceAndTheTargetAfterTwoSeconds) {
  count(1200, 1900);
  EXPECT_EQ(text->text, "1200") << "within the call";
  step(60);
  // Sixty float steps of 1/60 s sum to a hair under 1 s: halfway, truncated.
  EXPECT_NEAR(std::stoi(text->text), 1550, 1);
  step(59);
  EXPECT_NE(text->text, "1900");
  step(2);
  EXPECT_EQ(text->text, "1900");
  EXPECT_EQ(world.routineCount(owner->ownerId()), 0u) << "the routine ends";
}

TEST_F(CountTo, RunsInGameTime) {
  world.setTimeScale(0.0001f);
  count(0, 700);
  step(600);
  EXPECT_EQ(text->text, "0") << "ten real seconds at a paused level are a millisecond";
  world.setTimeScale(1.0f);
  step(125);
  EXPECT_EQ(text->text, "700");
}

TEST_F(CountTo, TheCountThatEndsLastLeavesItsTarget) {
  count(0, 700);
  step(30);
  count(700, 1400);  // a doubling half a second into the first count
  step(100);
  EXPECT_GT(std::stoi(text->text), 700) << "the first has ended; the second still counts";
  EXPECT_LT(std::stoi(text->text), 1400);
  step(60);
  EXPECT_EQ(text->text, "1400");
}

TEST_F(CountTo, KeepsTimeWhenItsTextIsGone) {
  count(0, 700);
  text->object().destroy();
  step(60);
  EXPECT_EQ(world.routineCount(owner->ownerId()), 1u) << "still counting, writing nowhere";
  step(62);
  EXPECT_EQ(world.routineCount(owner->ownerId()), 0u);
}

}  // namespace
