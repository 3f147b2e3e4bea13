// A level file built into the scene: the objects the game looks for by name
// and tag, colliders where the car must feel something and none on looks,
// triggers that notice a body passing, and props that spin in game time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/ClassInfo.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "level/LevelBuilder.h"
#include "support/ComponentCounts.h"
#include "support/Recorder.h"
#include "support/WorldFixture.h"

namespace {

using engine::Object;
using engine::Vec3;
using engine::physics::Collider;
using testing::ElementsAre;

// Lists the direct children alone, in the order they hang under the object, so a matcher such as
// ElementsAre checks the set and the order together. Grandchildren such as a box's Look do not
// show up here.
std::vector<std::string> childNames(const Object& o) {
  std::vector<std::string> out;
  for (const Object* c : o.children()) out.push_back(c->name());
  return out;
}

using testing_support::collidersIn;
using testing_support::renderersIn;

// Every axis has its own EXPECT, so one call can report up to three misses and the test still runs
// on. The tolerance is an absolute 0.001, however long the vector is.
void expectNear(const Vec3& got, const Vec3& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

// ADD_FAILURE marks the test failed without returning, which a function with a return value needs:
// the ASSERT macros compile only in void functions. After a failed load the caller gets a default
// LevelFile and carries on, with the loader's message already in the report.
level::LevelFile practiceLevel() {
  std::string error;
  std::optional<level::LevelFile> f = level::loadLevelFile(engine::assetPath("levels/level01.json"), 1, error);
  if (!f) ADD_FAILURE() << error;
  return f ? *f : level::LevelFile{};
}

// A finish level with one of each special collider, made here rather than read.
level::LevelFile finishLevel() {
  level::LevelFile f;
  f.level = 21;
  f.name = "Two Gates";
  f.kind = level::LevelKind::Finish;
  f.start = {{0, 0, -10}, {0, 0, 0}};
  // The top of the ground lies at -0.25 + 0.5 / 2 = 0, so heights in this level count from the
  // surface.
  f.ground = {{{0, -0.25f, 0}, {20, 0.5f, 30}, {0, 0, 0}, engine::Color::black()}};
  f.checkpoints = {{{0, 1, 0}, {6, 2, 1}}};
  f.finish = level::Volume{{0, 2, 10}, {0, 90, 0}, {6, 4, 1}};
  // One box serves all three specials, and Barrier lists it twice. The specials therefore differ
  // by name, tag and collider kind, not by place.
  level::Box part{{0, 1, 4}, {4, 2, 0.2f}, {0, 0, 0}, engine::Color::white()};
  f.special = {{"Barrier", "Fuck", level::SpecialCollider::Solid, {part, part}},
               {"Sensor", "", level::SpecialCollider::Trigger, {part}},
               {"Banner", "", level::SpecialCollider::None, {part}}};
  f.route = {{0, -10, level::Drive::Forward}, {0, 10, level::Drive::Forward}};
  return f;
}

class LevelBuilder : public testing_support::WorldFixture {
 protected:
  // The world is handed to a callback, so the new level is carried out through a pointer set
  // inside it. With nullptr as the parent the level stands at the root of the world, where the
  // path is just its name, such as "Level01".
  Object& buildFrom(const level::LevelFile& file) {
    Object* made = nullptr;
    build([&](engine::World& w) { made = &level::buildLevel(w, file, nullptr); });
    return *made;
  }

  // As a member initialiser this runs after the WorldFixture base is constructed and before the
  // test body, so the game systems are in place before a level is built.
  host::GameSystems& runtime = gameHost.addGameSystems();
};

TEST_F(LevelBuilder, ThePracticeLevelHasEveryPartTheGameLooksFor) {
  const level::LevelFile file = practiceLevel();
  Object& lvl = buildFrom(file);
  EXPECT_EQ(lvl.name(), "Level01");
  EXPECT_EQ(world.findByPath("Level01"), &lvl);
  EXPECT_THAT(childNames(lvl), ElementsAre("StartPoint", "Ground", "Kerbs", "Obstacles", "CheckPoints", "ParkingZone",
                                           "Scenery", "Barriers"));

  const Object* start = lvl.findChild("StartPoint");
  expectNear(start->transform().position(), file.start.position, "start position");
  expectNear(start->transform().forward(), {0, 0, 1}, "the start faces +Z");
  EXPECT_EQ(collidersIn(*start), 0);

  const Object* ground = lvl.findChild("Ground");
  // A wrong count has to stop the test here, because the loop below uses one index for both lists.
  ASSERT_EQ(ground->children().size(), file.ground.size());
  for (std::size_t i = 0; i < file.ground.size(); ++i) {
    const Object* g = ground->children()[i];
    const Collider* c = g->getComponent<Collider>();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->isTrigger());
    expectNear(c->size(), file.ground[i].size, "ground collider size");
    // The size sits on the collider and the scale on the Look child. A scale on this object would
    // be inherited by the Look on top of its own: a 20 m box would be drawn 400 m wide.
    expectNear(g->transform().localScale(), {1, 1, 1}, "a collider's object stays unscaled");
    const Object* look = g->findChild("Look");
    ASSERT_NE(look, nullptr);
    expectNear(look->transform().localScale(), file.ground[i].size, "the look is scaled to the size");
    EXPECT_EQ(look->getComponent<engine::MeshRenderer>()->color(), file.ground[i].colour);
  }
  EXPECT_EQ(lvl.findChild("Kerbs")->children().size(), file.kerbs.size());
  EXPECT_EQ(collidersIn(*lvl.findChild("Kerbs")), static_cast<int>(file.kerbs.size()));

  const Object* obstacles = lvl.findChild("Obstacles");
  ASSERT_EQ(obstacles->children().size(), file.obstacles.size());
  // The search covers the whole world, so equal counts, together with the tag check in the loop,
  // mean that nothing outside Obstacles carries this tag.
  EXPECT_EQ(world.findAllWithTag("Fuck").size(), file.obstacles.size());
  for (const Object* ob : obstacles->children()) {
    EXPECT_EQ(ob->tag(), "Fuck") << ob->name();
    const Collider* c = ob->getComponent<Collider>();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->isTrigger());
    EXPECT_EQ(c->shape(), Collider::Shape::Mesh) << "a cone is felt as a cone";
    EXPECT_FALSE(c->triangles().empty());
    EXPECT_EQ(ob->findChild("Look")->getComponent<engine::MeshRenderer>()->shape, engine::MeshShape::Cone);
  }

