// The level content check: every level file as it stands is sound, and each
// check catches its fault on a small level made here, a straight drive north
// through one checkpoint into a bay.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/ClassInfo.h"
#include "level/LevelCheck.h"
#include "level/LevelFile.h"
#include "scenes/CarFleet.h"

namespace {

using level::LevelFile;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The pickup, the biggest car of the garage.
constexpr level::CarSize kPickup{2.05f, 5.50f, 1.90f};

class LevelFileContent : public testing::TestWithParam<int> {};

// The same number picks the file and is passed to the loader, so a file whose own 'level'
// disagrees with its name is refused. Unlike the tests on the small lot, which use a fixed car
// size, this one asks the garage for its biggest car, so a bigger car added there is held against
// every level file.
TEST_P(LevelFileContent, LoadsAndPassesEveryContentCheck) {
  const int number = GetParam();
  std::string error;
  const auto file = level::loadLevelFile(engine::assetPath("levels/" + level::levelFileName(number)), number, error);
  ASSERT_TRUE(file) << error;
  EXPECT_THAT(level::checkLevel(*file, scenes::biggestFleetCar()), IsEmpty());
}

// The folder is listed when the cases are generated, so a new level file gets its own case without
// a change here. The case is named after the level's object, such as Level01.
INSTANTIATE_TEST_SUITE_P(EveryLevelFile, LevelFileContent,
                         testing::ValuesIn(level::existingLevels(engine::assetPath("levels"))),
                         [](const testing::TestParamInfo<int>& caseInfo) {
                           return level::levelObjectName(caseInfo.param);
                         });

// A 20 x 60 m lot; the car starts facing north at z = -20 and drives up the
// middle through a checkpoint at z = 0 into a 2.6 x 6.2 m bay centred at z = 20.
LevelFile smallLot() {
  // The base of the two tables below: it has to pass all checks as it stands, since each entry
  // changes one thing and expects that change alone to decide the outcome. It is made anew for
  // each case, so changes do not add up.
  LevelFile f;
  f.level = 3;
  f.name = "Test Lot";
  f.kind = level::LevelKind::Parking;
  f.start.position = {0, 0, -20};
  // The top of the lot is at height 0, and it reaches from -10 to 10 in x and from -30 to 30 in z.
  // Entries that put something off the ground are measured against these edges.
  f.ground.push_back({{0, -0.25f, 0}, {20, 0.5f, 60}, {0, 0, 0}, {}});
  // The checkpoint is 1 m deep, so its near face is at z = -0.5. From the start at z = -20 the
  // route reaches it after 19.5 m, the distance the messages below quote.
  f.checkpoints.push_back({{0, 1, 0}, {4, 2, 1}});
  // The bay runs from z = 16.9 to 23.1. The 5.5 m pickup at rest at z = 20 takes up 17.25 to
  // 22.75, so it fits with 0.35 m to spare at either end.
  f.zone = level::Volume{{0, 1, 20}, {0, 0, 0}, {2.6f, 2, 6.2f}};
  f.route = {{0, -20}, {0, 20}};
  return f;
}

level::Obstacle cone(float x, float z, std::string tag = level::kObstacleTag) {
  level::Obstacle o;
  o.shape = engine::MeshShape::Cone;
  o.position = {x, 0.375f, z};
  o.size = {0.4f, 0.75f, 0.4f};
  o.tag = std::move(tag);
  return o;
}

// By default the box stands at x = 8, spanning 7 to 9: on the lot, but clear of the start and of
// the route. An entry that is about the tag or the collider then trips no overlap check.
level::Special barrier(std::string tag, level::SpecialCollider collider, engine::Vec3 at = {8, 0.5f, 0}) {
  return {"Barrier", std::move(tag), collider, {{at, {2, 1, 0.3f}, {0, 0, 0}, {}}}};
}

struct Fault {
  const char* name;
  std::function<void(LevelFile&)> make;
  const char* problem;  // the one problem expected, after the file's name
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

class LevelCheckFault : public testing::TestWithParam<Fault> {};

TEST_P(LevelCheckFault, IsTheOneProblemNamedWithTheFileAndTheEntry) {
  LevelFile f = smallLot();
  GetParam().make(f);
  const std::vector<std::string> problems = level::checkLevel(f, kPickup);
  // One fault must give one problem. An entry whose change would also upset another check has to
  // adjust the lot for that, as the one with the start off the ground does with its route.
  ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems);
  // The file name is taken from the level number after the change, so the entry that sets level 21
  // expects a message that begins with level21.json.
  EXPECT_THAT(problems[0], testing::StartsWith(level::levelFileName(f.level) + ": " + GetParam().problem));
}

const Fault kFaults[] = {
    {"StartInsideACone", [](LevelFile& f) { f.obstacles.push_back(cone(0.5f, -18)); },
     "start: the biggest car (2.05 x 5.50 m) placed here overlaps obstacles[0]"},
    {"StartAgainstAWall",  // untagged, but solid all the same
     [](LevelFile& f) {
       // The wall is 1 m thick around x = 1.5, so its near face is at x = 1. The side of the
       // pickup is at 2.05 / 2 = 1.025, an overlap of 2.5 cm.
       f.obstacles.push_back({engine::MeshShape::Box, {1.5f, 1, -20}, {1, 2, 8}, {0, 0, 0}, {}, ""});
     },
     "start: the biggest car (2.05 x 5.50 m) placed here overlaps obstacles[0]"},
    {"StartTurnedIntoAPost",  // clear facing north, not once turned a quarter
     [](LevelFile& f) {
       // The cone spans x = 2.0 to 2.4. Facing north the pickup reaches only 1.025 to the side,
       // but turned a quarter it reaches half its length, 2.75.
       f.obstacles.push_back(cone(2.2f, -20));
       f.start.rotation = {0, 90, 0};
     },
     "start: the biggest car (2.05 x 5.50 m) placed here overlaps obstacles[0]"},
    {"StartInsideASolidSpecial",
     [](LevelFile& f) {
       f.special.push_back(barrier("", level::SpecialCollider::Solid, {0, 0.5f, -21}));
     },
     "start: the biggest car (2.05 x 5.50 m) placed here overlaps special[0] 'Barrier' boxes[0]"},
    {"StartInsideFeltScenery",  // a shed marked felt is as solid as a wall
     [](LevelFile& f) {
       f.scenery.push_back({"Shed", engine::MeshShape::Box, {1, 1.5f, -20}, {3, 3, 3}, {0, 0, 0}, {}, 0, true});
     },
     "start: the biggest car (2.05 x 5.50 m) placed here overlaps scenery[0]"},
    {"StartAgainstABarrier",  // a fence drawn through the start, felt 0.2 m thick
     [](LevelFile& f) {
       // Felt 0.2 m thick, a fence at x = 1.1 begins at 1.0, inside the pickup's side at 1.025.
       // The table of sound lots has the same fence at 1.15, which begins at 1.05 and is clear.
       f.barriers.push_back({level::BarrierKind::Fence, {1.1f, -30}, {1.1f, -10}, 0, 1.8f});
     },
     "start: the biggest car (2.05 x 5.50 m) placed here overlaps barriers[0]"},
    {"StartOffTheGround",
     [](LevelFile& f) {
       f.start.position = {0, 0, -31};
       // The lot ends at z = -30, so the route must begin north of that or its first waypoint
       // would be a second problem. At z = -29 it is on the ground and 2 m from the start, near
       // enough to be accepted.
       f.route[0] = {0, -29};
     },
     "start: (0.00, -31.00) is over no ground box"},
    {"CheckpointOffTheRoute", [](LevelFile& f) { f.checkpoints[0].position.x = 4; },
     "checkpoints[0]: the route does not pass through it"},
    {"CheckpointsOutOfOrder",
     [](LevelFile& f) {
       // The new checkpoint goes in front, so the old one becomes checkpoints[1]. Near faces at z
       // = 9.5 and -0.5 lie 29.5 m and 19.5 m along the route, which is the wrong way round.
       f.checkpoints.insert(f.checkpoints.begin(), {{0, 1, 10}, {4, 2, 1}});
     },
     "checkpoints[1]: the route reaches it 19.50 m along, before checkpoints[0] (29.50 m along)"},
    {"RouteEndsOutsideTheBay", [](LevelFile& f) { f.route.back().z = 25; },
     "zone: the route ends at (0.00, 25.00), outside the bay"},
    {"BayTooShortForThePickup", [](LevelFile& f) { f.zone->size.z = 5; },
     "zone: the biggest car (2.05 x 5.50 m) at rest at the route's end, along its last leg, reaches 0.25 m outside"},
    {"BayTurnedAcrossTheRoute",
     [](LevelFile& f) {
       // Turned a quarter, the bay is 2.6 m long in the direction of the route. Half the pickup's
       // length less half of that is 2.75 - 1.3 = 1.45 m outside. The 5 m bay above gives 2.75 -
       // 2.5 = 0.25 in the same way.
       f.zone->rotation = {0, 90, 0};
     },
     "zone: the biggest car (2.05 x 5.50 m) at rest at the route's end, along its last leg, reaches 1.45 m outside"},
    {"ObstacleTaggedInLowerCase", [](LevelFile& f) { f.obstacles.push_back(cone(6, 0, "fuck")); },
     "obstacles[0]: tag 'fuck' is read by no rule"},
    {"ObstacleTaggedByItsKind", [](LevelFile& f) { f.obstacles.push_back(cone(6, 0, "Obstacle")); },
     "obstacles[0]: tag 'Obstacle' is read by no rule"},
    {"SpecialTaggedByItsKind",
     [](LevelFile& f) { f.special.push_back(barrier("Gate", level::SpecialCollider::Solid)); },
     "special[0] 'Barrier': tag 'Gate' is read by no rule"},
    {"HitTagOnATrigger", [](LevelFile& f) { f.special.push_back(barrier("Fuck", level::SpecialCollider::Trigger)); },
     "special[0] 'Barrier': tag 'Fuck' costs the attempt only on a solid object"},
    {"FinishTagOnASolid", [](LevelFile& f) { f.special.push_back(barrier("Finish", level::SpecialCollider::Solid)); },
     "special[0] 'Barrier': tag 'Finish' ends the level only on a trigger"},
    {"FinishTriggerInAParkingLevel",
     [](LevelFile& f) { f.special.push_back(barrier("Finish", level::SpecialCollider::Trigger)); },
     "special[0] 'Barrier': tag 'Finish' ends a parking level as soon as the car enters it"},
    {"CheckpointTagOnASpecial",
     [](LevelFile& f) { f.special.push_back(barrier("point", level::SpecialCollider::Trigger)); },
     "special[0] 'Barrier': tag 'point' makes it a checkpoint outside the chain"},
    {"Level21WithOneSpecial",
     [](LevelFile& f) {
       f.level = 21;
       f.special.push_back(barrier("", level::SpecialCollider::Solid));
     },
     "special: level 21's start-up hides its first 2 special objects, but it has 1"},
    {"WaypointOffTheGround",
     [](LevelFile& f) {
       // The lot ends at x = 10, so (12, 5) is off it. The legs to and from that point leave the
       // ground as well, yet the waypoint alone is to be reported. Coming back to (0, 8) keeps the
       // last leg heading north into the bay.
       f.route = {{0, -20}, {0, 0}, {12, 5}, {0, 8}, {0, 20}};
       f.checkpoints.clear();
     },
     "route[2]: (12.00, 5.00) is over no ground box"},
    {"LegAcrossAGap",  // both ends on ground, the middle over nothing
     [](LevelFile& f) {
       // The boxes cover z = -30 to 0 and 10 to 30. The message names the point 1 cm past the edge
       // at z = 0, not the middle of the gap.
       f.ground = {{{0, -0.25f, -15}, {20, 0.5f, 30}, {0, 0, 0}, {}}, {{0, -0.25f, 20}, {20, 0.5f, 20}, {0, 0, 0}, {}}};
       f.checkpoints.clear();
     },
     "route[0] to route[1]: leaves the ground at (0.00, 0.01)"},
    {"LegAcrossAGapNarrowerThanAStep",  // 20 cm: found wherever it falls along the leg
     [](LevelFile& f) {
       // The second box begins at 15.2 - 15 = 0.2, which leaves a gap from z = 0 to 0.2.
       f.ground = {{{0, -0.25f, -15}, {20, 0.5f, 30}, {0, 0, 0}, {}},
                   {{0, -0.25f, 15.2f}, {20, 0.5f, 30}, {0, 0, 0}, {}}};
       f.checkpoints.clear();
     },
     "route[0] to route[1]: leaves the ground at (0.00, 0.01)"},
    {"RouteBeginsFarFromTheStart", [](LevelFile& f) { f.route[0].x = 3.5f; }, "route[0]: begins 3.50 m from the start"},
};

INSTANTIATE_TEST_SUITE_P(EachCheck, LevelCheckFault, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<Fault>& caseInfo) {
                           // The name becomes part of the test's name, so entries of the table
                           // need unique names made of letters and digits.
                           return std::string(caseInfo.param.name);
                         });

