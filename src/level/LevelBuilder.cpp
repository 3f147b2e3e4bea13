#include "level/LevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "level/OffLevelWatcher.h"
#include "level/ReferenceRoute.h"
#include "presentation/HeliRotator.h"

namespace level {

void Rotor::describe(engine::ClassBuilder<Rotor>& c) {
  c.name("Rotor");
  CURBSIDE_FIELD(c, degreesPerSecond);
}
CURBSIDE_REGISTER_CLASS(Rotor)

void Rotor::onUpdate() {
  const float degrees = degreesPerSecond * world().time().deltaTime;
  if (degrees == 0) return;
  const engine::Quat turn = glm::angleAxis(glm::radians(degrees), engine::Vec3(0, 1, 0));
  transform().setLocalRotation(glm::normalize(transform().localRotation() * turn));
}

namespace {

using engine::Color;
using engine::MeshShape;
using engine::Object;
using engine::Vec3;
using engine::World;
using engine::physics::Collider;

constexpr Color kLineWhite = Color::bytes(240, 240, 235);
constexpr Color kMarkerGlow = Color::bytes(80, 255, 140);
constexpr Color kArchPost = Color::bytes(230, 40, 40);
constexpr float kLineWidth = 0.12f;
constexpr float kPaintThickness = 0.01f;
// The finish beam's chequer: squares of half a metre, but never more than
// this many a row, so that a wide finish costs no more objects than a gate.
constexpr float kChequerSquare = 0.5f;
constexpr int kMostChequerSquares = 48;

Object& child(World& w, Object& parent, const std::string& name, Vec3 at, Vec3 euler = Vec3(0)) {
  Object& o = w.createObject(name, &parent);
  o.transform().setLocalPosition(at);
  o.transform().setLocalEuler(euler);
  return o;
}

engine::MeshRenderer& look(World& w, Object& owner, MeshShape shape, Vec3 size, Color colour,
                           const std::string& name = "Look", Vec3 at = Vec3(0), Vec3 euler = Vec3(0)) {
  Object& o = child(w, owner, name, at, euler);
  o.transform().setLocalScale(size);
  return o.addComponent<engine::MeshRenderer>(shape, engine::Material::make(colour));
}

// The shape's own triangles at the given size: a cone or cylinder is felt as
// it is drawn, not as the box around it.
std::vector<Vec3> meshTriangles(MeshShape shape, Vec3 size) {
  const engine::MeshData mesh = engine::buildMesh(shape);
  std::vector<Vec3> out;
  out.reserve(mesh.indices.size());
  for (std::uint16_t i : mesh.indices) out.push_back(mesh.vertices[i].position * size);
  return out;
}

// A flat piece of the lowest ground casts its shadow only under the level,
// where nothing is to receive it; it stays out of the shadow pass, whose cost
// on software GL is the texels its casters cover. Raised or tilted pieces
// (decks, ramps) still cast onto the ground below them.
bool onLowestGround(const std::vector<Box>& ground, const Box& piece) {
  const auto flat = [](const Box& b) { return b.rotation.x == 0 && b.rotation.z == 0; };
  const auto top = [](const Box& b) { return b.position.y + b.size.y * 0.5f; };
  if (!flat(piece)) return false;
  float lowest = top(piece);
  for (const Box& b : ground) lowest = std::min(lowest, top(b));
  return top(piece) <= lowest + 0.01f;
}

Object& solidBox(World& w, Object& parent, const std::string& name, const Box& b) {
  Object& o = child(w, parent, name, b.position, b.rotation);
  o.addComponent<Collider>().setBox(b.size);
  look(w, o, MeshShape::Box, b.size, b.colour);
  return o;
}

Object& trigger(World& w, Object& parent, const std::string& name, const std::string& tag, Vec3 at, Vec3 euler,
                Vec3 size) {
  Object& o = child(w, parent, name, at, euler);
  o.setTag(tag);
  Collider& c = o.addComponent<Collider>();
  c.setBox(size);
  c.setTrigger(true);
  return o;
}

void buildObstacles(World& w, Object& level, const std::vector<Obstacle>& obstacles) {
  Object& group = w.createObject("Obstacles", &level);
  for (std::size_t i = 0; i < obstacles.size(); ++i) {
    const Obstacle& ob = obstacles[i];
    Object& o = child(w, group, "Obstacle" + std::to_string(i + 1), ob.position, ob.rotation);
    o.setTag(ob.tag);
    Collider& c = o.addComponent<Collider>();
    if (ob.shape == MeshShape::Box)
      c.setBox(ob.size);
    else
      c.setMesh(meshTriangles(ob.shape, ob.size));
    look(w, o, ob.shape, ob.size, ob.colour);
  }
}

// A flat glowing ring on the ground and an arrow hovering over the middle,
// pointing down: seen from the driver's seat well before the car gets there.
void checkpointMarker(World& w, Object& point, Vec3 size) {
  Object& marker = child(w, point, "Marker", Vec3(0, -size.y * 0.5f, 0));
  const float across = std::min(size.x, size.z) * 0.9f;
  auto& ring = look(w, marker, MeshShape::Cylinder, Vec3(across, kPaintThickness, across), kMarkerGlow, "Ring",
                    Vec3(0, kPaintThickness, 0));
  ring.castShadows = false;
  const float arrow = std::clamp(size.y * 0.35f, 0.4f, 1.2f);
  auto& head = look(w, marker, MeshShape::Cone, Vec3(arrow, arrow, arrow), kMarkerGlow, "Arrow",
                    Vec3(0, size.y + arrow * 0.5f, 0), Vec3(180, 0, 0));
  head.castShadows = false;
  look(w, marker, MeshShape::Cylinder, Vec3(arrow * 0.35f, arrow, arrow * 0.35f), kMarkerGlow, "Shaft",
       Vec3(0, size.y + arrow * 1.5f, 0))
      .castShadows = false;
}

void buildCheckpoints(World& w, Object& level, const std::vector<Checkpoint>& checkpoints) {
  Object& group = w.createObject("CheckPoints", &level);
  for (std::size_t i = 0; i < checkpoints.size(); ++i) {
    const Checkpoint& cp = checkpoints[i];
    Object& point = trigger(w, group, "Point" + std::to_string(i + 1), kCheckpointTag, cp.position, Vec3(0), cp.size);
    checkpointMarker(w, point, cp.size);
  }
}

// The bay's painted lines: both long sides and the far (+Z) end; the near end
// is where the car comes in and stays open.
void buildParkingZone(World& w, Object& level, const Volume& zone) {
  Object& bay = trigger(w, level, "ParkingZone", "", zone.position, zone.rotation, zone.size);
  Object& lines = child(w, bay, "Lines", Vec3(0, -zone.size.y * 0.5f + kPaintThickness * 0.5f, 0));
  const float halfX = zone.size.x * 0.5f + kLineWidth * 0.5f;
  const float halfZ = zone.size.z * 0.5f + kLineWidth * 0.5f;
  const Vec3 side(kLineWidth, kPaintThickness, zone.size.z + kLineWidth * 2);
  look(w, lines, MeshShape::Box, side, kLineWhite, "Left", Vec3(-halfX, 0, 0)).castShadows = false;
  look(w, lines, MeshShape::Box, side, kLineWhite, "Right", Vec3(halfX, 0, 0)).castShadows = false;
  look(w, lines, MeshShape::Box, Vec3(zone.size.x + kLineWidth * 2, kPaintThickness, kLineWidth), kLineWhite, "End",
       Vec3(0, 0, halfZ))
      .castShadows = false;
}

// Two red posts either side of the volume and a chequered beam over it.
void buildFinish(World& w, Object& level, const Volume& finish) {
  Object& gate = trigger(w, level, kFinishTag, kFinishTag, finish.position, finish.rotation, finish.size);
  Object& arch = child(w, gate, "Arch", Vec3(0, -finish.size.y * 0.5f, 0));
  const float height = finish.size.y + 1.0f;
  const float postX = finish.size.x * 0.5f + 0.3f;
  const Vec3 post(0.3f, height, 0.3f);
  look(w, arch, MeshShape::Box, post, kArchPost, "PostLeft", Vec3(-postX, height * 0.5f, 0));
  look(w, arch, MeshShape::Box, post, kArchPost, "PostRight", Vec3(postX, height * 0.5f, 0));
  Object& beam = child(w, arch, "Beam", Vec3(0, height + 0.3f, 0));
  const float span = postX * 2 + 0.3f;
  const int squares = std::clamp(static_cast<int>(std::min(span / kChequerSquare, 1e6f)), 4, kMostChequerSquares);
  const float square = span / static_cast<float>(squares);
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < squares; ++i) {
      const Color c = (i + row) % 2 == 0 ? Color::white() : Color::black();
      look(w, beam, MeshShape::Box, Vec3(square, square, 0.2f), c, "Square" + std::to_string(row * squares + i + 1),
           Vec3(-span * 0.5f + square * (static_cast<float>(i) + 0.5f), (static_cast<float>(row) - 0.5f) * square, 0));
    }
}

void buildSpecial(World& w, Object& level, const Special& s) {
  Object& o = w.createObject(s.name, &level);
  o.setTag(s.tag);
  for (std::size_t i = 0; i < s.boxes.size(); ++i) {
    const Box& b = s.boxes[i];
    const std::string name = "Part" + std::to_string(i + 1);
    switch (s.collider) {
      case SpecialCollider::Solid: solidBox(w, o, name, b).setTag(s.tag); break;
      case SpecialCollider::Trigger: {
        Object& part = trigger(w, o, name, s.tag, b.position, b.rotation, b.size);
        look(w, part, MeshShape::Box, b.size, b.colour);
        break;
      }
      case SpecialCollider::None: look(w, o, MeshShape::Box, b.size, b.colour, name, b.position, b.rotation); break;
    }
  }
}

// Tall scenery at an edge is solid as drawn: an unscaled object with the
// shape's collider and its look as a child, like an obstacle.
Object& feltProp(World& w, Object& group, const std::string& name, const Prop& p) {
  Object& o = child(w, group, name, p.position, p.rotation);
  Collider& c = o.addComponent<Collider>();
  if (p.shape == MeshShape::Box)
    c.setBox(p.size);
  else
    c.setMesh(meshTriangles(p.shape, p.size));
  look(w, o, p.shape, p.size, p.colour);
  return o;
}

// A helicopter's main rotor whirls by the frame, paused or not: an object
// standing where the prop stands, tipped so that its own z is the prop's up
// (the mast) for the HeliRotator, with the blades as a "Look" child tipped
// back, so they lie as the file places them. The prop's spin is not used.
constexpr std::string_view kHeliRotorName = "HeliRotor";
constexpr Vec3 kMastAlongZ{-90, 0, 0};  // turns local +Z onto the prop's +Y

bool isHeliRotor(const Prop& p) { return !p.felt && p.name.starts_with(kHeliRotorName); }

Object& heliRotor(World& w, Object& group, const std::string& name, const Prop& p) {
  Object& mast = child(w, group, name, p.position);
  mast.transform().setLocalRotation(engine::quatFromEuler(p.rotation) * engine::quatFromEuler(kMastAlongZ));
  look(w, mast, p.shape, p.size, p.colour, "Look", Vec3(0), -kMastAlongZ);
  mast.addComponent<presentation::HeliRotator>();
  return mast;
}

void buildScenery(World& w, Object& level, const std::vector<Prop>& scenery) {
  Object& group = w.createObject("Scenery", &level);
  for (std::size_t i = 0; i < scenery.size(); ++i) {
    const Prop& p = scenery[i];
    const std::string name = p.name.empty() ? "Prop" + std::to_string(i + 1) : p.name;
    if (isHeliRotor(p)) {
      heliRotor(w, group, name, p);
      continue;
    }
    Object& prop = p.felt ? feltProp(w, group, name, p)
                          : look(w, group, p.shape, p.size, p.colour, name, p.position, p.rotation).object();
    if (p.spin != 0) prop.addComponent<Rotor>().degreesPerSecond = p.spin;
  }
}

// ---- Barriers -------------------------------------------------------------
// Each barrier is an object standing at the middle of its run on the road
// surface, turned so that its local +Z runs from `from` to `to`; its parts are
// children in that frame. The object's own "Look" child is the part that turns
// red when a hit fails the level.

constexpr Color kConcrete = Color::bytes(168, 166, 158);
constexpr Color kSteel = Color::bytes(150, 156, 162);
constexpr Color kSafetyYellow = Color::bytes(232, 188, 40);
constexpr Color kFencePanel = Color::bytes(64, 96, 72);
constexpr Color kFenceWire = Color::bytes(150, 176, 156);
constexpr Color kBollardBody = Color::bytes(58, 60, 66);

constexpr float kDeckUpstandHeight = 0.5f;
constexpr float kPostSide = 0.08f;
constexpr float kRailPostSpacing = 2.0f;
constexpr float kFencePostSpacing = 2.5f;
// The narrowest car is 1.7 m wide: posts 1.2 m apart centre to centre leave
// about a metre between them.
constexpr float kBollardSpacing = 1.2f;

// How many equal gaps a run of `length` needs so that none is longer than `most`.
int gapsAtMost(float length, float most) { return std::max(1, static_cast<int>(std::ceil(length / most - 1e-4f))); }
// Where the i-th of gaps + 1 evenly spaced posts stands along a run centred on 0.
float station(float length, int i, int gaps) {
  return -length * 0.5f + length * static_cast<float>(i) / static_cast<float>(gaps);
}

// Posts along the run's local Z, from one end to the other, each `spacing` apart at most.
void posts(World& w, Object& owner, float length, float bottom, float top, float spacing, Color colour) {
  const int gaps = gapsAtMost(length, spacing);
  for (int i = 0; i <= gaps; ++i) {
    const float z = station(length, i, gaps);
    look(w, owner, MeshShape::Box, Vec3(kPostSide, top - bottom, kPostSide), colour, "Post" + std::to_string(i + 1),
         Vec3(0, (bottom + top) * 0.5f, z));
  }
}

// A horizontal rail the run's whole length, centred at `y`.
engine::MeshRenderer& rail(World& w, Object& owner, float length, float y, Color colour, const std::string& name) {
  return look(w, owner, MeshShape::Box, Vec3(kPostSide, kPostSide, length), colour, name, Vec3(0, y, 0));
}

// The one box a barrier is felt as, its whole run and height.
void feltBox(Object& o, BarrierKind kind, float height, float length) {
  o.addComponent<Collider>().setBox(Vec3(barrierThickness(kind), height, length), Vec3(0, height * 0.5f, 0));
}

void buildWall(World& w, Object& o, float length, float height) {
  feltBox(o, BarrierKind::Wall, height, length);
  look(w, o, MeshShape::Box, Vec3(barrierThickness(BarrierKind::Wall), height, length), kConcrete, "Look",
       Vec3(0, height * 0.5f, 0));
}

void buildRailing(World& w, Object& o, float length, float height) {
  feltBox(o, BarrierKind::Railing, height, length);
  rail(w, o, length, height - kPostSide * 0.5f, kSafetyYellow, "Look");
  rail(w, o, length, height * 0.55f, kSafetyYellow, "MidRail");
  posts(w, o, length, 0, height, kRailPostSpacing, kSafetyYellow);
}

void buildFence(World& w, Object& o, float length, float height) {
  feltBox(o, BarrierKind::Fence, height, length);
  look(w, o, MeshShape::Box, Vec3(0.03f, height - 0.1f, length), kFencePanel, "Look",
       Vec3(0, height * 0.5f + 0.05f, 0));
  // Strands a little proud of the panel on both faces read as a mesh from afar.
  constexpr int kStrands = 5;
  for (int i = 0; i < kStrands; ++i) {
    const float y = 0.1f + (height - 0.2f) * (static_cast<float>(i) + 0.5f) / kStrands;
    look(w, o, MeshShape::Box, Vec3(0.05f, 0.02f, length), kFenceWire, "Strand" + std::to_string(i + 1), Vec3(0, y, 0));
  }
  rail(w, o, length, height - kPostSide * 0.5f, kSteel, "TopRail");
  posts(w, o, length, 0, height, kFencePostSpacing, kSteel);
}

void buildDeckRail(World& w, Object& o, float length, float height) {
  feltBox(o, BarrierKind::DeckRail, height, length);
  const float upstand = std::min(height, kDeckUpstandHeight);
  look(w, o, MeshShape::Box, Vec3(barrierThickness(BarrierKind::DeckRail), upstand, length), kConcrete, "Look",
       Vec3(0, upstand * 0.5f, 0));
  if (height - upstand < kPostSide * 2) return;  // too low for a rail above the concrete
  rail(w, o, length, height - kPostSide * 0.5f, kSteel, "TopRail");
  posts(w, o, length, upstand, height, kRailPostSpacing, kSteel);
}

// Each post felt as drawn, no gap between two wide enough for a car.
void buildBollards(World& w, Object& o, float length, float height, const std::string& tag) {
  const int gaps = gapsAtMost(length, kBollardSpacing);
  const float across = barrierThickness(BarrierKind::Bollards);
  const Vec3 size(across, height, across);
  for (int i = 0; i <= gaps; ++i) {
    const float z = station(length, i, gaps);
    Object& post = child(w, o, "Post" + std::to_string(i + 1), Vec3(0, height * 0.5f, z));
    post.setTag(tag);
    post.addComponent<Collider>().setMesh(meshTriangles(MeshShape::Cylinder, size));
    look(w, post, MeshShape::Cylinder, size, kBollardBody);
    look(w, post, MeshShape::Cylinder, Vec3(across * 1.05f, 0.08f, across * 1.05f), kSafetyYellow, "Band",
         Vec3(0, height * 0.5f - 0.12f, 0));
  }
}

void buildBarriers(World& w, Object& level, const LevelFile& file) {
  Object& group = w.createObject("Barriers", &level);
  const std::string tag = file.barriersCostChance ? kObstacleTag : "";
  group.setTag(tag);
  for (std::size_t i = 0; i < file.barriers.size(); ++i) {
    const Barrier& b = file.barriers[i];
    const Box placed = barrierBox(b);
    const float length = placed.size.z;
    Object& o = child(w, group, "Barrier" + std::to_string(i + 1), Vec3(placed.position.x, b.base, placed.position.z),
                      placed.rotation);
    o.setTag(tag);
    switch (b.kind) {
      case BarrierKind::Wall: buildWall(w, o, length, b.height); break;
      case BarrierKind::Railing: buildRailing(w, o, length, b.height); break;
      case BarrierKind::Fence: buildFence(w, o, length, b.height); break;
      case BarrierKind::DeckRail: buildDeckRail(w, o, length, b.height); break;
      case BarrierKind::Bollards: buildBollards(w, o, length, b.height, tag); break;
    }
  }
}

}  // namespace

