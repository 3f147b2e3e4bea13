// What the car hitting and reaching things means: from level 3 on an obstacle
// tagged "Fuck" costs a chance while one is left and then fails the level,
// turning that obstacle red and no other; nothing else costs anything; the
// finish stops the car and completes the level. The car is a dynamic box
// dropped onto an obstacle lying as a floor: each drop is one new contact,
// resting on it is none.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "level/GameManager.h"
#include "level/LevelFile.h"
#include "level/Player_Colliders.h"
#include "support/LevelPlayFixture.h"

namespace {

using engine::Color;
using engine::Object;
using engine::Vec3;
using level::GameManager;
using testing_support::Recorder;

// The obstacles' tops lie at y 0 and the car comes to rest with its centre at 0.5, so a drop from
// here falls 1.5 before it lands.
constexpr Vec3 kAbove{0, 2, 0};
constexpr Color kOrange = Color::bytes(255, 122, 20);
constexpr Color kRed{1, 0, 0, 1};

// A lot of two obstacles and a car. Call buildLot first in a test: it fills the pointers below,
// and touch() reads the car's log through one of them.
class Hits : public level_play::LevelPlayFixture {
 protected:
  // Obstacle A (tagged `tag`) under the car and obstacle B (tagged "Fuck")
  // beside it, both drawn with one shared orange material: on a "Look" child
  // as the level builder makes them, or on the obstacle itself.
  void buildLot(int levelNumber, int chances, const std::string& tag, bool lookOnObstacle = false,
                const std::function<void(engine::World&)>& more = {}) {
    buildLevel(levelNumber, chances, [=, this](engine::World& w) {
      auto obstacle = [&](const char* name, Vec3 at, const std::string& t) -> engine::MeshRenderer& {
        // Centre at -0.5 and height 1 put the top face at y 0. Being 4 wide, A ends at x 2 and B
        // starts at x 8, so a car dropped at x 0 lands on A alone.
        Object& o = solid(w, name, at, {4, 1, 4}, t);
        Object& drawn = lookOnObstacle ? o : w.createObject("Look", &o);
        return drawn.addComponent<engine::MeshRenderer>(engine::MeshShape::Box, shared);
      };
      lookA = &obstacle("ObstacleA", {0, -0.5f, 0}, tag);
      // B carries the costly tag whatever `tag` is, so a fail that coloured obstacles by tag
      // instead of by contact would show on it.
      lookB = &obstacle("ObstacleB", {10, -0.5f, 0}, level::kObstacleTag);
      car = &body(w, "Car", kAbove, false);
      car->addComponent<level::Player_Colliders>();
      carLog = &car->addComponent<Recorder>();
      if (more) more(w);
    });
  }

  // Lifts the car over obstacle A and lets it fall: one new contact. False if none came.
  bool touch() {
    // The count is taken before the lift, because lifting is what parts the car from the obstacle
    // and makes the next landing a new contact. The wait ends at 180 frames, so a game that has
    // all but stopped gives false instead of hanging. Two contacts reported in one frame give
    // false as well.
    const std::size_t before = carLog->framesOf("contact").size();
    car->transform().setPosition(kAbove);
    for (int n = 0; n < 180 && carLog->framesOf("contact").size() == before; ++n) step();
    return carLog->framesOf("contact").size() == before + 1;
  }

  // Counts Info lines that are exactly "Fail". They mark contacts, not failed levels: a harmless
  // obstacle writes them too.
  long failLines() const {
    const auto lines = logTexts(engine::LogLevel::Info);
    return std::count(lines.begin(), lines.end(), "Fail");
  }