struct Sound {
  const char* name;
  std::function<void(LevelFile&)> make;
};

void PrintTo(const Sound& s, std::ostream* os) { *os << s.name; }

class LevelCheckSound : public testing::TestWithParam<Sound> {};

TEST_P(LevelCheckSound, HasNoProblem) {
  LevelFile f = smallLot();
  GetParam().make(f);
  EXPECT_THAT(level::checkLevel(f, kPickup), IsEmpty());
}

const Sound kSound[] = {
    {"AsMade", [](LevelFile&) {}},
    {"ConesBesideTheCar",
     [](LevelFile& f) {
       // The cones begin at 1.3 - 0.2 = 1.1 to either side, 7.5 cm clear of the pickup at 1.025.
       f.obstacles = {cone(1.3f, -20), cone(-1.3f, -20)};
     }},
    {"BeamOverTheStart",  // above the tallest car's roof
     [](LevelFile& f) {
       // The underside of the beam is at 2.5 - 0.2 = 2.3 m and the pickup is 1.9 m tall, so
       // overlap has to be judged in height as well as on the plan.
       f.obstacles.push_back({engine::MeshShape::Box, {0, 2.5f, -20}, {8, 0.4f, 0.4f}, {0, 0, 0}, {}, ""});
     }},
    {"UnfeltSceneryOverTheStart",  // only seen: the car drives through it
     [](LevelFile& f) {
       f.scenery.push_back({"Shed", engine::MeshShape::Box, {1, 1.5f, -20}, {3, 3, 3}, {0, 0, 0}, {}, 0, false});
     }},
    {"BarrierBesideTheStart",  // its felt half-thickness just clear of the pickup's side
     [](LevelFile& f) {
       f.barriers.push_back({level::BarrierKind::Fence, {1.15f, -30}, {1.15f, -10}, 0, 1.8f});
     }},
    {"SeamBetweenGroundBoxes",
     [](LevelFile& f) {
       // The two boxes share the edge at z = 0 exactly, and a shared edge must not count as a gap.
       f.ground = {{{0, -0.25f, -15}, {20, 0.5f, 30}, {0, 0, 0}, {}}, {{0, -0.25f, 15}, {20, 0.5f, 30}, {0, 0, 0}, {}}};
     }},
    {"RampGroundTurnedUnderTheRoute",
     [](LevelFile& f) {
       // Tipped by 3 degrees, the 60 m lot still covers about 59.9 m on the plan, so the route
       // from z = -20 to 20 stays over it.
       f.ground[0].rotation = {3, 0, 0};
     }},
    {"Level21HidesWhatStandsOnTheStart",
     [](LevelFile& f) {
       f.level = 21;
       // The first box stands right on the start, which would be an overlap in another level.
       // Level 21 hides its first two specials at start-up, so neither counts there.
       f.special = {barrier("", level::SpecialCollider::Solid, {0, 0.5f, -20}),
                    barrier("Fuck", level::SpecialCollider::Solid)};
       // The helper names every special Barrier, so the second gets a name of its own, as the file
       // format demands.
       f.special[1].name = "Gate";
     }},
    {"AllowedTags",
     [](LevelFile& f) {
       f.obstacles = {cone(6, 0), cone(-6, 0, "")};
       f.special = {barrier("Fuck", level::SpecialCollider::Solid), barrier("", level::SpecialCollider::None)};
       f.special[1].name = "Sign";
     }},
    {"FarWaypointOnAVastGround",  // a leg of 800,000 km is judged as quickly as one of 8 m
     [](LevelFile& f) {
       f.ground[0].size.z = 2e9f;
       // The route goes out 8e8 m and backs all the way into the bay. Sampled every centimetre,
       // the first leg alone would take 8e10 samples, so the check cannot walk it in fixed steps.
       f.route = {{0, -20}, {0, 8e8f}, {0, 20, level::Drive::Reverse}};
     }},
    {"FinishLevelThroughItsFinish",
     [](LevelFile& f) {
       f.kind = level::LevelKind::Finish;
       // A level of this kind ends at its finish, so the bay goes and the crossing at z = 14.5,
       // past the checkpoint, takes its place.
       f.zone.reset();
       f.finish = level::Volume{{0, 1, 15}, {0, 0, 0}, {6, 2, 1}};
     }},
};

