// Level files at the edge: the practice level reads as designed, and every
// kind of spoiled document is refused with a message naming file and field.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/Assets.h"
#include "level/LevelFile.h"

namespace {

using Json = nlohmann::json;
using level::LevelFile;
using testing::HasSubstr;
using testing::StartsWith;

// Pins the shape of the practice level mostly by bounds, so props and cones can be moved without
// touching this test as long as the run stays wide, straight and northward. The bay's width and
// length are exact, and the test that builds this level expects the same figures.
TEST(LevelFile, ThePracticeLevelIsAWideStraightRunIntoABay) {
  std::string error;
  const std::optional<LevelFile> f = level::loadLevelFile(engine::assetPath("levels/level01.json"), 1, error);
  ASSERT_TRUE(f) << error;
  // A successful load leaves the message empty, so callers can show it without looking at the
  // result first.
  EXPECT_EQ(error, "");
  EXPECT_EQ(f->level, 1);
  EXPECT_FALSE(f->name.empty());
  EXPECT_EQ(f->kind, level::LevelKind::Parking);
  ASSERT_TRUE(f->zone);
  EXPECT_FALSE(f->finish);

  EXPECT_EQ(f->start.rotation, engine::Vec3(0, 0, 0)) << "the car starts facing +Z, north";
  ASSERT_FALSE(f->ground.empty());
  const level::Box& lot = f->ground[0];
  EXPECT_GE(lot.size.x, 35);
  EXPECT_GE(lot.size.z, 55);
  // A box is placed by its centre, so its surface is half its height further up. The start has to
  // lie within 1 cm of that.
  EXPECT_NEAR(lot.position.y + lot.size.y / 2, f->start.position.y, 0.01f) << "the car starts on the asphalt";
  // More than a quarter of the length south of the centre: for a 60 m lot centred on 0, that means
  // a start below z = -15.
  EXPECT_LT(f->start.position.z, lot.position.z - lot.size.z / 4) << "the start is at the south end";

  EXPECT_EQ(f->zone->size.x, 3);
  EXPECT_EQ(f->zone->size.z, 6.2f);
  EXPECT_NEAR(f->zone->position.x, f->start.position.x, 0.5f) << "the bay is straight ahead";
  EXPECT_NEAR(f->zone->position.z - f->start.position.z, 35, 3);

  ASSERT_EQ(f->checkpoints.size(), 3u);
  // Holds the z of the last point passed, beginning with the start. The first checkpoint must
  // therefore lie north of the car, and two at the same z would fail.
  float z = f->start.position.z;
  for (const level::Checkpoint& cp : f->checkpoints) {
    EXPECT_GT(cp.position.z, z) << "each checkpoint lies further north";
    EXPECT_LT(cp.position.z, f->zone->position.z);
    z = cp.position.z;
  }

  // An empty list would skip the loop and prove nothing about the cones, so the test stops here
  // instead.
  ASSERT_FALSE(f->obstacles.empty());
  for (const level::Obstacle& ob : f->obstacles) {
    EXPECT_EQ(ob.shape, engine::MeshShape::Cone);
    EXPECT_EQ(ob.tag, "Fuck");
    // Measured from the centre of the cone to the line the car starts on, to either side.
    EXPECT_GT(std::fabs(ob.position.x - f->start.position.x), 2.5f) << "the cones line the lane, not block it";
  }
  EXPECT_FALSE(f->kerbs.empty());
  EXPECT_FALSE(f->scenery.empty());

  // Stops on a shorter route, since front() and back() need an entry and a single one would have
  // to match both the start and the bay.
  ASSERT_GE(f->route.size(), 2u);
  EXPECT_NEAR(f->route.front().x, f->start.position.x, 0.01f);
  EXPECT_NEAR(f->route.front().z, f->start.position.z, 0.01f);
  EXPECT_NEAR(f->route.back().x, f->zone->position.x, 0.01f);
  EXPECT_NEAR(f->route.back().z, f->zone->position.z, 0.01f);
  for (const level::Waypoint& w : f->route) EXPECT_EQ(w.drive, level::Drive::Forward);
}

// A small level with one of everything, for the spoiled-document table.
Json smallLevel() {
  // Some fields are left out, and the test of the defaults reads them back: the kerb has no
  // colour, the second obstacle no shape or tag, the first waypoint no direction and several boxes
  // no rotation. Entries of the tables below address this document by index, so adding or
  // reordering list entries here changes what they edit.
  return Json::parse(R"({
    "level": 3, "name": "Test Yard", "kind": "parking",
    "start": {"position": [0, 0, -10], "rotation": [0, 90, 0]},
    "ground": [{"position": [0, -0.25, 0], "size": [20, 0.5, 30], "colour": "#404040"}],
    "kerbs": [{"position": [9.5, 0.075, 0], "size": [0.5, 0.15, 30]}],
    "obstacles": [
      {"shape": "cone", "position": [2, 0.35, 0], "size": [0.4, 0.7, 0.4], "tag": "Fuck"},
      {"position": [-2, 0.5, 0], "size": [1, 1, 1], "rotation": [0, 45, 0], "colour": "#3366ff"}
    ],
    "checkpoints": [{"position": [0, 1, -5], "size": [6, 2, 1]}, {"position": [0, 1, 0], "size": [6, 2, 1]}],
    "zone": {"position": [0, 1, 8], "size": [3, 2, 5.5]},
    "special": [{"name": "Gate", "tag": "Fuck", "collider": "trigger", "boxes": [{"position": [0, 1, 4], "size": [4, 2, 0.2]}]}],
    "scenery": [{"shape": "cylinder", "position": [8, 2.5, 0], "size": [0.2, 5, 0.2], "spin": 30}],
    "route": [{"position": [0, -10]}, {"position": [0, 8], "direction": "reverse"}]
  })");
}