  const Object* points = lvl.findChild("CheckPoints");
  ASSERT_EQ(points->children().size(), file.checkpoints.size());
  // Names count from 1 while the list counts from 0, so checkpoints[0] becomes Point1. The sliding
  // crate's record further down relies on the same names.
  EXPECT_THAT(childNames(*points), ElementsAre("Point1", "Point2", "Point3"));
  for (std::size_t i = 0; i < file.checkpoints.size(); ++i) {
    const Object* p = points->children()[i];
    EXPECT_EQ(p->tag(), "point");
    expectNear(p->transform().position(), file.checkpoints[i].position, p->name() + " is where the file puts it");
    const Collider* c = p->getComponent<Collider>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->isTrigger());
    expectNear(c->size(), file.checkpoints[i].size, p->name() + " size");
    const Object* marker = p->findChild("Marker");
    ASSERT_NE(marker, nullptr);
    EXPECT_GE(renderersIn(*marker), 2) << "a ring and an arrow";
    EXPECT_EQ(collidersIn(*marker), 0) << "the marker is only seen";
  }

  const Object* zone = lvl.findChild("ParkingZone");
  EXPECT_EQ(zone->tag(), "");
  const Collider* zc = zone->getComponent<Collider>();
  ASSERT_NE(zc, nullptr);
  EXPECT_TRUE(zc->isTrigger());
  expectNear(zc->size(), {3, 2, 6.2f}, "bay size");
  expectNear(zone->transform().position(), file.zone->position, "bay position");
  EXPECT_EQ(collidersIn(*zone), 1) << "the bay lines are paint, not kerbs";
  EXPECT_GE(renderersIn(*zone), 3);
  // The zone's position is the centre of its volume, so the underside is half a height lower: 1 m
  // below the centre for this 2 m high bay. A line may lie at most 2 cm from that height.
  for (const Object* line : zone->findChild("Lines")->children())
    EXPECT_NEAR(line->transform().position().y, file.zone->position.y - file.zone->size.y / 2, 0.02f)
        << line->name() << " is painted on the ground";

  const Object* scenery = lvl.findChild("Scenery");
  EXPECT_EQ(scenery->children().size(), file.scenery.size());
  const auto felt =
      std::count_if(file.scenery.begin(), file.scenery.end(), [](const level::Prop& p) { return p.felt; });
  // Without at least one felt prop the collider count below could be zero on both sides and prove
  // nothing.
  EXPECT_GE(felt, 1) << "the building at the north end stands where a car could reach it";
  EXPECT_EQ(collidersIn(*scenery), felt) << "only felt props are solid";
  EXPECT_EQ(renderersIn(*scenery), static_cast<int>(file.scenery.size()));
  EXPECT_EQ(lvl.findChild("Finish"), nullptr);
}