INSTANTIATE_TEST_SUITE_P(Variants, LevelCheckSound, testing::ValuesIn(kSound),
                         [](const testing::TestParamInfo<Sound>& caseInfo) {
                           return std::string(caseInfo.param.name);
                         });

TEST(LevelCheckFinish, ARouteThatMissesTheFinishOrReachesItEarlyIsNamed) {
  LevelFile f = smallLot();
  f.kind = level::LevelKind::Finish;
  f.zone.reset();
  // Centred on x = 5 and 6 m wide, the finish spans x = 2 to 8, while the route runs along x = 0.
  f.finish = level::Volume{{5, 1, 15}, {0, 0, 0}, {6, 2, 1}};
  EXPECT_THAT(level::checkLevel(f, kPickup), ElementsAre("level03.json: finish: the route never crosses it"));

  // The near face is now at z = -5.5, which is 14.5 m from the start and so ahead of the
  // checkpoint.
  f.finish->position = {0, 1, -5};  // before the checkpoint at z = 0
  EXPECT_THAT(level::checkLevel(f, kPickup),
              ElementsAre(
                  HasSubstr("finish: the route crosses it 14.50 m along, before checkpoints[0] (19.50 m along)")));

  f.finish->rotation = {0, 90, 0};  // turned a quarter: it lies along the route from z = 12
  f.finish->position = {0, 1, 15};
  EXPECT_THAT(level::checkLevel(f, kPickup), IsEmpty());
}