// Goes through text, so each case passes the real JSON reader and not just the field checks. The
// file name and the number 3 are fixed, and they match the level number in the small document.
std::optional<LevelFile> parse(const Json& doc, std::string& error) {
  return level::parseLevelFile(doc.dump(), "level03.json", 3, error);
}

TEST(LevelFile, ASmallLevelReadsEveryFieldAndFillsTheDefaults) {
  std::string error;
  const std::optional<LevelFile> f = parse(smallLevel(), error);
  ASSERT_TRUE(f) << error;
  EXPECT_EQ(f->name, "Test Yard");
  EXPECT_EQ(f->start.rotation, engine::Vec3(0, 90, 0));
  // Two hex digits make one channel, so "#404040" gives 0x40 for each of red, green and blue.
  EXPECT_EQ(f->ground[0].colour, engine::Color::bytes(0x40, 0x40, 0x40));
  EXPECT_EQ(f->ground[0].rotation, engine::Vec3(0, 0, 0)) << "rotation may be left out";
  // The exact kerb colour is left open. It just may not be the same as the ground's, or the kerbs
  // would be lost against it.
  EXPECT_NE(f->kerbs[0].colour, f->ground[0].colour) << "kerbs without a colour get the kerb colour";
  ASSERT_EQ(f->obstacles.size(), 2u);
  EXPECT_EQ(f->obstacles[0].shape, engine::MeshShape::Cone);
  EXPECT_EQ(f->obstacles[0].tag, "Fuck");
  EXPECT_EQ(f->obstacles[1].shape, engine::MeshShape::Box) << "an obstacle without a shape is a box";
  EXPECT_EQ(f->obstacles[1].tag, "") << "untagged: scenery the car may touch";
  EXPECT_EQ(f->obstacles[1].rotation, engine::Vec3(0, 45, 0));
  EXPECT_EQ(f->obstacles[1].colour, engine::Color::bytes(0x33, 0x66, 0xff));
  ASSERT_EQ(f->checkpoints.size(), 2u);
  EXPECT_EQ(f->checkpoints[1].position, engine::Vec3(0, 1, 0));
  ASSERT_TRUE(f->zone);
  EXPECT_EQ(f->zone->rotation, engine::Vec3(0, 0, 0));
  EXPECT_EQ(f->zone->size, engine::Vec3(3, 2, 5.5f));
  ASSERT_EQ(f->special.size(), 1u);
  EXPECT_EQ(f->special[0].name, "Gate");
  EXPECT_EQ(f->special[0].collider, level::SpecialCollider::Trigger);
  EXPECT_EQ(f->special[0].boxes.size(), 1u);
  ASSERT_EQ(f->scenery.size(), 1u);
  EXPECT_EQ(f->scenery[0].shape, engine::MeshShape::Cylinder);
  EXPECT_EQ(f->scenery[0].spin, 30);
  ASSERT_EQ(f->route.size(), 2u);
  EXPECT_EQ(f->route[0].drive, level::Drive::Forward) << "a waypoint without a direction is driven forward";
  EXPECT_EQ(f->route[1].drive, level::Drive::Reverse);
  // A waypoint's position has two numbers, and the second is z, not a height.
  EXPECT_EQ(f->route[1].z, 8);
}

struct Variant {
  const char* what;
  // Edits the parsed document before it is written out as text again, so a change can alter types
  // and structure but the result is still valid JSON.
  std::function<void(Json&)> change;
  const char* message;  // the refusal after "level03.json: "; empty: accepted
};

// Without this GoogleTest would print the struct as raw bytes in a failure.
void PrintTo(const Variant& v, std::ostream* os) { *os << v.what; }

class LevelFileVariants : public testing::TestWithParam<Variant> {};

TEST_P(LevelFileVariants, AreAcceptedOrRefusedNamingTheField) {
  // Each case gets a fresh copy, so a change made for one does not reach the next.
  Json doc = smallLevel();
  GetParam().change(doc);
  std::string error;
  const std::optional<LevelFile> f = parse(doc, error);
  const std::string expected = GetParam().message;
  // An accepted document must also leave the message empty, so a warning beside a good result
  // would fail here.
  if (expected.empty()) {
    EXPECT_TRUE(f) << error;
    EXPECT_EQ(error, "");
  } else {
    EXPECT_FALSE(f);
    // A prefix is enough: the message may go on after the part in the table, as "'finish' is
    // given" shows, which stops before the rest.
    EXPECT_THAT(error, StartsWith("level03.json: " + expected));
  }
}

// The changes that use this run inside the test bodies, after all constants of the file are set
// up, so its place before the table does not matter to them.
const Json kFinish = Json::parse(R"({"position": [0, 2, 8], "size": [6, 4, 1]})");