// The trigger sits on the Finish object itself, while the arch is a child that adds renderers and
// no collider. A special becomes a group under its own name with one child for a box, and the tag
// and the collider go on those children, not on the group.
TEST_F(LevelBuilder, AFinishLevelHasATaggedFinishUnderAnArchAndItsSpecialObjectsByName) {
  Object& lvl = buildFrom(finishLevel());
  EXPECT_EQ(lvl.name(), "Level21");
  EXPECT_EQ(lvl.findChild("ParkingZone"), nullptr);
  Object* finish = lvl.findChild("Finish");
  ASSERT_NE(finish, nullptr);
  EXPECT_EQ(finish->tag(), "Finish");
  EXPECT_EQ(world.findWithTag("Finish"), finish);
  ASSERT_NE(finish->getComponent<Collider>(), nullptr);
  EXPECT_TRUE(finish->getComponent<Collider>()->isTrigger());
  expectNear(finish->transform().euler(), {0, 90, 0}, "the finish turned as the file says");
  EXPECT_EQ(collidersIn(*finish), 1) << "the arch is only seen";
  EXPECT_GE(renderersIn(*finish->findChild("Arch")), 6) << "two posts and a chequered beam";

  const Object* barrier = lvl.findChild("Barrier");
  ASSERT_NE(barrier, nullptr);
  EXPECT_EQ(barrier->children().size(), 2u);
  for (const Object* part : barrier->children()) {
    EXPECT_EQ(part->tag(), "Fuck");
    ASSERT_NE(part->getComponent<Collider>(), nullptr);
    EXPECT_FALSE(part->getComponent<Collider>()->isTrigger());
  }
  const Object* sensor = lvl.findChild("Sensor");
  ASSERT_NE(sensor, nullptr);
  ASSERT_EQ(collidersIn(*sensor), 1);
  EXPECT_TRUE(sensor->children()[0]->getComponent<Collider>()->isTrigger());
  const Object* banner = lvl.findChild("Banner");
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(collidersIn(*banner), 0);
  EXPECT_EQ(renderersIn(*banner), 1);
}

// Counts the object itself and everything below it, so an object without children gives 1.
int objectsIn(const Object& o) {
  int n = 1;
  for (const Object* c : o.children()) n += objectsIn(*c);
  return n;
}

// The chequered beam spans post to post however wide the finish, but a finish
// a town wide is built of no more objects than a wide gate: the squares grow
// instead of multiplying (it was one object per half metre).
TEST_F(LevelBuilder, AWideFinishIsArchedWithABoundedNumberOfObjects) {
  // The last width is beyond the 1000 m that a level file may give. The builder takes the struct
  // directly, so the parser's bounds play no part here. At two squares to the metre that beam
  // would need 32,000 of them in a single row.
  const float widths[] = {4.0f, 40.0f, 16000.0f};
  std::vector<Object*> built;
  build([&](engine::World& w) {
    for (std::size_t i = 0; i < std::size(widths); ++i) {
      level::LevelFile file = finishLevel();
      // All three levels stand in one world at the same time, so the numbers 30, 31 and 32 give
      // them different object names.
      file.level = static_cast<int>(30 + i);
      file.finish->size.x = widths[i];
      built.push_back(&level::buildLevel(w, file, nullptr));
    }
  });
  for (std::size_t i = 0; i < std::size(widths); ++i) {
    const float width = widths[i];
    SCOPED_TRACE(width);
    const Object& lvl = *built[i];
    const Object& beam = *lvl.findChild("Finish/Arch/Beam");
    EXPECT_LE(objectsIn(*lvl.findChild("Finish")), 120);
    // Both seeds lie far out on the wrong side, so the first square replaces them. A beam without
    // squares would leave them as they are and fail both comparisons below.
    float left = 1e9f, right = -1e9f;
    for (const Object* square : beam.children()) {
      const float half = square->transform().localScale().x / 2;
      left = std::min(left, square->transform().localPosition().x - half);
      right = std::max(right, square->transform().localPosition().x + half);
    }
    const float postX = lvl.findChild("Finish/Arch/PostRight")->transform().localPosition().x;
    // The beam must end 0.15 m beyond the centre of the post. The tolerance grows with the width:
    // 4 mm at 4 m, 4 cm at 40 m and 16 m at 16000 m.
    EXPECT_NEAR(right, postX + 0.15f, 1e-3f * width) << "the beam reaches over the right post";
    EXPECT_NEAR(left, -postX - 0.15f, 1e-3f * width) << "and over the left";
  }
}

TEST_F(LevelBuilder, ALevelBuiltUnderAParentMovesWithIt) {
  const level::LevelFile file = practiceLevel();
  Object* lvl = nullptr;
  build([&](engine::World& w) {
    Object& holder = w.createObject("Holder");
    // The holder is moved before the level is built under it, so the start lands 100 m further
    // along x only if the file's positions are taken as relative to the parent.
    holder.transform().setPosition({100, 0, 0});
    lvl = &level::buildLevel(w, file, &holder);
  });
  EXPECT_EQ(lvl->path(), "Holder/Level01");
  expectNear(lvl->findChild("StartPoint")->transform().position(), file.start.position + Vec3(100, 0, 0), "start");
}

// The triggers a body entered and the solids it hit, in order, leaving out
// the lot it rests on.
std::vector<std::string> enteredAndHit(const Object& body) {
  std::vector<std::string> out = body.getComponent<testing_support::Recorder>()->seen();
  // The ground contact is matched by its whole text, so touching a second ground box would stay in
  // the list. Exits go by prefix, whatever trigger was left.
  std::erase_if(out, [](const std::string& s) { return s == "contact Ground1" || s.starts_with("exit "); });
  return out;
}

// A 1 m cube placed by its centre, so half a metre above a surface it just rests on it. The
// Recorder is what enteredAndHit reads back.
Object& crate(engine::World& w, const std::string& name, Vec3 at) {
  Object& o = w.createObject(name);
  o.transform().setPosition(at);
  o.addComponent<Collider>().setBox({1, 1, 1});
  o.addComponent<engine::physics::RigidBody>().mass = 10;
  o.addComponent<testing_support::Recorder>();
  return o;
}