Object& buildLevel(World& world, const LevelFile& file, Object* parent) {
  Object& level = world.createObject(levelObjectName(file.level), parent);
  level.addComponent<ReferenceRoute>().waypoints = file.route;
  level.addComponent<OffLevelWatcher>().setExtent(levelExtent(file));

  Object& start = world.createObject("StartPoint", &level);
  start.transform().setLocalPosition(file.start.position);
  start.transform().setLocalEuler(file.start.rotation);

  Object& ground = world.createObject("Ground", &level);
  for (std::size_t i = 0; i < file.ground.size(); ++i) {
    Object& piece = solidBox(world, ground, "Ground" + std::to_string(i + 1), file.ground[i]);
    if (onLowestGround(file.ground, file.ground[i]))
      piece.getComponentInChildren<engine::MeshRenderer>()->castShadows = false;
  }

  Object& kerbs = world.createObject("Kerbs", &level);
  for (std::size_t i = 0; i < file.kerbs.size(); ++i)
    solidBox(world, kerbs, "Kerb" + std::to_string(i + 1), file.kerbs[i]);

  buildObstacles(world, level, file.obstacles);
  buildCheckpoints(world, level, file.checkpoints);
  if (file.zone) buildParkingZone(world, level, *file.zone);
  if (file.finish) buildFinish(world, level, *file.finish);
  for (const Special& s : file.special) buildSpecial(world, level, s);
  buildScenery(world, level, file.scenery);
  buildBarriers(world, level, file);
  return level;
}

void hideAsStartUpDoes(engine::Object& level, const LevelFile& file) {
  for (std::size_t i = 0; i < file.special.size(); ++i)
    if (hiddenWhilePlayed(file, i))
      if (engine::Object* hidden = level.findChild(file.special[i].name)) hidden->setActive(false);
}

}  // namespace level