// Most entries change one thing in a document that is otherwise good, so the first refusal can
// only be about that. Where one change would bring another with it, such as the kind and the
// volume where the level ends, the entry makes both.
INSTANTIATE_TEST_SUITE_P(
    LevelFile, LevelFileVariants,
    testing::Values(
        // The file as a whole.
        Variant{"not an object", [](Json& d) { d = Json::array(); }, "the file must be an object"},
        Variant{"an unknown field", [](Json& d) { d["checkpoint"] = Json::array(); }, "unknown field 'checkpoint'"},
        Variant{"no level", [](Json& d) { d.erase("level"); }, "'level' is missing"},
        Variant{"the level as text", [](Json& d) { d["level"] = "3"; }, "'level' must be a whole number"},
        Variant{"another level's number", [](Json& d) { d["level"] = 4; },
                "'level' is 4, but this is the file of level 3"},
        Variant{"no name", [](Json& d) { d.erase("name"); }, "'name' is missing"},
        Variant{"an empty name", [](Json& d) { d["name"] = ""; }, "'name' must be a non-empty string"},
        Variant{"an unknown kind", [](Json& d) { d["kind"] = "Parking"; },
                "'kind' is \"Parking\", not parking or finish"},
        // Where the level ends.
        Variant{"parking without its zone", [](Json& d) { d.erase("zone"); }, "'zone' is missing"},
        Variant{"parking with a finish too", [](Json& d) { d["finish"] = kFinish; }, "'finish' is given"},
        Variant{"finish without its finish",
                [](Json& d) {
                  // The zone has to go along with the kind, or the level would have one fault
                  // more: a zone that a finish level may not have.
                  d["kind"] = "finish";
                  d.erase("zone");
                },
                "'finish' is missing"},
        Variant{"finish with a zone too",
                [](Json& d) {
                  // Here the zone of the small level stays in. The finish is added so that the
                  // zone is the one thing wrong.
                  d["kind"] = "finish";
                  d["finish"] = kFinish;
                },
                "'zone' is given"},
        Variant{"finish with its finish",
                [](Json& d) {
                  // The same steps as in the entry above, and with the zone removed as well the
                  // document is accepted. This shows that the refusals around it are not about the
                  // kind itself.
                  d["kind"] = "finish";
                  d["finish"] = kFinish;
                  d.erase("zone");
                },
                ""},
        Variant{"a zone without a size", [](Json& d) { d["zone"].erase("size"); }, "zone: 'size' is missing"},
        Variant{"a zone of zero width", [](Json& d) { d["zone"]["size"][0] = 0; },
                "zone: 'size' must be [x, y, z] with each above 0"},
        // Vectors and numbers.
        Variant{"a start without a position", [](Json& d) { d["start"].erase("position"); },
                "start: 'position' is missing"},
        Variant{"a start position of two numbers",
                [](Json& d) {
                  // A braced list of numbers becomes a JSON array, so this is [0, -10]. That would
                  // be a good position for a waypoint, but the start needs a height too.
                  d["start"]["position"] = {0, -10};
                },
                "start: 'position' must be [x, y, z] of finite numbers"},
        Variant{"a position with text in it", [](Json& d) { d["ground"][0]["position"][1] = "low"; },
                "ground[0]: 'position' must be [x, y, z] of finite numbers"},
        Variant{"a number beyond any float", [](Json& d) { d["kerbs"][0]["position"][2] = 1e39; },
                "kerbs[0]: 'position' must be [x, y, z] of finite numbers"},
        Variant{"an obstacle of zero size", [](Json& d) { d["obstacles"][1]["size"][1] = 0; },
                "obstacles[1]: 'size' must be [x, y, z] with each above 0"},
        Variant{"ground of negative size", [](Json& d) { d["ground"][0]["size"][2] = -30; },
                "ground[0]: 'size' must be [x, y, z] with each above 0"},
        Variant{"a rotation of the wrong length", [](Json& d) { d["obstacles"][1]["rotation"] = {45}; },
                "obstacles[1]: 'rotation' must be [x, y, z]"},
        Variant{"a colour without its hash", [](Json& d) { d["ground"][0]["colour"] = "404040"; },
                "ground[0]: 'colour' is \"404040\", not a colour like"},
        Variant{"a colour as a list",
                [](Json& d) {
                  // The message quotes the refused value as compact JSON, whatever its type, so
                  // the list shows up as [1,1,1].
                  d["kerbs"][0]["colour"] = {1, 1, 1};
                },
                "kerbs[0]: 'colour' is [1,1,1], not a colour like"},
        // Lists and their entries.
        Variant{"no ground", [](Json& d) { d["ground"] = Json::array(); }, "'ground' must list at least one box"},
        Variant{"obstacles not a list", [](Json& d) { d["obstacles"] = Json::object(); }, "'obstacles' must be a list"},
        Variant{"an obstacle that is a number", [](Json& d) { d["obstacles"][0] = 7; },
                "obstacles[0] must be an object"},
        Variant{"a misspelt obstacle field",
                [](Json& d) {
                  // The right field stays in beside the misspelt one, so nothing is missing and
                  // the unknown name alone causes the refusal.
                  d["obstacles"][0]["positon"] = {0, 0, 0};
                },
                "obstacles[0]: unknown field 'positon'"},
        Variant{"an obstacle of an unknown shape", [](Json& d) { d["obstacles"][0]["shape"] = "sphere"; },
                "obstacles[0]: 'shape' is \"sphere\", not one of box, cylinder, cone"},
        Variant{"a tag that is not text", [](Json& d) { d["obstacles"][0]["tag"] = true; },
                "obstacles[0]: 'tag' must be a string"},
        Variant{"no checkpoints", [](Json& d) { d.erase("checkpoints"); }, "'checkpoints' is missing"},
        Variant{"an empty checkpoint list", [](Json& d) { d["checkpoints"] = Json::array(); },
                "'checkpoints' must list at least one checkpoint"},
        Variant{"a checkpoint without a size", [](Json& d) { d["checkpoints"][1].erase("size"); },
                "checkpoints[1]: 'size' is missing"},
        Variant{"a special object without a name", [](Json& d) { d["special"][0].erase("name"); },
                "special[0]: 'name' is missing"},
        Variant{"a special object without boxes", [](Json& d) { d["special"][0]["boxes"] = Json::array(); },
                "special[0] (Gate): 'boxes' must list at least one box"},
        Variant{"a special object's spoiled box",
                [](Json& d) {
                  // A zero in the middle is enough, since all three sizes must be above 0. The
                  // message gives the path through both lists, because a special has boxes of its
                  // own.
                  d["special"][0]["boxes"][0]["size"] = {4, 0, 1};
                },
                "special[0].boxes[0]: 'size' must be [x, y, z] with each above 0"},
        Variant{"a special object of an unknown collider", [](Json& d) { d["special"][0]["collider"] = "soft"; },
                "special[0] (Gate): 'collider' is \"soft\", not one of solid, trigger, none"},
        Variant{"two special objects of one name", [](Json& d) { d["special"].push_back(d["special"][0]); },
                "special[1]: 'name' \"Gate\" is also the name of special[0]"},
        Variant{"scenery without a shape", [](Json& d) { d["scenery"][0].erase("shape"); },
                "scenery[0]: 'shape' is missing"},
        Variant{"a spin as text", [](Json& d) { d["scenery"][0]["spin"] = "fast"; },
                "scenery[0]: 'spin' must be a finite number"},
        // The route.
        Variant{"no route", [](Json& d) { d.erase("route"); }, "'route' is missing"},
        Variant{"a route of one waypoint", [](Json& d) { d["route"] = Json::array({d["route"][0]}); },
                "'route' has 1 waypoint(s); it needs at least 2"},
        Variant{"a route that begins away from the start",
                [](Json& d) {
                  // The start is at z = -10 and the pair is [x, z], so a first waypoint at z = -5
                  // is 5 m away.
                  d["route"][0]["position"] = {0, -5};
                },
                "route[0]: 'position' is 5.0 m from the start; the route must begin within 3.0 m of it"},
        Variant{"a route that begins just within reach",
                [](Json& d) {
                  // 2.9 m to the side of the start and so within the 3.0 m allowed. Together with
                  // the entry before it this brackets the limit.
                  d["route"][0]["position"] = {2.9, -10};
                },
                ""},
        Variant{"a waypoint with a height",
                [](Json& d) {
                  // Three numbers would be right for a box. Reading just the first two would take
                  // the height for z, so the length of the list is checked.
                  d["route"][1]["position"] = {0, 0, 8};
                },
                "route[1]: 'position' must be [x, z] of finite numbers"},
        Variant{"a waypoint driven sideways", [](Json& d) { d["route"][1]["direction"] = "sideways"; },
                "route[1]: 'direction' is \"sideways\", not forward or reverse"},
        // What may be left out.
        Variant{"no obstacles, kerbs, special objects or scenery",
                [](Json& d) {
                  // All four lists go at once, and the level still loads: nothing but ground,
                  // checkpoints, a place to end and a route is left in it.
                  for (const char* k : {"obstacles", "kerbs", "special", "scenery"}) d.erase(k);
                },
                ""}),
    [](const testing::TestParamInfo<Variant>& caseInfo) {
      std::string name;
      // GoogleTest takes only letters, digits and underscores in a case name, so the rest is
      // dropped: "no level" becomes "nolevel". Two descriptions that differ only in spaces or
      // punctuation would end up with the same name. The cast is needed because isalnum is
      // undefined for negative char values.
      for (const char* c = caseInfo.param.what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      return name;
    });

// Every bound of the format, just inside (accepted) and just outside (refused
// with the file, the entry, the field and the bound named).
struct Bound {
  const char* what;
  std::function<void(Json&)> change;
  // A std::string and not a plain pointer, because some expected messages are put together from
  // repeated characters.
  std::string message;  // the refusal after "level03.json: "; empty: accepted
};

void PrintTo(const Bound& b, std::ostream* os) { *os << b.what; }

class LevelFileBounds : public testing::TestWithParam<Bound> {};

TEST_P(LevelFileBounds, AdmitTheEdgeAndRefuseBeyondIt) {
  Json doc = smallLevel();
  GetParam().change(doc);
  std::string error;
  const std::optional<LevelFile> f = parse(doc, error);
  const std::string& expected = GetParam().message;
  if (expected.empty()) {
    EXPECT_TRUE(f) << error;
  } else {
    EXPECT_FALSE(f);
    // The whole message is compared, unlike in the table before, so the wording of the bound and
    // its unit are fixed as well.
    EXPECT_EQ(error, "level03.json: " + expected);
  }
}

// A wall from its two ends, each an [x, z] pair. Base and height are left out, so they take their
// defaults unless a case sets them afterwards.
Json wall(std::array<double, 2> from, std::array<double, 2> to) {
  return {{"kind", "wall"}, {"from", from}, {"to", to}};
}

// `n` copies of the list's first entry.
void fill(Json& doc, const char* list, std::size_t n) {
  // The entry has to be copied first, since the next line throws the list away. The copies are
  // identical, names included: 17 specials all called Gate are still refused for their number, so
  // the count is judged before the names.
  const Json first = doc[list][0];
  doc[list] = Json::array();
  for (std::size_t i = 0; i < n; ++i) doc[list].push_back(first);
}

// Where a bound has an entry on its edge, that entry is accepted, so such limits are inclusive.
// Numbers in the messages have up to six significant digits, which is why 1e6 reads 1e+06 while
// 1e5 reads 100000. Text is measured in characters, not bytes: 36 plain letters and four accented
// ones make 40 characters but 44 bytes in UTF-8, and still pass.
INSTANTIATE_TEST_SUITE_P(
    LevelFile, LevelFileBounds,
    testing::Values(
        // Positions: 1 km across, from 50 m down to 100 m up.
        Bound{"a kerb at the east edge", [](Json& d) { d["kerbs"][0]["position"][0] = 500; }, ""},
        Bound{"a kerb past the east edge", [](Json& d) { d["kerbs"][0]["position"][0] = 500.5; },
              "kerbs[0]: 'position' x is 500.5, outside -500 to 500 m"},
        Bound{"a checkpoint a thousand kilometres north", [](Json& d) { d["checkpoints"][1]["position"][2] = 1e6; },
              "checkpoints[1]: 'position' z is 1e+06, outside -500 to 500 m"},
        Bound{"ground at the bottom of the pit", [](Json& d) { d["ground"][0]["position"][1] = -50; }, ""},
        Bound{"ground below the pit", [](Json& d) { d["ground"][0]["position"][1] = -50.5; },
              "ground[0]: 'position' y is -50.5, outside -50 to 100 m"},
        Bound{"a prop above the towers", [](Json& d) { d["scenery"][0]["position"][1] = 101; },
              "scenery[0]: 'position' y is 101, outside -50 to 100 m"},
        Bound{"a start out of the level", [](Json& d) { d["start"]["position"][2] = -600; },
              "start: 'position' z is -600, outside -500 to 500 m"},
        Bound{"a waypoint a continent away",
              [](Json& d) {
                // The pair is [x, z], so the second number is reported as z even though it is at
                // index 1.
                d["route"][1]["position"] = {0, 4e6};
              },
              "route[1]: 'position' z is 4e+06, outside -500 to 500 m"},
        Bound{"a waypoint past the west edge",
              [](Json& d) {
                d["route"][1]["position"] = {-501, 8};
              },
              "route[1]: 'position' x is -501, outside -500 to 500 m"},
        // Sizes: a centimetre to a kilometre across, up to 100 m tall.
        Bound{"a ground box a kilometre wide", [](Json& d) { d["ground"][0]["size"][0] = 1000; }, ""},
        Bound{"a finish 16 km wide",
              [](Json& d) {
                // The kind changes and the zone goes so that the document is a proper finish
                // level, and its width is the one thing left to refuse.
                d["kind"] = "finish";
                d.erase("zone");
                d["finish"] = {{"position", {0, 2, 8}}, {"size", {16000, 4, 1}}};
              },
              "finish: 'size' x is 16000, outside 0.01 to 1000 m"},
        Bound{"an obstacle thinner than a centimetre", [](Json& d) { d["obstacles"][1]["size"][2] = 0.005; },
              "obstacles[1]: 'size' z is 0.005, outside 0.01 to 1000 m"},
        Bound{"an obstacle a centimetre thin", [](Json& d) { d["obstacles"][1]["size"][2] = 0.01; }, ""},
        Bound{"a tower 100 m tall", [](Json& d) { d["scenery"][0]["size"][1] = 100; }, ""},
        Bound{"a tower taller", [](Json& d) { d["scenery"][0]["size"][1] = 150; },
              "scenery[0]: 'size' y is 150, outside 0.01 to 100 m"},
        Bound{"a special box too tall", [](Json& d) { d["special"][0]["boxes"][0]["size"][1] = 200; },
              "special[0].boxes[0]: 'size' y is 200, outside 0.01 to 100 m"},
        Bound{"a bay too long", [](Json& d) { d["zone"]["size"][2] = 2000; },
              "zone: 'size' z is 2000, outside 0.01 to 1000 m"},
        // Angles and spin.
        Bound{"a whole turn backwards",
              [](Json& d) {
                // The bound counts in both directions and includes its ends, so a full turn
                // backwards passes as -360.
                d["obstacles"][1]["rotation"] = {0, -360, 0};
              },
              ""},
        Bound{"more than a turn",
              [](Json& d) {
                d["zone"]["rotation"] = {0, 361, 0};
              },
              "zone: 'rotation' y is 361, outside -360 to 360 degrees"},
        Bound{"a start tipped past a turn",
              [](Json& d) {
                d["start"]["rotation"] = {1e5, 0, 0};
              },
              "start: 'rotation' x is 100000, outside -360 to 360 degrees"},
        Bound{"two turns a second", [](Json& d) { d["scenery"][0]["spin"] = -720; }, ""},
        Bound{"a spin faster", [](Json& d) { d["scenery"][0]["spin"] = 721; },
              "scenery[0]: 'spin' is 721, outside -720 to 720 degrees per second"},
        // Counts.
        Bound{"200 checkpoints", [](Json& d) { fill(d, "checkpoints", 200); }, ""},
        Bound{"201 checkpoints", [](Json& d) { fill(d, "checkpoints", 201); },
              "'checkpoints' lists 201 entries; a level holds at most 200"},
        Bound{"3000 obstacles", [](Json& d) { fill(d, "obstacles", 3000); }, ""},
        Bound{"3001 obstacles", [](Json& d) { fill(d, "obstacles", 3001); },
              "'obstacles' lists 3001 entries; a level holds at most 3000"},
        Bound{"too many ground boxes", [](Json& d) { fill(d, "ground", 501); },
              "'ground' lists 501 entries; a level holds at most 500"},
        Bound{"too many kerbs", [](Json& d) { fill(d, "kerbs", 1001); },
              "'kerbs' lists 1001 entries; a level holds at most 1000"},
        Bound{"too many props", [](Json& d) { fill(d, "scenery", 3001); },
              "'scenery' lists 3001 entries; a level holds at most 3000"},
        Bound{"too many waypoints", [](Json& d) { fill(d, "route", 2001); },
              "'route' lists 2001 entries; a level holds at most 2000"},
        Bound{"too many special objects", [](Json& d) { fill(d, "special", 17); },
              "'special' lists 17 entries; a level holds at most 16"},
        Bound{"a special object of too many boxes",
              [](Json& d) {
                // The list starts with one box, so 64 more make 65, one above the limit. The box
                // is copied from the list itself, which keeps every entry well formed.
                Json& boxes = d["special"][0]["boxes"];
                for (int i = 0; i < 64; ++i) boxes.push_back(boxes[0]);
              },
              "special[0]: 'boxes' lists 65 entries; a level holds at most 64"},
        // Barriers: ends within the level, a base as any height, a height as any size, and so much of them.
        Bound{"a barrier past the east edge",
              [](Json& d) {
                // The near end is inside the level and the far end 1 m outside, so both ends have
                // to be checked. The next case has the bad end first.
                d["barriers"] = {wall({0, 0}, {501, 0})};
              },
              "barriers[0]: 'to' x is 501, outside -500 to 500 m"},
        Bound{"a barrier from a continent away",
              [](Json& d) {
                d["barriers"] = {wall({0, -1e7}, {0, 0})};
              },
              "barriers[0]: 'from' z is -1e+07, outside -500 to 500 m"},
        Bound{"a barrier above the towers",
              [](Json& d) {
                d["barriers"] = {wall({0, 0}, {5, 0})};
                // The base follows the same range as the height of any position, from -50 to 100
                // m, though it is a single number and not a vector.
                d["barriers"][0]["base"] = 101;
              },
              "barriers[0]: 'base' is 101, outside -50 to 100 m"},
        Bound{"a barrier taller than any tower",
              [](Json& d) {
                d["barriers"] = {wall({0, 0}, {5, 0})};
                // The height follows the range for vertical sizes, so zero is refused too: the
                // lower end is 1 cm.
                d["barriers"][0]["height"] = 150;
              },
              "barriers[0]: 'height' is 150, outside 0.01 to 100 m"},
        Bound{"5000 m of barriers",
              [](Json& d) {
                // Ten walls of 500 m make exactly 5000 m, which still passes. The document has no
                // barriers at first, and push_back turns the missing value into a list.
                // Multiplying by 10.0 gives a double, as a braced list of doubles does not accept
                // a running int.
                for (int i = 0; i < 10; ++i) d["barriers"].push_back(wall({-250, i * 10.0}, {250, i * 10.0}));
              },
              ""},
        Bound{"6000 m of barriers",
              [](Json& d) {
                // Two more walls of the same length make 12 x 500 = 6000 m. Twelve entries are far
                // below the limit on their number, so the length alone is refused.
                for (int i = 0; i < 12; ++i) d["barriers"].push_back(wall({-250, i * 10.0}, {250, i * 10.0}));
              },
              "'barriers' run 6000 m in all; a level's barriers run at most 5000 m"},
        Bound{"501 barriers",
              [](Json& d) {
                // These walls are 1 m long, 501 m in all, so the limit on length is not reached
                // and the count is what is refused. The last one stands at z = 500, still inside
                // the level.
                for (int i = 0; i < 501; ++i) d["barriers"].push_back(wall({0, i * 1.0}, {1, i * 1.0}));
              },
              "'barriers' lists 501 entries; a level holds at most 500"},
        Bound{"a felt flag of a long text", [](Json& d) { d["scenery"][0]["felt"] = std::string(100, 'y'); },
              "scenery[0]: 'felt' is \"" + std::string(40, 'y') + "...\", not true or false"},
        // Names and tags.
        Bound{"a name of 40 characters, some not ASCII",
              [](Json& d) { d["name"] = std::string(36, 'a') + "\u00e9\u00e9\u00e9\u00e9"; }, ""},
        Bound{"a name of 41 characters", [](Json& d) { d["name"] = std::string(41, 'a'); },
              "'name' \"" + std::string(40, 'a') + "...\" is longer than 40 characters"},
        Bound{"a prop's name with a line break", [](Json& d) { d["scenery"][0]["name"] = "Lamp\n1"; },
              "scenery[0]: 'name' holds a control character"},
        Bound{"a tag of 33 characters", [](Json& d) { d["obstacles"][0]["tag"] = std::string(33, 'F'); },
              "obstacles[0]: 'tag' \"" + std::string(33, 'F') + "\" is longer than 32 characters"},
        Bound{"a special object's long tag", [](Json& d) { d["special"][0]["tag"] = std::string(50, 'x'); },
              "special[0] (Gate): 'tag' \"" + std::string(40, 'x') + "...\" is longer than 32 characters"}),
    [](const testing::TestParamInfo<Bound>& caseInfo) {
      std::string name;
      for (const char* c = caseInfo.param.what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      return name;
    });

// Files that once crashed or stalled the loader, and with it every level:
// each is refused with a short message that names the file, holds only valid
// UTF-8 (the simulator's report prints it as JSON) and quotes no more than a
// few dozen characters of what it refuses.
struct Spoiled {
  const char* what;
  // A function and not a finished string, so the large texts are made when their case runs and are
  // not all held in the table.
  std::function<std::string()> text;
  const char* message;  // how the refusal begins after "level03.json: "
};

void PrintTo(const Spoiled& s, std::ostream* os) { *os << s.what; }

class LevelFileSpoiled : public testing::TestWithParam<Spoiled> {};

TEST_P(LevelFileSpoiled, IsRefusedWithAShortMessageNamingTheFile) {
  std::string error;
  // The text goes in directly and not through a JSON object as in the tables above, because some
  // of these texts could not be written out from one.
  EXPECT_FALSE(level::parseLevelFile(GetParam().text(), "level03.json", 3, error));
  EXPECT_THAT(error, StartsWith(std::string("level03.json: ") + GetParam().message));
  // The limit is in bytes and covers the whole message, file name included. If it is broken, no
  // more than the first 400 bytes are printed, so a huge message does not flood the report.
  EXPECT_LE(error.size(), 250u) << error.substr(0, 400);
  // dump() throws on a string that is not valid UTF-8. Cutting a quoted text in the middle of a
  // character, or quoting a spoiled byte as it is, would show up here.
  EXPECT_NO_THROW(static_cast<void>(Json(error).dump())) << "only valid UTF-8";
}

// The small level with one value replaced by raw text.
std::string withValue(const char* field, const std::string& raw) {
  Json doc = smallLevel();
  // The mark stands in for the value while the document is written out, and its three characters,
  // quotes included, are then replaced. This works because "@" is the value of nothing else in the
  // small level.
  doc[field] = "@";
  std::string text = doc.dump();
  // The raw text goes in as it is, so a caller that wants a string has to bring the quotes along.
  text.replace(text.find("\"@\""), 3, raw);
  return text;
}

// Opens all the lists and then closes them, so nested(2) is [[]] and the innermost list is empty.
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The document itself counts towards the depth. Nine lists inside its object make 10, which is
// allowed, so that case gets as far as the check of the kind and is refused there instead.
INSTANTIATE_TEST_SUITE_P(
    LevelFile, LevelFileSpoiled,
    testing::Values(Spoiled{"a value nested thousands deep", [] { return withValue("kind", nested(5000)); },
                            "lists and objects are nested more than 10 deep"},
                    Spoiled{"a document nested deep in objects",
                            [] {
                              std::string text;
                              // Every round opens one more object as the value of "a". The text is
                              // well formed once the 3000 braces close it, so the depth is the
                              // reason for the refusal.
                              for (int i = 0; i < 3000; ++i) text += "{\"a\":";
                              return text + "1" + std::string(3000, '}');
                            },
                            "lists and objects are nested more than 10 deep"},
                    Spoiled{"a value nested just within the depth", [] { return withValue("kind", nested(9)); },
                            "'kind' is [[[[[[[[[]]]]]]]]], not parking or finish"},
                    Spoiled{"a colour that is a list of a hundred thousand numbers",
                            [] {
                              // The list stays open until the closing bracket is added at the end,
                              // after the numbers 0 to 99999.
                              std::string numbers = "[0";
                              for (int i = 1; i < 100000; ++i) numbers += "," + std::to_string(i);
                              Json doc = smallLevel();
                              // The colour lies inside a list entry, which withValue cannot reach
                              // as it sets top-level fields alone, so the mark is placed and
                              // replaced by hand.
                              doc["ground"][0]["colour"] = "@";
                              std::string text = doc.dump();
                              return text.replace(text.find("\"@\""), 3, numbers + "]");
                            },
                            "ground[0]: 'colour' is [0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,"},
                    Spoiled{"a name of a million letters",
                            [] { return withValue("name", '"' + std::string(1000000, 'x') + '"'); },
                            "'name' \"xxxxxxxx"},
                    Spoiled{"a shape of a long text",
                            [] {
                              // This is valid JSON with a wrong value, so the JSON reader lets it
                              // through. The cut to a short message has to come from the check of
                              // the shape.
                              Json doc = smallLevel();
                              doc["obstacles"][0]["shape"] = std::string(100000, 's');
                              return doc.dump();
                            },
                            "obstacles[0]: 'shape' is \"ssss"},
                    Spoiled{"an unknown field of a long name",
                            [] {
                              Json doc = smallLevel();
                              // Here the name of the field is the long text, not its value, so
                              // quoted names need the same cut.
                              doc[std::string(100000, 'k')] = 1;
                              return doc.dump();
                            },
                            "unknown field 'kkkk"},
                    Spoiled{"a name with a byte that is not UTF-8",
                            [] { return withValue("name", "\"Test \xff Yard\""); }, "not valid JSON: "},
                    Spoiled{"a long text ending in a byte that is not UTF-8",
                            [] { return withValue("name", '"' + std::string(100000, 'y') + "\xc3\x28\""); },
                            "not valid JSON: "},
                    Spoiled{"a byte that is not UTF-8 outside any text", [] { return withValue("kind", "\xfe\xfe"); },
                            "not valid JSON: "}),
    [](const testing::TestParamInfo<Spoiled>& caseInfo) {
      std::string name;
      for (const char* c = caseInfo.param.what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      return name;
    });

TEST(LevelFile, AFileLargerThanAnyLevelIsRefusedUnread) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "curbside-level-file-huge";
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / level::levelFileName(3);
  {
    // The inner block closes the stream, so the whole text is on disk before the loader looks at
    // the file.
    std::ofstream out(file);
    out << smallLevel().dump(2);
    // 5 MiB is 5242880 bytes, above the limit of 4194304. Spaces after a JSON document are
    // allowed, so nothing but the size can cause the refusal.
    out << std::string(5 * 1024 * 1024, ' ');  // still JSON, but past the bound
  }
  std::string error;
  EXPECT_FALSE(level::loadLevelFile(file, 3, error));
  EXPECT_EQ(error, "level03.json: is larger than 4194304 bytes, the most such a file may be");
  // The checks above are EXPECTs, which do not leave the test, so the folder is removed even when
  // one of them fails.
  std::filesystem::remove_all(dir);
}

TEST(LevelFile, TextThatIsNotJsonAndFilesThatCannotBeReadAreRefused) {
  std::string error;
  // The text stops after a comma with the object still open.
  EXPECT_FALSE(level::parseLevelFile("{\"level\": 3,", "level03.json", 3, error));
  EXPECT_THAT(error, StartsWith("level03.json: not valid JSON"));

  EXPECT_FALSE(level::parseLevelFile("{\"level\": NaN}", "level03.json", 3, error)) << "JSON has no NaN";
  EXPECT_THAT(error, StartsWith("level03.json: not valid JSON"));

  const std::filesystem::path missing =
      std::filesystem::temp_directory_path() / "curbside-no-such-level" / "level03.json";
  EXPECT_FALSE(level::loadLevelFile(missing, 3, error));
  // For a file that cannot be opened the message gives the whole path, while faults in its content
  // are named by the file name alone.
  EXPECT_EQ(error, missing.string() + ": cannot be read");
}

TEST(LevelFile, AFileOnDiskIsNamedByItsFileNameAndChecksTheNumberAskedFor) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "curbside-level-file-test";
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / level::levelFileName(3);
  EXPECT_EQ(file.filename(), "level03.json");
  // The stream is a temporary and closes at the end of the statement, so the file is complete
  // before it is loaded.
  std::ofstream(file) << smallLevel().dump(2);

  std::string error;
  EXPECT_TRUE(level::loadLevelFile(file, 3, error)) << error;
  // The same good file is refused when level 5 is asked for: the number inside must agree with the
  // caller's, not just with the file name.
  EXPECT_FALSE(level::loadLevelFile(file, 5, error));
  EXPECT_EQ(error, "level03.json: 'level' is 3, but this is the file of level 5");
  // The nearest numbers outside 1 to 45 on either side. The file on disk is good, so the refusal
  // comes from the number asked for.
  for (int outside : {0, 46}) {
    EXPECT_FALSE(level::loadLevelFile(file, outside, error));
    EXPECT_THAT(error, HasSubstr("the levels are 1 to 45")) << outside;
  }
  std::filesystem::remove_all(dir);
}

// Numbers below 10 get a leading zero in both the file name and the object name, and larger ones
// stay as they are.
TEST(LevelFile, NamesCarryTwoDigits) {
  EXPECT_EQ(level::levelFileName(7), "level07.json");
  EXPECT_EQ(level::levelFileName(45), "level45.json");
  EXPECT_EQ(level::levelObjectName(1), "Level01");
  EXPECT_EQ(level::levelObjectName(21), "Level21");
}

}  // namespace
