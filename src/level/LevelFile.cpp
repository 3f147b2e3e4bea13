/*
 * Turns a level's JSON text into a LevelFile, or into one message that names the first problem
 * met. loadLevelFile fetches the text and hands it to parseLevelFile, which parses the JSON and
 * passes it to parseDocument; that walks the top-level fields and calls one small reader for each
 * kind of entry. A reader either returns a value within its bounds or throws Bad, which
 * parseLevelFile catches and puts the file's name before. Each reader carries a `where` path such
 * as "obstacles[2]", so a message points at the entry. The barrier table serves both the parser
 * and the public lookups, and barrierBox turns a barrier's two end points into a box.
 */
#include "level/LevelFile.h"

#include <nlohmann/json.hpp>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "engine/ContentJson.h"
#include "level/LevelLimits.h"

namespace level {
namespace {

using Json = nlohmann::json;
using engine::clipForMessage;
using engine::Color;
using engine::MeshShape;
using engine::quoteValue;
using engine::Vec3;

// Thrown inside the parser with the message for the whole file.
struct Bad {
  // Holds the path and the problem but not the file; parseLevelFile adds the source name when it
  // catches this.
  std::string why;
};

// The largest distance between the route's first waypoint and the start.
constexpr float kRouteStartReach = 3.0f;

// The prefix of a message: "obstacles[2]: " for an entry, and nothing for a top-level field, so
// that such a message does not begin with a stray colon.
std::string at(const std::string& where) { return where.empty() ? std::string() : where + ": "; }
std::string entry(const std::string& list, std::size_t i) { return list + "[" + std::to_string(i) + "]"; }

// Must come before allowOnly. A JSON list also yields items there, keyed "0", "1" and so on, and
// would be reported as having an unknown field '0' instead of being the wrong type.
void needObject(const Json& o, const std::string& where) {
  if (!o.is_object()) throw Bad{(where.empty() ? std::string("the file") : where) + " must be an object {...}"};
}

// Refuses fields the schema does not know, so that a misspelt one is not
// silently left at its default.
void allowOnly(const Json& o, const std::string& where, std::initializer_list<const char*> known) {
  for (const auto& item : o.items()) {
    bool found = false;
    for (const char* k : known) found = found || item.key() == k;
    if (found) continue;
    std::string list;
    for (const char* k : known) list += (list.empty() ? "" : ", ") + std::string(k);
    throw Bad{at(where) + "unknown field '" + clipForMessage(item.key()) + "' (the fields here are " + list + ")"};
  }
}

// The reference points into the parsed document, so it holds as long as that does. A field given
// as null counts as present here and is refused by the caller's own type check.
const Json& need(const Json& o, const std::string& where, const char* field) {
  if (!o.contains(field)) throw Bad{at(where) + "'" + field + "' is missing"};
  return o.at(field);
}

// Leaves `out` untouched when it returns false. The value is read as a double and measured against
// FLT_MAX before it is narrowed, because converting a double beyond a float's range is undefined:
// 1e39 is a good double but is refused here.
bool finiteFloat(const Json& v, float& out) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
  out = static_cast<float>(d);
  return true;
}

// %g drops trailing zeros, so messages read "3" and "0.25" rather than "3.000000" and "0.250000".
std::string shown(float f) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
  return buf;
}

// Refuses a number outside its bound; `part` names it within the field ("x").
float bounded(float f, const limits::Range& range, const std::string& where, const char* field, const char* part = "") {
  // Both ends of the range are allowed. The test is written as "not within" so that a NaN, which
  // fails every comparison, is refused too.
  if (!(f >= range.lo && f <= range.hi))
    throw Bad{at(where) + "'" + field + "'" + (*part ? std::string(" ") + part : "") + " is " + shown(f) +
              ", outside " + shown(range.lo) + " to " + shown(range.hi) + " " + range.unit};
  return f;
}

float number(const Json& o, const std::string& where, const char* field, const limits::Range& range) {
  float f = 0;
  if (!finiteFloat(need(o, where, field), f)) throw Bad{at(where) + "'" + field + "' must be a finite number"};
  return bounded(f, range, where, field);
}

