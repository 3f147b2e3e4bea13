// The checkpoint chain on the car: gathered from the active "CheckPoints",
// only the marker to reach next shown, each reached one handing over to the
// next, and nothing done by entries into anything else, by entries after the
// chain is finished or before it is gathered. A kinematic box is the car.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include "level/PlayerCheckPoints.h"
#include "support/LevelPlayFixture.h"

namespace {

using engine::Object;
using engine::Vec3;
using level::PlayerCheckPoints;
using testing_support::Recorder;

constexpr Vec3 kAway{-20, 1, 0};
Vec3 markerAt(int n) { return {6.0f * static_cast<float>(n), 1, 0}; }
using Shown = std::array<bool, 3>;

class CheckPointChain : public level_play::LevelPlayFixture {
 protected:
  // Level03's chain of three markers, tagged "point", in a row; an older
  // level's chain, inactive; the car away from them all.
  void buildChain(const std::function<void(engine::World&)>& more = {}) {
    buildLevel(3, 1, [this, more](engine::World& w) {
      Object& oldLevel = w.createObject("Level02");
      Object& oldChain = w.createObject("CheckPoints", &oldLevel);
      w.createObject("Point1", &oldChain);
      oldLevel.setActive(false);

      Object& level = w.createObject("Level03");
      chain = &w.createObject("CheckPoints", &level);
      for (int n = 0; n < 3; ++n) {
        Object& point = trigger(w, "Point" + std::to_string(n + 1), markerAt(n), {2, 2, 2}, "point");
        point.setParent(chain);
        markers[n] = &point;
      }
      car = &body(w, "Car", kAway, true);
      checkPoints = &car->addComponent<PlayerCheckPoints>();
      carLog = &car->addComponent<Recorder>();
      if (more) more(w);
    });
    step(2);
  }

  // Puts the car in `to` and steps until it reports an entry; false if none came.
  bool driveInto(Vec3 to) {
    car->transform().setPosition(kAway);
    step(3);
    const std::size_t before = carLog->framesOf("enter").size();
    car->transform().setPosition(to);
    for (int n = 0; n < 10 && carLog->framesOf("enter").size() == before; ++n) step();
    return carLog->framesOf("enter").size() > before;
  }

  Shown shown() const { return {markers[0]->activeSelf(), markers[1]->activeSelf(), markers[2]->activeSelf()}; }

  Object* chain = nullptr;
  std::array<Object*, 3> markers{};
  Object* car = nullptr;
  PlayerCheckPoints* checkPoints = nullptr;
  Recorder* carLog = nullptr;
};

TEST_F(CheckPointChain, LevelOnGathersTheActiveChainInChildOrderAndChangesNothingShownNorWhereItStands) {
  buildChain();
  checkPoints->i = 2;
  checkPoints->LevelOn();
  EXPECT_EQ(checkPoints->CPs.get(), chain) << "the active level's, not the inactive one's";
  EXPECT_EQ(checkPoints->TotalCheckPoints, 3);
  ASSERT_EQ(checkPoints->CheckPoints.size(), 3u);
  for (int n = 0; n < 3; ++n) EXPECT_EQ(checkPoints->CheckPoints[n].get(), chain->children()[n]);
  EXPECT_EQ(shown(), (Shown{true, true, true}));
  EXPECT_EQ(checkPoints->i, 2);
  EXPECT_THAT(errorsOf("PlayerCheckPoints"), testing::IsEmpty());
}

TEST_F(CheckPointChain, AfterAResetOnlyTheMarkerToReachNextShowsUntilTheChainIsFinished) {
  buildChain();
  checkPoints->LevelOn();
  checkPoints->i = 2;
  checkPoints->ResetCheckPoints();
  EXPECT_EQ(shown(), (Shown{true, false, false}));
  EXPECT_EQ(checkPoints->i, 0);

  struct Reach {
    int marker;
    Shown after;
    int iAfter;
  };
  const Reach steps[] = {
      {0, {false, true, false}, 1},
      {1, {false, false, true}, 2},
      {2, {false, false, false}, 3},
  };
  for (const Reach& r : steps) {
    SCOPED_TRACE("reaching marker " + std::to_string(r.marker));
    ASSERT_TRUE(driveInto(markerAt(r.marker)));
    EXPECT_EQ(shown(), r.after);
    EXPECT_EQ(checkPoints->i, r.iAfter);
  }

  // The chain is finished: a "point" entry (a marker shown by hand) does nothing.
  markers[1]->setActive(true);
  ASSERT_TRUE(driveInto(markerAt(1)));
  EXPECT_EQ(shown(), (Shown{false, true, false}));
  EXPECT_EQ(checkPoints->i, 3);
}

TEST_F(CheckPointChain, AnEntryIntoAnythingNotTaggedPointLeavesTheChainAsItIs) {
  const char* const tags[] = {"", "Point", "Finish", "Fuck"};
  std::vector<Object*> others;
  buildChain([&others, &tags](engine::World& w) {
    for (int n = 0; n < 4; ++n)
      others.push_back(
          &trigger(w, "Other" + std::to_string(n), {0, 1, 6.0f * static_cast<float>(n + 1)}, {2, 2, 2}, tags[n]));
  });
  checkPoints->LevelOn();
  checkPoints->ResetCheckPoints();
  for (int n = 0; n < 4; ++n) {
    SCOPED_TRACE(std::string("tag '") + tags[n] + "'");
    ASSERT_TRUE(driveInto(others[n]->transform().position()));
    EXPECT_EQ(shown(), (Shown{true, false, false}));
    EXPECT_EQ(checkPoints->i, 0);
    EXPECT_TRUE(others[n]->activeSelf());
  }
}

// The entered marker goes, and so does the one that was to be reached next.
TEST_F(CheckPointChain, AMarkerEnteredOutOfOrderGoesWithTheOneToReachNext) {
  buildChain();
  checkPoints->LevelOn();  // gathered, every marker still shown
  ASSERT_TRUE(driveInto(markerAt(2)));
  EXPECT_EQ(shown(), (Shown{false, true, false}));
  EXPECT_EQ(checkPoints->i, 1);
}

TEST_F(CheckPointChain, EntriesBeforeTheChainIsGatheredDoNothing) {
  buildChain();
  for (int n = 0; n < 3; ++n) ASSERT_TRUE(driveInto(markerAt(n)));
  EXPECT_EQ(shown(), (Shown{true, true, true}));
  EXPECT_EQ(checkPoints->i, 0);
  EXPECT_TRUE(checkPoints->CheckPoints.empty());
  EXPECT_THAT(errorsOf("PlayerCheckPoints"), testing::IsEmpty());
}

TEST_F(CheckPointChain, WithoutAChainLevelOnSaysSoAndLeavesItEmpty) {
  buildChain();
  chain->setActive(false);
  checkPoints->LevelOn();
  EXPECT_THAT(errorsOf("PlayerCheckPoints"),
              testing::ElementsAre(testing::HasSubstr("no active object named 'CheckPoints'")));
  EXPECT_TRUE(checkPoints->CheckPoints.empty());
  EXPECT_EQ(checkPoints->TotalCheckPoints, 0);
  checkPoints->ResetCheckPoints();
  EXPECT_EQ(checkPoints->i, 0);
}

}  // namespace