TEST(LevelCheckCar, OneThatMeasuresNothingIsAProgrammersError) {
  // A car's size comes from the calling code and not from a level file, so a width of 0 throws
  // instead of joining the list of problems.
  EXPECT_THROW(level::checkLevel(smallLot(), {0, 5.5f, 1.9f}), engine::ProgrammerError);
}

TEST(LevelCheckMeasures, RouteLengthAndReversalsCountEachLegAndEachChangeOfDirection) {
  using level::Drive;
  const std::vector<level::Waypoint> route = {
      {0, 0, Drive::Forward}, {0, 10, Drive::Forward}, {3, 14, Drive::Forward}, {3, 9, Drive::Reverse}, {3, 20}};
  // The third leg goes 3 m across and 4 m on, so it is 5 m long. The last waypoint gives no
  // direction and counts as forward, which makes the second of the two changes.
  EXPECT_FLOAT_EQ(level::routeLength(route), 10 + 5 + 5 + 11);
  EXPECT_EQ(level::routeReversals(route), 2);
  // Backing away from the start is a change from the way the car stands.
  EXPECT_EQ(level::routeReversals({{0, 0, Drive::Forward}, {0, -5, Drive::Reverse}, {0, -9, Drive::Reverse}}), 1);
  // The first waypoint's direction is how it is reached, which it is not.
  EXPECT_EQ(level::routeReversals({{0, 0, Drive::Reverse}, {0, 5, Drive::Forward}}), 0);
}

TEST(LevelCheckMeasures, TightestClearanceIsTheGapBetweenTheWidenedRouteAndTheNearestSolid) {
  LevelFile f = smallLot();
  f.obstacles = {
      cone(4, 0),                                                                            // 3.8 m from the line
      {engine::MeshShape::Box, {-3, 1, 5}, {1, 2, 1}, {0, 0, 0}, {}, ""},                    // a wall, 2.5 m
      {engine::MeshShape::Box, {0, 1, 30}, {1, 2, 1}, {0, 0, 0}, {}, level::kObstacleTag}};  // past the end: 9.5 m
  f.special = {barrier("", level::SpecialCollider::Solid, {2.6f, 0.5f, -10})};               // 1.6 m
  // The second argument is half the car's width. Clearance is the distance from the route's line
  // to the solid less that half, so the barrier at 1.6 m leaves 0.575 m.
  auto c = level::tightestClearance(f, 1.025f);
  ASSERT_TRUE(c);
  EXPECT_NEAR(c->metres, 1.6f - 1.025f, 1e-4f);
  EXPECT_EQ(c->what, "special[0] 'Barrier' boxes[0]");

  f.special[0].collider = level::SpecialCollider::None;  // only seen: the wall is the nearest now
  c = level::tightestClearance(f, 1.025f);
  ASSERT_TRUE(c);
  EXPECT_NEAR(c->metres, 2.5f - 1.025f, 1e-4f);
  EXPECT_EQ(c->what, "obstacles[1]");

  // The cone covers x = -0.1 to 0.3 and so the line itself. The distance stops at 0 and does not
  // go negative with depth, which makes the result exactly minus the half width.
  f.obstacles.push_back(cone(0.1f, 10));  // on the line: the band overlaps it
  c = level::tightestClearance(f, 1.025f);
  ASSERT_TRUE(c);
  EXPECT_FLOAT_EQ(c->metres, -1.025f);
  EXPECT_EQ(c->what, "obstacles[3]");

  f.obstacles.clear();
  f.special.clear();
  // With no solid left there is nothing to measure to, and the result is empty, not a large
  // number. The ground does not count as a solid.
  EXPECT_FALSE(level::tightestClearance(f, 1.025f));
}

}  // namespace