// A name or tag as the player or a rule reads it: printable, and not so long
// that it fills a message.
std::string words(const Json& v, const std::string& where, const char* field, std::size_t most) {
  // get_ref throws the JSON library's own exception on a value that is not a string, and
  // parseLevelFile does not catch that one. Callers therefore check is_string first, as text and
  // tag do.
  const std::string& s = v.get_ref<const std::string&>();
  if (engine::characterCount(s) > most)
    throw Bad{at(where) + "'" + field + "' " + quoteValue(v) + " is longer than " + std::to_string(most) +
              " characters"};
  // Where char is signed, the bytes of a non-English letter in UTF-8 are negative and would
  // compare below 0x20. The cast keeps them at 0x80 and above, so an accented name passes while a
  // tab or a line break is refused.
  for (const char c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      throw Bad{at(where) + "'" + field + "' holds a control character"};
  return s;
}

std::string text(const Json& o, const std::string& where, const char* field) {
  const Json& v = need(o, where, field);
  if (!v.is_string() || v.get<std::string>().empty())
    throw Bad{at(where) + "'" + field + "' must be a non-empty string"};
  return words(v, where, field, limits::kNameLength);
}

// A missing tag and an empty one both come back as "". Whether a rule reads the tag is not asked
// here; checkLevel reports the ones that none does.
std::string tag(const Json& o, const std::string& where) {
  if (!o.contains("tag")) return {};
  if (!o.at("tag").is_string()) throw Bad{at(where) + "'tag' must be a string"};
  return words(o.at("tag"), where, "tag", limits::kTagLength);
}

// What a vector is, which sets its bounds: a position within the level, a
// size above 0 and within the largest, or a rotation within a turn each way.
enum class Vector { Position, Size, Rotation };

// Reads in two passes: first that all three parts are finite numbers (and above 0 for a size),
// then that each lies in its range. A text in z is thus reported before an x that is merely out of
// range.
Vec3 vec3(const Json& o, const std::string& where, const char* field, Vector kind = Vector::Position) {
  const Json& v = need(o, where, field);
  const std::string rule = kind == Vector::Size ? " with each above 0" : " of finite numbers";
  if (!v.is_array() || v.size() != 3) throw Bad{at(where) + "'" + field + "' must be [x, y, z]" + rule};
  Vec3 out{0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    float f = 0;
    if (!finiteFloat(v[static_cast<std::size_t>(i)], f) || (kind == Vector::Size && !(f > 0)))
      throw Bad{at(where) + "'" + field + "' must be [x, y, z]" + rule};
    out[i] = f;
  }
  static constexpr const char* kAxes[] = {"x", "y", "z"};
  // Height has its own range: y is held to kHeight in a position and kTall in a size, while x and
  // z share kAcross or kWidth. A rotation uses kAngle for all three axes.
  for (int i = 0; i < 3; ++i) {
    const limits::Range& range = kind == Vector::Rotation ? limits::kAngle
                                 : kind == Vector::Size   ? (i == 1 ? limits::kTall : limits::kWidth)
                                                          : (i == 1 ? limits::kHeight : limits::kAcross);
    bounded(out[i], range, where, field, kAxes[i]);
  }
  return out;
}

Vec3 rotation(const Json& o, const std::string& where) {
  return o.contains("rotation") ? vec3(o, where, "rotation", Vector::Rotation) : Vec3(0);
}

Color colour(const Json& o, const std::string& where, Color fallback) {
  if (!o.contains("colour")) return fallback;
  const Json& v = o.at("colour");
  const std::string s = v.is_string() ? v.get<std::string>() : std::string();
  // The order matters: a value that is not a string leaves `s` empty, and the length test stops
  // the chain before s[0] is read. The digit test also keeps out signs and spaces, which std::stoi
  // would accept in a pair such as "+f".
  if (!v.is_string() || s.size() != 7 || s[0] != '#' ||
      s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
    throw Bad{at(where) + "'colour' is " + quoteValue(v) + ", not a colour like \"#e8c547\""};
  // Takes two hex digits per channel, skipping the '#'. "#e8c547" gives e8, c5 and 47, which is
  // 232, 197 and 71.
  const auto channel = [&](int i) { return std::stoi(s.substr(1 + 2 * static_cast<std::size_t>(i), 2), nullptr, 16); };
  return Color::bytes(channel(0), channel(1), channel(2));
}

// Scenery must name its shape, while an obstacle that leaves it out is a box.
MeshShape shape(const Json& o, const std::string& where, bool required) {
  if (!o.contains("shape")) {
    if (required) throw Bad{at(where) + "'shape' is missing"};
    return MeshShape::Box;
  }
  const Json& v = o.at("shape");
  // A JSON value of another type compares unequal to a text, so a number or null falls through to
  // the message below without a separate type test.
  if (v == "box") return MeshShape::Box;
  if (v == "cylinder") return MeshShape::Cylinder;
  if (v == "cone") return MeshShape::Cone;
  throw Bad{at(where) + "'shape' is " + quoteValue(v) + ", not one of box, cylinder, cone"};
}

const Json& list(const Json& doc, const std::string& where, const char* field, bool required) {
  // Static, because the function returns a reference and callers keep it while they loop; a local
  // empty list would be gone by then.
  static const Json empty = Json::array();
  if (!doc.contains(field)) {
    if (required) throw Bad{at(where) + "'" + field + "' is missing"};
    return empty;
  }
  const Json& v = doc.at(field);
  if (!v.is_array()) throw Bad{at(where) + "'" + field + "' must be a list [...]"};
  // The cap is tested before any entry is read, so an overlong list is refused without parsing it.
  // Too few entries are left to the callers, since some lists may be empty.
  if (const std::size_t most = limits::countOf(field).most; v.size() > most)
    throw Bad{at(where) + "'" + field + "' lists " + std::to_string(v.size()) + " entries; a level holds at most " +
              std::to_string(most)};
  return v;
}

Box box(const Json& o, const std::string& where, Color fallback) {
  needObject(o, where);
  allowOnly(o, where, {"position", "size", "rotation", "colour"});
  Box b;
  b.position = vec3(o, where, "position");
  b.size = vec3(o, where, "size", Vector::Size);
  b.rotation = rotation(o, where);
  b.colour = colour(o, where, fallback);
  return b;
}

std::vector<Box> boxes(const Json& doc, const std::string& where, const char* field, Color fallback) {
  std::vector<Box> out;
  const Json& l = list(doc, where, field, false);
  // Makes the path fit the nesting: "ground[0]" at the top level, "special[1].boxes[0]" inside a
  // special object.
  const std::string prefix = where.empty() ? std::string(field) : where + "." + field;
  for (std::size_t i = 0; i < l.size(); ++i) out.push_back(box(l[i], entry(prefix, i), fallback));
  return out;
}

Obstacle obstacle(const Json& o, const std::string& where) {
  needObject(o, where);
  allowOnly(o, where, {"shape", "position", "size", "rotation", "colour", "tag"});
  Obstacle b;
  b.shape = shape(o, where, false);
  b.position = vec3(o, where, "position");
  b.size = vec3(o, where, "size", Vector::Size);
  b.rotation = rotation(o, where);
  // Passing the field's present value as the fallback keeps the default set in Obstacle when the
  // file gives no colour. prop does the same.
  b.colour = colour(o, where, b.colour);
  b.tag = tag(o, where);
  return b;
}

// The caller must know that the field exists: doc.at throws the JSON library's exception for a
// missing one, not Bad. The field's name doubles as the path, since there is one such volume per
// level.
Volume volume(const Json& doc, const char* field) {
  const Json& o = doc.at(field);
  needObject(o, field);
  allowOnly(o, field, {"position", "rotation", "size"});
  Volume v;
  v.position = vec3(o, field, "position");
  v.rotation = rotation(o, field);
  v.size = vec3(o, field, "size", Vector::Size);
  return v;
}

Special special(const Json& o, const std::string& where) {
  needObject(o, where);
  allowOnly(o, where, {"name", "tag", "collider", "boxes"});
  Special s;
  s.name = text(o, where, "name");
  // Once the name is known, messages about the tag, the collider or an empty box list carry it
  // too, as in "special[0] (Gate)". Problems inside a box keep the plain path, because boxes
  // appends ".boxes[i]" to it.
  const std::string named = where + " (" + s.name + ")";
  s.tag = tag(o, named);
  if (o.contains("collider")) {
    const Json& v = o.at("collider");
    if (v == "solid")
      s.collider = SpecialCollider::Solid;
    else if (v == "trigger")
      s.collider = SpecialCollider::Trigger;
    else if (v == "none")
      s.collider = SpecialCollider::None;
    else
      throw Bad{at(named) + "'collider' is " + quoteValue(v) + ", not one of solid, trigger, none"};
  }
  s.boxes = boxes(o, where, "boxes", Color::white());
  if (s.boxes.empty()) throw Bad{at(named) + "'boxes' must list at least one box"};
  return s;
}

// Takes true or false and nothing looser: 0, 1 and "true" are refused. A missing field is an error
// here, so callers with an optional flag test contains first.
bool flag(const Json& o, const std::string& where, const char* field) {
  const Json& v = need(o, where, field);
  if (!v.is_boolean()) throw Bad{at(where) + "'" + field + "' is " + quoteValue(v) + ", not true or false"};
  return v.get<bool>();
}

Prop prop(const Json& o, const std::string& where) {
  needObject(o, where);
  allowOnly(o, where, {"name", "shape", "position", "size", "rotation", "colour", "spin", "felt"});
  Prop p;
  if (o.contains("name")) p.name = text(o, where, "name");
  p.shape = shape(o, where, true);
  p.position = vec3(o, where, "position");
  p.size = vec3(o, where, "size", Vector::Size);
  p.rotation = rotation(o, where);
  p.colour = colour(o, where, p.colour);
  if (o.contains("spin")) p.spin = number(o, where, "spin", limits::kSpin);
  if (o.contains("felt")) p.felt = flag(o, where, "felt");
  return p;
}

// The barrier kinds as the file spells them, each with the height it has when
// the file leaves the height out and the thickness it is felt with. Railings,
// fences and deck rails are drawn thinner than they are felt: one box thick
// enough that a car at full speed meets it within a physics step.
struct BarrierKindEntry {
  // The key barrierKindEntry looks up.
  BarrierKind kind;
  // Matched exactly, capitals included, and listed in the message when no kind matches.
  const char* name;
  // Metres, used when the barrier gives no height of its own.
  float height;
  // Metres across the run; it becomes the x size in barrierBox. The file cannot set it.
  float thickness;
};
// Add a row for each new BarrierKind. A kind without one cannot be written in a file, and the
// lookup below would give it the first row's name, height and thickness.
constexpr BarrierKindEntry kBarrierKinds[] = {
    {BarrierKind::Wall, "wall", 1.2f, 0.3f},          {BarrierKind::Railing, "railing", 1.1f, 0.2f},
    {BarrierKind::Fence, "fence", 1.8f, 0.2f},        {BarrierKind::Bollards, "bollards", 1.0f, 0.22f},
    {BarrierKind::DeckRail, "deckRail", 1.1f, 0.25f},
};

const BarrierKindEntry& barrierKindEntry(BarrierKind kind) {
  for (const BarrierKindEntry& e : kBarrierKinds)
    if (e.kind == kind) return e;
  return kBarrierKinds[0];
}

// A point on the ground plane: the result's y holds the level's z, not a height.
glm::vec2 groundPoint(const Json& o, const std::string& where, const char* field) {
  const Json& v = need(o, where, field);
  glm::vec2 p{0, 0};
  // The size is tested before v[0] and v[1] are read, as indexing a const JSON list past its end
  // is undefined.
  if (!v.is_array() || v.size() != 2 || !finiteFloat(v[0], p.x) || !finiteFloat(v[1], p.y))
    throw Bad{at(where) + "'" + field + "' must be [x, z] of finite numbers"};
  bounded(p.x, limits::kAcross, where, field, "x");
  bounded(p.y, limits::kAcross, where, field, "z");
  return p;
}

Barrier barrier(const Json& o, const std::string& where) {
  needObject(o, where);
  allowOnly(o, where, {"kind", "from", "to", "base", "height"});
  Barrier b;
  const Json& kind = need(o, where, "kind");
  const BarrierKindEntry* found = nullptr;
  for (const BarrierKindEntry& e : kBarrierKinds)
    if (kind == e.name) found = &e;
  if (!found) {
    std::string names;
    for (const BarrierKindEntry& e : kBarrierKinds) names += (names.empty() ? "" : ", ") + std::string(e.name);
    throw Bad{at(where) + "'kind' is " + quoteValue(kind) + ", not one of " + names};
  }
  b.kind = found->kind;
  b.from = groundPoint(o, where, "from");
  b.to = groundPoint(o, where, "to");
  // Two equal points would make a box of no length, with no direction to turn it to. Every other
  // size in the file must be above 0, and this keeps barriers to the same rule.
  if (b.from == b.to) throw Bad{at(where) + "'to' is the same point as 'from'; a barrier must run somewhere"};
  if (o.contains("base")) b.base = number(o, where, "base", limits::kHeight);
  // Set first, so the kind's height stands unless the file gives its own.
  b.height = found->height;
  if (o.contains("height")) {
    if (!finiteFloat(o.at("height"), b.height)) throw Bad{at(where) + "'height' must be a finite number"};
    // Tested apart from the range so that 0 or a negative height is refused in plain words rather
    // than as a number outside its bounds.
    if (!(b.height > 0)) throw Bad{at(where) + "'height' must be above 0"};
    bounded(b.height, limits::kTall, where, "height");
  }
  return b;
}

Waypoint waypoint(const Json& o, const std::string& where) {
  needObject(o, where);
  allowOnly(o, where, {"position", "direction"});
  const Json& pos = need(o, where, "position");
  Waypoint w;
  if (!pos.is_array() || pos.size() != 2 || !finiteFloat(pos[0], w.x) || !finiteFloat(pos[1], w.z))
    throw Bad{at(where) + "'position' must be [x, z] of finite numbers"};
  bounded(w.x, limits::kAcross, where, "position", "x");
  bounded(w.z, limits::kAcross, where, "position", "z");
  // Says how the car drives towards this waypoint, not away from it. When left out, the default in
  // Waypoint stands.
  if (o.contains("direction")) {
    const Json& v = o.at("direction");
    if (v == "forward")
      w.drive = Drive::Forward;
    else if (v == "reverse")
      w.drive = Drive::Reverse;
    else
      throw Bad{at(where) + "'direction' is " + quoteValue(v) + ", not forward or reverse"};
  }
  return w;
}

std::string number1(float f) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(f));
  return buf;
}

// Stops at the first problem, so the order here decides which one is reported when there are
// several. Some steps lean on earlier ones: the zone or finish check needs the kind, and the
// route's check needs the start and at least one waypoint.
LevelFile parseDocument(const Json& doc, int expectedLevel) {
  needObject(doc, "");
  allowOnly(doc, "",
            {"level", "name", "kind", "start", "ground", "kerbs", "obstacles", "checkpoints", "zone", "finish",
             "special", "scenery", "route", "barriers", "barriersCostChance"});
  LevelFile f;

  const Json& levelField = need(doc, "", "level");
  // 7.0 is refused as well: the JSON library holds it as a floating-point number.
  if (!levelField.is_number_integer()) throw Bad{"'level' must be a whole number"};
  // Compared as long long because a narrower read could wrap: 4294967303 cut to 32 bits is 7 and
  // would pass for level 7.
  if (levelField.get<long long>() != expectedLevel)
    throw Bad{"'level' is " + levelField.dump() + ", but this is the file of level " + std::to_string(expectedLevel)};
  f.level = expectedLevel;

  f.name = text(doc, "", "name");

  const Json& kind = need(doc, "", "kind");
  if (kind == "parking")
    f.kind = LevelKind::Parking;
  else if (kind == "finish")
    f.kind = LevelKind::Finish;
  else
    throw Bad{"'kind' is " + quoteValue(kind) + ", not parking or finish"};

  const Json& start = need(doc, "", "start");
  needObject(start, "start");
  allowOnly(start, "start", {"position", "rotation"});
  f.start.position = vec3(start, "start", "position");
  f.start.rotation = rotation(start, "start");

  f.ground = boxes(doc, "", "ground", Color::bytes(70, 72, 76));
  if (f.ground.empty()) throw Bad{"'ground' must list at least one box for the car to stand on"};
  f.kerbs = boxes(doc, "", "kerbs", Color::bytes(200, 200, 195));

  const Json& obstacles = list(doc, "", "obstacles", false);
  for (std::size_t i = 0; i < obstacles.size(); ++i)
    f.obstacles.push_back(obstacle(obstacles[i], entry("obstacles", i)));

  // The list's order is the order in which the car must pass them. A missing list and an empty one
  // are both refused, each with its own message.
  const Json& checkpoints = list(doc, "", "checkpoints", true);
  if (checkpoints.empty()) throw Bad{"'checkpoints' must list at least one checkpoint"};
  for (std::size_t i = 0; i < checkpoints.size(); ++i) {
    const std::string where = entry("checkpoints", i);
    needObject(checkpoints[i], where);
    allowOnly(checkpoints[i], where, {"position", "size"});
    f.checkpoints.push_back(
        {vec3(checkpoints[i], where, "position"), vec3(checkpoints[i], where, "size", Vector::Size)});
  }

  const bool hasZone = doc.contains("zone");
  const bool hasFinish = doc.contains("finish");
  // Ties the volume to the kind: after this a parking level holds a zone and no finish, and a
  // finish level the reverse. The one that does not belong is refused rather than ignored, so a
  // wrong 'kind' shows up at once.
  if (f.kind == LevelKind::Parking) {
    if (!hasZone) throw Bad{"'zone' is missing: a parking level needs its parking zone"};
    if (hasFinish) throw Bad{"'finish' is given, but a parking level ends in its 'zone', not a finish"};
    f.zone = volume(doc, "zone");
  } else {
    if (!hasFinish) throw Bad{"'finish' is missing: a finish level needs its finish"};
    if (hasZone) throw Bad{"'zone' is given, but a finish level ends at its 'finish', not a parking zone"};
    f.finish = volume(doc, "finish");
  }

  const Json& special = list(doc, "", "special", false);
  for (std::size_t i = 0; i < special.size(); ++i) {
    // The qualifier is needed because the local list `special` hides the function of the same
    // name.
    f.special.push_back(level::special(special[i], entry("special", i)));
    // Names must differ because each special object stands in the scene under its own name. Each
    // new one is compared with all before it, which stays cheap as list has already capped their
    // number.
    for (std::size_t j = 0; j < i; ++j)
      if (f.special[j].name == f.special[i].name)
        throw Bad{entry("special", i) + ": 'name' \"" + f.special[i].name + "\" is also the name of special[" +
                  std::to_string(j) + "]"};
  }

  const Json& scenery = list(doc, "", "scenery", false);
  for (std::size_t i = 0; i < scenery.size(); ++i) f.scenery.push_back(prop(scenery[i], entry("scenery", i)));

  const Json& barriers = list(doc, "", "barriers", false);
  for (std::size_t i = 0; i < barriers.size(); ++i) f.barriers.push_back(barrier(barriers[i], entry("barriers", i)));
  // Bounds the total length, which the cap on the number of barriers does not. A barrier from (0,
  // 0) to (3, 4) adds 5 m, whatever its kind or height.
  float run = 0;
  for (const Barrier& b : f.barriers) run += glm::length(b.to - b.from);
  if (run > limits::kBarrierRun)
    throw Bad{"'barriers' run " + shown(run) + " m in all; a level's barriers run at most " +
              shown(limits::kBarrierRun) + " m"};
  if (doc.contains("barriersCostChance")) f.barriersCostChance = flag(doc, "", "barriersCostChance");

  const Json& route = list(doc, "", "route", true);
  for (std::size_t i = 0; i < route.size(); ++i) f.route.push_back(waypoint(route[i], entry("route", i)));
  // list checks the upper count and this the lower. It must stay ahead of the f.route[0] reads
  // below, which need a first waypoint.
  if (const std::size_t least = limits::countOf("route").least; f.route.size() < least)
    throw Bad{"'route' has " + std::to_string(f.route.size()) + " waypoint(s); it needs at least " +
              std::to_string(least)};
  // Measured in the ground plane, leaving the start's height out. With the start at (0, 0), a
  // first waypoint at (2, 2) is 2.83 m away and passes, while (2, 3) is 3.61 m away and is
  // refused.
  const float dx = f.route[0].x - f.start.position.x;
  const float dz = f.route[0].z - f.start.position.z;
  const float gap = std::sqrt(dx * dx + dz * dz);
  if (!(gap <= kRouteStartReach))
    throw Bad{"route[0]: 'position' is " + number1(gap) + " m from the start; the route must begin within " +
              number1(kRouteStartReach) + " m of it"};
  return f;
}

}  // namespace

float defaultBarrierHeight(BarrierKind kind) { return barrierKindEntry(kind).height; }
float barrierThickness(BarrierKind kind) { return barrierKindEntry(kind).thickness; }

// Builds the box with its length along its own z axis, then turns it to lie from `from` to `to`. A
// wall from (0, 0) to (3, 4) with base 0 and height 1.2 gets its centre at (1.5, 0.6, 2), size
// (0.3, 1.2, 5) and a turn of about 36.9 degrees.
Box barrierBox(const Barrier& b) {
  const glm::vec2 run = b.to - b.from;
  const glm::vec2 middle = (b.from + b.to) * 0.5f;
  Box box;
  // `base` is the barrier's foot, so half the height is added to reach the centre. The middle's y
  // is the level's z.
  box.position = Vec3(middle.x, b.base + b.height * 0.5f, middle.y);
  box.size = Vec3(barrierThickness(b.kind), b.height, glm::length(run));
  // The x part comes first so that the angle is measured from z, the box's long axis: a run along
  // +z gives 0 degrees and one along +x gives 90.
  box.rotation = Vec3(0, glm::degrees(std::atan2(run.x, run.y)), 0);
  return box;
}
const char* barrierKindName(BarrierKind kind) { return barrierKindEntry(kind).name; }

// Lists the numbers in rising order and skips gaps. It looks at whether a file exists, not whether
// it loads.
std::vector<int> existingLevels(const std::filesystem::path& folder) {
  std::vector<int> out;
  for (int n = 1; n <= kLevelCount; ++n)
    if (std::filesystem::exists(folder / levelFileName(n))) out.push_back(n);
  return out;
}

// Pads to two digits: 7 gives "level07.json" and 12 gives "level12.json". existingLevels and
// checkLevel's messages use the same spelling.
std::string levelFileName(int level) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "level%02d.json", level);
  return buf;
}

std::string levelObjectName(int level) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "Level%02d", level);
  return buf;
}

std::optional<LevelFile> parseLevelFile(const std::string& json, const std::string& source, int expectedLevel,
                                        std::string& error) {
  // Cleared first, so a message left from an earlier call does not outlast a success.
  error.clear();
  try {
    if (expectedLevel < 1 || expectedLevel > kLevelCount)
      throw Bad{"level " + std::to_string(expectedLevel) + " was asked for; the levels are 1 to " +
                std::to_string(kLevelCount)};
    std::string why;
    const std::optional<Json> doc = engine::parseContentJson(json, limits::kFile, why);
    if (!doc) throw Bad{why};
    return parseDocument(*doc, expectedLevel);
  } catch (const Bad& b) {
    error = source + ": " + b.why;
  }
  return std::nullopt;
}

std::optional<LevelFile> loadLevelFile(const std::filesystem::path& file, int expectedLevel, std::string& error) {
  // Messages name the file without its folder. When the read fails, the text is not parsed and
  // `error` stays as readContentFile left it.
  const std::optional<std::string> text = engine::readContentFile(file, file.filename().string(), limits::kFile, error);
  if (!text) return std::nullopt;
  return parseLevelFile(*text, file.filename().string(), expectedLevel, error);
}

}  // namespace level