  // Both looks start on this one material, so painting it directly would recolour B along with A.
  // The tests therefore check its colour as well as the renderers'.
  const std::shared_ptr<engine::Material> shared = engine::Material::make(kOrange);
  engine::MeshRenderer* lookA = nullptr;
  engine::MeshRenderer* lookB = nullptr;
  Object* car = nullptr;
  Recorder* carLog = nullptr;
};

// [chances] -------------------------------------------------------------------

struct AfterTouch {
  int chancesLeft;
  const char* shown;  // the chances text
  bool failed;
};
// One level played through: the rows of `touches` follow each other in the same level, each giving
// the state after one more contact. A failing row has to be the last, since the fail all but stops
// the game and a further drop would not land in time.
struct HitCase {
  const char* name;
  int level, chances;
  std::vector<AfterTouch> touches;
};
// GoogleTest finds this by argument lookup and prints the case's name where it would otherwise
// dump the struct's bytes.
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class ObstacleHits : public Hits, public testing::WithParamInterface<HitCase> {};

TEST_P(ObstacleHits, EachContactCostsAChanceUntilNoneIsLeftAndThenFailsTheLevel) {
  const HitCase& c = GetParam();
  buildLot(c.level, c.chances, level::kObstacleTag);
  for (std::size_t n = 0; n < c.touches.size(); ++n) {
    const AfterTouch& want = c.touches[n];
    SCOPED_TRACE("contact " + std::to_string(n + 1));
    ASSERT_TRUE(touch());
    EXPECT_EQ(failLines(), static_cast<long>(n + 1)) << "every contact writes Fail";
    EXPECT_EQ(GameManager::noOfChances.get(), want.chancesLeft);
    EXPECT_EQ(chancesText->text, want.shown);
    EXPECT_EQ(GameManager::levelFail.get(), want.failed);
    // Expecting a single event is enough because no case goes on past its first fail.
    EXPECT_EQ(eventFrames("LevelFail").size(), want.failed ? 1u : 0u);
    EXPECT_EQ(lookA->color(), want.failed ? kRed : kOrange) << "the obstacle hit last turns red";
    EXPECT_EQ(lookB->color(), kOrange) << "another obstacle keeps its colour";
    // B still drawing with the shared material shows that the fail did not even give it a copy of
    // its own.
    EXPECT_FALSE(lookB->ownsMaterial());
    EXPECT_EQ(shared->color, kOrange) << "the shared material is left alone";
  }
}

// The contact that takes the last chance does not fail the level; the next one does. With three
// chances in level 5 the count goes 2, 1, 0 and the fourth contact fails with it still at 0. In
// levels 1 and 2 the count stays where it began.
INSTANTIATE_TEST_SUITE_P(
    Levels, ObstacleHits,
    testing::Values(
        HitCase{"PracticeLevel2OneChance", 2, 1, {{1, "1", false}, {1, "1", false}, {1, "1", false}}},
        HitCase{"PracticeLevel1TwoChances", 1, 2, {{2, "2", false}, {2, "2", false}}},
        HitCase{"Level3OneChance", 3, 1, {{0, "0", false}, {0, "0", true}}},
        HitCase{"Level5ThreeChances", 5, 3, {{2, "2", false}, {1, "1", false}, {0, "0", false}, {0, "0", true}}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

class HarmlessTags : public Hits, public testing::WithParamInterface<const char*> {};

TEST_P(HarmlessTags, ContactsWithAnythingNotTaggedFuckExactlyCostNothing) {
  // Level 5 does charge for hits, and with a single chance even one contact wrongly counted would
  // change the number and the text.
  buildLot(5, 1, GetParam());
  for (int n = 0; n < 3; ++n) ASSERT_TRUE(touch());
  EXPECT_EQ(failLines(), 3);
  EXPECT_EQ(GameManager::noOfChances.get(), 1);
  EXPECT_EQ(chancesText->text, "1");
  EXPECT_FALSE(GameManager::levelFail);
  EXPECT_TRUE(eventFrames("LevelFail").empty());
  EXPECT_EQ(lookA->color(), kOrange);
}

INSTANTIATE_TEST_SUITE_P(Tags, HarmlessTags, testing::Values("", "Finish", "point", "fuck", "FUCK"),
                         [](const auto& caseInfo) {
                           // A test name may not be empty, so the empty tag needs a word of its
                           // own.
                           return *caseInfo.param ? std::string(caseInfo.param) : std::string("Untagged");
                         });

TEST_F(Hits, RestingOnAnObstacleCostsOneChanceAndTouchingAgainAfterPartingAnother) {
  buildLot(5, 3, level::kObstacleTag);
  ASSERT_TRUE(touch());
  // The car lies on the obstacle for 120 frames; a rule that charged per frame of touching would
  // use up the two chances left.
  step(120);
  EXPECT_EQ(carLog->framesOf("contact").size(), 1u) << "resting is one contact";
  EXPECT_EQ(GameManager::noOfChances.get(), 2);
  ASSERT_TRUE(touch());
  EXPECT_EQ(GameManager::noOfChances.get(), 1);
  EXPECT_EQ(chancesText->text, "1");
}

// Neither rule asks whether the level is already over or completing.
TEST_F(Hits, AContactAfterTheFailOrDuringAParkingRunsTheFailBranchAgain) {
  buildLot(3, 1, level::kObstacleTag);
  // Takes the one chance, 1 to 0, so that the next two contacts both reach the fail branch.
  ASSERT_TRUE(touch());
  GameManager::levelComplete = true;  // a parking's meter running
  ASSERT_TRUE(touch());
  EXPECT_EQ(eventFrames("LevelFail").size(), 1u);
  EXPECT_TRUE(GameManager::levelFail);
  // Without this the third drop would hardly move within touch()'s 180 frames and no contact would
  // come.
  world.setTimeScale(1);  // the fail all but stopped the game
  ASSERT_TRUE(touch());
  EXPECT_EQ(eventFrames("LevelFail").size(), 2u);
  EXPECT_EQ(GameManager::noOfChances.get(), 0);
  EXPECT_EQ(lookA->color(), kRed);
}

class WhereTheLookIs : public Hits, public testing::WithParamInterface<bool> {};

// The parameter true puts the renderer on the obstacle itself, false on its child. The first touch
// spends the chance and the second fails the level. Red on a material of its own leaves the shared
// one orange.
TEST_P(WhereTheLookIs, TheFailTurnsTheObstaclesOwnRendererRed) {
  buildLot(3, 1, level::kObstacleTag, GetParam());
  ASSERT_TRUE(touch());
  ASSERT_TRUE(touch());
  EXPECT_EQ(lookA->color(), kRed);
  EXPECT_TRUE(lookA->ownsMaterial());
  EXPECT_EQ(lookB->color(), kOrange);
  EXPECT_EQ(shared->color, kOrange);
}

INSTANTIATE_TEST_SUITE_P(OnTheObstacleOrItsLookChild, WhereTheLookIs, testing::Bool(),
                         [](const auto& caseInfo) { return caseInfo.param ? "OnTheObstacle" : "OnItsLookChild"; });

// [the finish] ----------------------------------------------------------------

struct FinishCase {
  const char* name;
  const char* tag;
  bool completes;
};
void PrintTo(const FinishCase& c, std::ostream* os) { *os << c.name; }

class Finish : public Hits, public testing::WithParamInterface<FinishCase> {};

TEST_P(Finish, TheFinishStopsTheCarTakesTheFinishAwayAndCompletesWhateverTheChances) {
  const FinishCase& c = GetParam();
  Object* gate = nullptr;
  // The gate spans y 0.75 to 1.25, between the car's start and the floor, so the car meets it
  // while falling. The floor is untagged, so landing on it costs nothing.
  buildLot(3, 1, "", false, [&gate, &c](engine::World& w) {
    gate = &trigger(w, "Gate", {0, 1, 0}, {4, 0.5f, 4}, c.tag);
  });
  // A frame runs first so that the level has started before the count is overwritten by hand.
  step();
  GameManager::noOfChances = 0;
  step(120);
  // Stopping shows as the body turned kinematic: gravity no longer moves it, so it hangs above 0.8
  // where a car that fell through rests at about 0.5.
  auto* carBody = car->getComponent<engine::physics::RigidBody>();
  EXPECT_EQ(carBody->isKinematic(), c.completes);
  EXPECT_EQ(gate->activeSelf(), !c.completes);
  EXPECT_EQ(eventFrames("LevelComplete").size(), c.completes ? 1u : 0u);
  if (c.completes)
    EXPECT_GT(car->transform().position().y, 0.8f) << "stopped at the finish, in the air";
  else
    EXPECT_NEAR(car->transform().position().y, 0.5f, 0.05f) << "fell through onto the floor";
  EXPECT_EQ(GameManager::noOfChances.get(), 0);
  EXPECT_FALSE(GameManager::levelFail);
}

// The tag has to match in case too: "finish" lets the car through just as a checkpoint's "point"
// does.
INSTANTIATE_TEST_SUITE_P(Gates, Finish,
                         testing::Values(FinishCase{"TaggedFinish", "Finish", true},
                                         FinishCase{"TaggedLowerCaseFinish", "finish", false},
                                         FinishCase{"TaggedPoint", "point", false}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace
