// Barriers at the edges of a level and felt scenery: read from the file with
// their defaults and refusals, built as the kind they are, felt so that a car
// does not pass, and tagged by the level's choice.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/VehicleController.h"
#include "level/LevelBuilder.h"
#include "level/LevelFile.h"
#include "scenes/CarFleet.h"
#include "support/ComponentCounts.h"
#include "support/WorldFixture.h"

namespace {

using Json = nlohmann::json;
using engine::Object;
using engine::Vec3;
using engine::physics::Collider;
using level::BarrierKind;
using testing::StartsWith;

// A yard with one barrier of each kind along its edges and a felt shed.
Json fencedYard() {
  // Run end to end, the five barriers close a loop round the yard, each starting where the one
  // before ends. Their order matters: the tests below pick them by index, 0 for the wall to 4 for
  // the deck rail. Wall, fence and bollards leave out their height, and the first three their
  // base, so that defaults are read too.
  return Json::parse(R"({
    "level": 5, "name": "Fenced Yard", "kind": "parking",
    "start": {"position": [0, 0, -10]},
    "ground": [{"position": [0, -0.25, 0], "size": [20, 0.5, 30]}],
    "checkpoints": [{"position": [0, 1, 0], "size": [6, 2, 1]}],
    "zone": {"position": [0, 1, 8], "size": [3, 2, 6.2]},
    "scenery": [{"name": "Shed", "shape": "box", "position": [-7, 1.5, 12], "size": [4, 3, 4], "felt": true},
                {"name": "Tree", "shape": "cone", "position": [7, 2, 12], "size": [2, 4, 2]}],
    "barriers": [
      {"kind": "wall", "from": [-9.8, -14.8], "to": [9.8, -14.8]},
      {"kind": "railing", "from": [9.8, -14.8], "to": [9.8, 14.8], "height": 1.0},
      {"kind": "fence", "from": [9.8, 14.8], "to": [-9.8, 14.8]},
      {"kind": "bollards", "from": [-9.8, 14.8], "to": [-9.8, 0], "base": 0.0},
      {"kind": "deckRail", "from": [-9.8, 0], "to": [-9.8, -14.8], "base": 0.0, "height": 1.3}
    ],
    "route": [{"position": [0, -10]}, {"position": [0, 8]}]
  })");
}

// Goes through text, so a changed document meets the same parser as a level's JSON. The file name
// given here comes back at the head of every refusal the tests match, and the 5 is the document's
// own level number.
std::optional<level::LevelFile> parseBarrierLevel(const Json& doc, std::string& error) {
  return level::parseLevelFile(doc.dump(), "level05.json", 5, error);
}

// The yard unchanged, for tests that alter the parsed level and not its JSON. A refusal is
// recorded as a failure, but the test runs on with an empty level, since a function returning a
// value cannot use ASSERT. Callers therefore check sizes before they index.
level::LevelFile yard() {
  std::string error;
  std::optional<level::LevelFile> f = parseBarrierLevel(fencedYard(), error);
  if (!f) ADD_FAILURE() << error;
  return f ? *f : level::LevelFile{};
}

TEST(LevelBarrierFile, EachKindReadsWithItsOwnHeightUnlessGivenAndTheChanceIsLeftFree) {
  const level::LevelFile f = yard();
  // Must stop the test here if it fails, as the loop below indexes `want` by the same count.
  ASSERT_EQ(f.barriers.size(), 5u);
  struct Want {
    BarrierKind kind;
    float height;
  };
  // Wall, fence and bollards take their kind's height; the others give one.
  const Want want[] = {{BarrierKind::Wall, 1.2f},
                       {BarrierKind::Railing, 1.0f},
                       {BarrierKind::Fence, 1.8f},
                       {BarrierKind::Bollards, 1.0f},
                       {BarrierKind::DeckRail, 1.3f}};
  for (std::size_t i = 0; i < f.barriers.size(); ++i) {
    SCOPED_TRACE("barriers[" + std::to_string(i) + "]");
    EXPECT_EQ(f.barriers[i].kind, want[i].kind);
    EXPECT_FLOAT_EQ(f.barriers[i].height, want[i].height);
    // Zero both ways: bollards and deck rail write 0.0, the other three leave the base out.
    EXPECT_EQ(f.barriers[i].base, 0);
  }
  // These two kinds give a height of their own in the yard, so the loop above never sees their
  // defaults; they are asked for directly.
  EXPECT_FLOAT_EQ(level::defaultBarrierHeight(BarrierKind::Railing), 1.1f);
  EXPECT_FLOAT_EQ(level::defaultBarrierHeight(BarrierKind::DeckRail), 1.1f);
  // A point on the ground is [x, z] in the file and a vec2 here, so its y holds the world's z.
  EXPECT_EQ(f.barriers[1].from, glm::vec2(9.8f, -14.8f));
  EXPECT_EQ(f.barriers[1].to, glm::vec2(9.8f, 14.8f));
  EXPECT_FALSE(f.barriersCostChance) << "left out: barriers are bumped into without penalty";
  EXPECT_TRUE(f.scenery[0].felt);
  EXPECT_FALSE(f.scenery[1].felt) << "left out: scenery is only seen";

  // The same yard with both optional values given, to show that the defaults above give way to
  // them.
  Json chance = fencedYard();
  chance["barriersCostChance"] = true;
  chance["barriers"][0]["base"] = 2.5;
  std::string error;
  const auto costly = parseBarrierLevel(chance, error);
  ASSERT_TRUE(costly) << error;
  EXPECT_TRUE(costly->barriersCostChance);
  EXPECT_FLOAT_EQ(costly->barriers[0].base, 2.5f);
}

// One way to spoil the yard. `change` gets a fresh copy for each case, so cases cannot affect each
// other, and it should break one thing, or the parser might name another fault first.
struct Refusal {
  const char* what;
  std::function<void(Json&)> change;
  const char* message;  // after "level05.json: "
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Refusal. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.what; }

class LevelBarrierRefusal : public testing::TestWithParam<Refusal> {};

// Matches the start of the error, so a case may leave off the tail: the "deckrail" one stops at
// "not one of" and does not repeat the list of kinds. The position in the list is part of what is
// matched.
TEST_P(LevelBarrierRefusal, NamesTheEntryAndTheField) {
  Json doc = fencedYard();
  GetParam().change(doc);
  std::string error;
  EXPECT_FALSE(parseBarrierLevel(doc, error));
  EXPECT_THAT(error, StartsWith(std::string("level05.json: ") + GetParam().message));
}

// Each message carries the index its change touches, so reordering the yard's barriers or scenery
// means changing these too. The 1e39 case is a finite double but lies above the largest float,
// about 3.4e38, so it is refused as not finite.
INSTANTIATE_TEST_SUITE_P(
    LevelBarrierFile, LevelBarrierRefusal,
    testing::Values(
        Refusal{"an unknown kind", [](Json& d) { d["barriers"][3]["kind"] = "hedge"; },
                "barriers[3]: 'kind' is \"hedge\", not one of wall, railing, fence, bollards, deckRail"},
        Refusal{"a kind in the wrong case", [](Json& d) { d["barriers"][4]["kind"] = "deckrail"; },
                "barriers[4]: 'kind' is \"deckrail\", not one of"},
        Refusal{"no kind", [](Json& d) { d["barriers"][0].erase("kind"); }, "barriers[0]: 'kind' is missing"},
        Refusal{"no to", [](Json& d) { d["barriers"][1].erase("to"); }, "barriers[1]: 'to' is missing"},
        Refusal{"a run of no length", [](Json& d) { d["barriers"][4]["to"] = d["barriers"][4]["from"]; },
                "barriers[4]: 'to' is the same point as 'from'"},
        Refusal{"a from with a height in it",
                [](Json& d) {
                  // The braces make a JSON list of three numbers, one more than the field takes.
                  d["barriers"][0]["from"] = {0, 0, 0};
                },
                "barriers[0]: 'from' must be [x, z] of finite numbers"},
        Refusal{"a to beyond any float", [](Json& d) { d["barriers"][2]["to"][1] = 1e39; },
                "barriers[2]: 'to' must be [x, z] of finite numbers"},
        Refusal{"a base as text", [](Json& d) { d["barriers"][3]["base"] = "low"; },
                "barriers[3]: 'base' must be a finite number"},
        Refusal{"a height of nothing", [](Json& d) { d["barriers"][1]["height"] = 0; },
                "barriers[1]: 'height' must be above 0"},
        Refusal{"a misspelt field", [](Json& d) { d["barriers"][0]["heigth"] = 2; },
                "barriers[0]: unknown field 'heigth'"},
        Refusal{"barriers not a list", [](Json& d) { d["barriers"] = Json::object(); }, "'barriers' must be a list"},
        Refusal{"a barrier that is a number", [](Json& d) { d["barriers"][0] = 3; }, "barriers[0] must be an object"},
        Refusal{"the chance as a word", [](Json& d) { d["barriersCostChance"] = "yes"; },
                "'barriersCostChance' is \"yes\", not true or false"},
        Refusal{"felt as a number", [](Json& d) { d["scenery"][1]["felt"] = 1; },
                "scenery[1]: 'felt' is 1, not true or false"}),
    [](const testing::TestParamInfo<Refusal>& caseInfo) {
      // Test names may hold no spaces, so just letters and digits are kept: "no to" becomes
      // "noto". Two cases must not shrink to the same name, as GoogleTest refuses duplicates. The
      // cast is needed because isalnum is undefined for a negative char.
      std::string name;
      for (const char* c = caseInfo.param.what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      return name;
    });

using testing_support::collidersIn;
using testing_support::renderersIn;

// Every object under `o` (itself included) with a collider, and its tag.
void collectBelow(const Object& o, std::vector<const Object*>& out) {
  // Parents come before their children, and finds are appended, so `out` should start empty. The
  // tag is left on the object for the caller to read.
  if (o.getComponent<Collider>()) out.push_back(&o);
  for (const Object* c : o.children()) collectBelow(*c, out);
}

// Builds a level into a loaded scene and hands back its root object. `more` runs in the same scene
// after the level is built, which is how a test adds a car.
class LevelBarrierBuild : public testing_support::WorldFixture {
 protected:
  // Each call loads a scene of its own, so a loop over cases starts afresh.
  Object& buildFrom(const level::LevelFile& file, const std::function<void(engine::World&)>& more = {}) {
    // The scene's builder holds references to this local and to the arguments. That works because
    // loadSceneNow runs it before this function returns; the scene must not be loaded again later.
    Object* made = nullptr;
    addScene([&](engine::World& w) {
      made = &level::buildLevel(w, file, nullptr);
      if (more) more(w);
    });
    // The scene just added is the last one, whatever number earlier calls have added.
    world.loadSceneNow(world.sceneCount() - 1);
    return *made;
  }
  // Initialised after the base fixture, whose gameHost it uses, and before any test body loads a
  // scene.
  host::GameSystems& runtime = gameHost.addGameSystems();
};

TEST_F(LevelBarrierBuild, EachBarrierStandsAlongItsRunAndIsFeltItsFullLengthAndHeight) {
  const level::LevelFile file = yard();
  Object& lvl = buildFrom(file);
  const Object* group = lvl.findChild("Barriers");
  ASSERT_NE(group, nullptr);
  // The group holds one child for each barrier, in the file's order, which lets one index serve
  // both lists below.
  ASSERT_EQ(group->children().size(), file.barriers.size());
  for (std::size_t i = 0; i < file.barriers.size(); ++i) {
    const level::Barrier& b = file.barriers[i];
    const Object* o = group->children()[i];
    SCOPED_TRACE(o->name());
    EXPECT_EQ(o->name(), "Barrier" + std::to_string(i + 1));
    // The object stands at the middle of its run. For the railing, from (9.8, -14.8) to (9.8,
    // 14.8), that is x 9.8 and z 0, with a length of 29.6 m.
    const glm::vec2 mid = (b.from + b.to) * 0.5f;
    EXPECT_NEAR(o->transform().position().x, mid.x, 1e-3f);
    EXPECT_NEAR(o->transform().position().z, mid.y, 1e-3f);
    EXPECT_NEAR(o->transform().position().y, b.base, 1e-3f);
    // Its local +Z runs from `from` to `to`.
    const glm::vec2 along = glm::normalize(b.to - b.from);
    EXPECT_NEAR(o->transform().forward().x, along.x, 1e-3f);
    EXPECT_NEAR(o->transform().forward().z, along.y, 1e-3f);
    EXPECT_GE(renderersIn(*o), 1);
    const float length = glm::length(b.to - b.from);
    // Bollards share the checks above, but have no collider on the barrier itself, so the box
    // checks below would fail for them.
    if (b.kind == BarrierKind::Bollards) continue;  // below
    const Collider* felt = o->getComponent<Collider>();
    ASSERT_NE(felt, nullptr);
    EXPECT_EQ(collidersIn(*o), 1) << "one box its whole run; the posts and rails are only seen";
    EXPECT_NEAR(felt->size().z, length, 1e-3f);
    EXPECT_NEAR(felt->size().y, b.height, 1e-3f);
    // The object's origin is at its base, so the box is raised by half its height: 0.5 m for the 1
    // m railing.
    EXPECT_NEAR(felt->center().y, b.height * 0.5f, 1e-3f) << "standing on its base, not sunk into it";
    EXPECT_GE(felt->size().x, 0.2f) << "thick enough to be met within a physics step";
    EXPECT_NE(o->findChild("Look"), nullptr) << "the part a failing hit turns red";
  }
  // Drawn as its kind: a railing and a fence have posts, a wall is one slab.
  EXPECT_EQ(renderersIn(*group->children()[0]), 1);
  EXPECT_NE(group->children()[1]->findChild("Post1"), nullptr);
  EXPECT_NE(group->children()[2]->findChild("Post1"), nullptr);
  EXPECT_NE(group->children()[4]->findChild("TopRail"), nullptr);
}

// The counts follow from dividing the run by 1.2 m, rounding up to whole gaps and adding one post.
// 14.8 m gives 12.3, so 13 gaps and 14 posts; 1.2 m fits one gap exactly, while 1.3 m needs a
// second and so a third post. Even 0.5 m keeps a post at both ends.
TEST_F(LevelBarrierBuild, BollardsAreFeltPostByPostNoMoreThanOnePointTwoMetresApart) {
  struct Row {
    float length;
    int posts;  // both ends included
  };
  const Row rows[] = {{14.8f, 14}, {1.2f, 2}, {1.3f, 3}, {0.5f, 2}};
  for (const Row& row : rows) {
    SCOPED_TRACE("a row of " + std::to_string(row.length) + " m");
    level::LevelFile file = yard();
    // The row starts at the origin and runs along x, so a post's x is its distance from the start.
    file.barriers = {{BarrierKind::Bollards, {0, 0}, {row.length, 0}, 0, 1.0f}};
    Object& lvl = buildFrom(file);
    const Object* bollards = lvl.findChild("Barriers/Barrier1");
    ASSERT_NE(bollards, nullptr);
    EXPECT_EQ(bollards->getComponent<Collider>(), nullptr);
    ASSERT_EQ(static_cast<int>(bollards->children().size()), row.posts);
    float lastX = 0;
    for (std::size_t i = 0; i < bollards->children().size(); ++i) {
      const Object* post = bollards->children()[i];
      ASSERT_NE(post->getComponent<Collider>(), nullptr);
      const float x = post->transform().position().x;
      if (i == 0)
        EXPECT_NEAR(x, 0, 1e-3f);
      else
        EXPECT_LE(x - lastX, 1.2f + 1e-3f);
      lastX = x;
    }
    EXPECT_NEAR(lastX, row.length, 1e-3f) << "the last post stands at the run's end";
  }
}

TEST_F(LevelBarrierBuild, EveryFeltPartCarriesTheHitTagOnlyWhenTheLevelSaysBarriersCostAChance) {
  for (const bool costs : {false, true}) {
    SCOPED_TRACE(costs ? "costs a chance" : "free to touch");
    level::LevelFile file = yard();
    file.barriersCostChance = costs;
    Object& lvl = buildFrom(file);
    std::vector<const Object*> felt;
    collectBelow(*lvl.findChild("Barriers"), felt);
    // The yard's bollards run 14.8 m, hence 14 posts, each with a collider of its own that has to
    // carry the tag. The other four kinds have one box each.
    EXPECT_EQ(felt.size(), 4u + 14u) << "four boxes and a row of 14 bollards";
    for (const Object* part : felt) EXPECT_EQ(part->tag(), costs ? level::kObstacleTag : "") << part->path();
    std::vector<const Object*> scenery;
    collectBelow(*lvl.findChild("Scenery"), scenery);
    ASSERT_EQ(scenery.size(), 1u) << "only the felt shed is solid";
    EXPECT_EQ(scenery[0]->name(), "Shed");
    // Holds in both rounds, so the level's choice about barriers does not reach the scenery.
    EXPECT_EQ(scenery[0]->tag(), "") << "felt scenery is never tagged";
  }
}

TEST_F(LevelBarrierBuild, AFeltPropIsSolidAsDrawnAndUnscaledWithItsLookScaled) {
  level::LevelFile file = yard();
  // The yard leaves the tree unfelt; switching it on here gives a second shape to compare with the
  // box shed.
  file.scenery[1].felt = true;  // the tree's cone
  Object& lvl = buildFrom(file);
  const Object* shed = lvl.findChild("Scenery/Shed");
  ASSERT_NE(shed, nullptr);
  // The root keeps scale 1 and the collider carries the size in metres; the scale sits on the
  // "Look" child alone, so the size is not applied twice to what is felt.
  EXPECT_EQ(shed->transform().localScale(), Vec3(1, 1, 1));
  ASSERT_NE(shed->getComponent<Collider>(), nullptr);
  EXPECT_EQ(shed->getComponent<Collider>()->size(), Vec3(4, 3, 4));
  EXPECT_EQ(shed->findChild("Look")->transform().localScale(), Vec3(4, 3, 4));
  const Collider* tree = lvl.findChild("Scenery/Tree")->getComponent<Collider>();
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->shape(), Collider::Shape::Mesh) << "a cone is felt as a cone";
}

// A car driven flat out at each kind of barrier, head on, stops at it.
TEST_F(LevelBarrierBuild, ACarAtFullThrottleStopsAtEachKind) {
  for (const BarrierKind kind :
       {BarrierKind::Wall, BarrierKind::Railing, BarrierKind::Fence, BarrierKind::Bollards, BarrierKind::DeckRail}) {
    SCOPED_TRACE(level::barrierKindName(kind));
    level::LevelFile file = yard();
    // The ground is stretched to 80 m, z -40 to 40, so that the start at -30 and the barrier at 20
    // both lie on it with a 50 m run between. The barrier spans its full 20 m width, leaving no
    // way round.
    file.ground = {{{0, -0.25f, 0}, {20, 0.5f, 80}, {0, 0, 0}, {}}};
    file.scenery.clear();
    file.barriers = {{kind, {-10, 20}, {10, 20}, 0, level::defaultBarrierHeight(kind)}};
    engine::vehicle::VehicleController* car = nullptr;
    buildFrom(file, [&](engine::World& w) {
      car = &scenes::buildFleetCar(w, nullptr, 7);  // the heaviest
      // Slightly off the middle. Evenly spread, the bollards would have 17 gaps of about 1.18 m,
      // with posts near x -0.59 and 0.59, so the car's centre line would run between two posts.
      car->transform().setPosition({0.3f, 0, -30});
    });
    // Given once, before the loop, which never renews it: the car goes on pushing after it has met
    // the barrier.
    car->setCodeInput({1, 0, 0, false});
    float furthest = -100;
    // The furthest point is kept over all 900 steps, and not just the last position, so a car that
    // went through and came back would still be caught. It starts at -100, behind the car's start,
    // so the first step replaces it.
    for (int frame = 0; frame < 900; ++frame) {
      step(1);
      furthest = std::max(furthest, car->transform().position().z);
    }
    EXPECT_LT(furthest, 20) << "the car's middle passed the barrier's line";
  }
}

}  // namespace