TEST_F(LevelBuilder, ABodyRestsOnTheGroundPassesTheCheckpointsInOrderAndHitsACone) {
  const level::LevelFile file = practiceLevel();
  Object* slider = nullptr;
  Object* dropped = nullptr;
  build([&](engine::World& w) {
    level::buildLevel(w, file, nullptr);
    slider = &crate(w, "Slider", file.start.position + Vec3(0, 0.5f, 0));
    // Without friction the crate keeps the speed it is given below instead of being braked by the
    // ground on its way to the bay.
    slider->getComponent<engine::physics::RigidBody>()->friction = 0;
    const level::Obstacle& cone = file.obstacles[0];
    dropped = &crate(w, "Dropped", cone.position + Vec3(0, 2, 0));
  });
  step(10);
  slider->getComponent<engine::physics::RigidBody>()->setVelocity({0, 0, 8});
  // A run of about 35 m at 8 m/s takes some 4.4 s, or roughly 260 steps at 60 a second. The limit
  // of 600 leaves room and still ends the test if the crate gets stuck.
  ASSERT_TRUE(runUntil([&] { return slider->transform().position().z > file.zone->position.z; }, 600));
  EXPECT_NEAR(slider->transform().position().y, 0.5f, 0.05f) << "the lot holds the body up";
  // The list must match exactly, so brushing a cone or a kerb on the way would fail too. The
  // dropped crate is free to touch other things after the cone, so for it one entry is enough.
  EXPECT_THAT(enteredAndHit(*slider), ElementsAre("enter Point1", "enter Point2", "enter Point3", "enter ParkingZone"));
  EXPECT_THAT(enteredAndHit(*dropped), testing::Contains("contact Obstacle1"));
}

TEST_F(LevelBuilder, ARotorTurnsItsPropAboutItsUpAxisInGameTime) {
  const engine::ClassInfo* info = engine::ClassRegistry::find("Rotor");
  ASSERT_NE(info, nullptr);
  EXPECT_NE(info->findField("degreesPerSecond"), nullptr);

  level::LevelFile file = finishLevel();
  // The number at the end of each prop is its spin in degrees per second. Both props start turned
  // by 30 degrees.
  file.scenery = {{"Sign", engine::MeshShape::Box, {0, 5, 0}, {3, 1, 0.2f}, {0, 30, 0}, engine::Color::white(), 45},
                  {"Still", engine::MeshShape::Box, {0, 5, 5}, {1, 1, 1}, {0, 30, 0}, engine::Color::white(), 0}};
  Object& lvl = buildFrom(file);
  Object* sign = lvl.findChild("Scenery/Sign");
  ASSERT_NE(sign, nullptr);
  ASSERT_NE(sign->getComponent<level::Rotor>(), nullptr);
  EXPECT_FLOAT_EQ(sign->getComponent<level::Rotor>()->degreesPerSecond, 45);
  EXPECT_EQ(lvl.findChild("Scenery/Still")->getComponent<level::Rotor>(), nullptr) << "no spin, no rotor";
  expectNear(sign->transform().localScale(), {3, 1, 0.2f}, "a prop is scaled to its size");

  step(1);  // the rotor starts
  // From 30 degrees the sign turns to about 75 and then, at half speed, to about 97.5. It stays
  // well short of half a turn, so plain differences of the angle need no wrapping.
  const float before = sign->transform().euler().y;
  step(60);  // one second of game time
  EXPECT_NEAR(sign->transform().euler().y - before, 45, 0.5f);
  expectNear(sign->transform().up(), {0, 1, 0}, "it stays upright");

  world.setTimeScale(0.5f);
  const float half = sign->transform().euler().y;
  step(60);
  EXPECT_NEAR(sign->transform().euler().y - half, 22.5f, 0.5f) << "half the game time, half the turn";

  // The steps still run, but at scale 0 no game time passes, so the angle has to stay equal and
  // not just close.
  world.setTimeScale(0);
  const float stopped = sign->transform().euler().y;
  step(60);
  EXPECT_FLOAT_EQ(sign->transform().euler().y, stopped) << "paused game time, no turn";
}

}  // namespace
